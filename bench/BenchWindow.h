#pragma once
// The program's main window for a benchmark: started by the program's own
// start-up chain over a configuration folder of its own, with a generated page
// written to a temporary file and loaded.

#include "app/App.h"
#include "toolkit/Application.h"
#include "window/MainWindow.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

class BenchWindow {
public:
    BenchWindow()
    {
        qputenv("XDG_CONFIG_HOME", dir_.path().toUtf8());
        Application::Start(NewAppInstance(), LateStartup);
        window_ = MainWindow::Instance();
    }
    // Closes the window and lets its frame go, as a quit would.
    ~BenchWindow()
    {
        QPointer<QWidget> frame = window_->FrameWidget();
        window_->Close();
        for (int i = 0; frame && i < 200; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    }

    MainWindow& Window() const { return *window_; }

    // Writes `html` to a file and loads it; false when the load did not finish.
    bool Load(const QByteArray& html)
    {
        const QString path = dir_.filePath(QStringLiteral("page.html"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(html) != html.size())
            return false;
        file.close();
        QEventLoop loop;
        bool ok = false;
        QObject::connect(window_->web()->View()->page(), &QWebEnginePage::loadFinished, &loop, [&](bool done) {
            ok = done;
            loop.quit();
        });
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        window_->web()->LoadURL(QUrl::fromLocalFile(path).toString());
        loop.exec();
        return ok;
    }

private:
    QTemporaryDir dir_;
    MainWindow* window_ = nullptr;
};

// A page of `links` links, one a line.
inline QByteArray LinksPage(int links)
{
    QByteArray html = "<!DOCTYPE html>\n<html><head><title>links</title></head><body>\n";
    for (int i = 0; i < links; ++i)
        html += QStringLiteral("<a href=\"http://example.invalid/page/%1?ref=list\">link %1</a>\n").arg(i).toUtf8();
    return html + "</body></html>\n";
}

// Starts the program, loads `html`, and returns what `measure` returns, or 1
// when the page did not load.
inline int RunOnPage(int argc, char** argv, const QByteArray& html, const std::function<int(MainWindow&)>& measure)
{
    PrepareWebEngineEnvironment();
    QApplication app(argc, argv);
    BenchWindow bench;
    if (!bench.Load(html)) {
        std::fprintf(stderr, "the page did not load\n");
        return 1;
    }
    return measure(bench.Window());
}

// The median of `rounds` runs of `run`, in milliseconds.
inline double MedianMs(int rounds, const std::function<qint64()>& run)
{
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i)
        times.push_back(static_cast<double>(run()) / 1e6);
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Medians, in milliseconds, of `rounds` runs of `measured` and of `reference`,
// taken in turns so that both see the same machine.
struct Medians {
    double measured;
    double reference;
};
inline Medians MedianMs(int rounds, const std::function<qint64()>& measured, const std::function<qint64()>& reference)
{
    std::vector<qint64> a, b;
    for (int i = 0; i < rounds; ++i) {
        b.push_back(reference());
        a.push_back(measured());
    }
    const auto median = [](std::vector<qint64>& times) {
        std::sort(times.begin(), times.end());
        return static_cast<double>(times[times.size() / 2]) / 1e6;
    };
    return {median(a), median(b)};
}
