// What reading a page costs through the script bridge, on a generated page of
// 20 forms x 50 fields (10 of them selects of 20 options): one bare round trip
// to the renderer (a trivial script in the same world) against one JS
// evaluation, then one whole forms scan. Then 100 rescans of the same page,
// with the program's resident memory before and after: each scan must free
// the objects of the one before.

#include "app/App.h"
#include "toolkit/Application.h"
#include "toolkit/PageWait.h"
#include "window/MainWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

#include <cstdio>

namespace {
constexpr int kForms = 20;
constexpr int kFieldsPerForm = 50;
constexpr int kSelectsPerForm = 10;
constexpr int kOptionsPerSelect = 20;
constexpr int kRoundTrips = 2000;
constexpr int kRescans = 100;

QByteArray generatedPage()
{
    QByteArray html = "<!DOCTYPE html><html><head><meta charset=utf-8><title>Bench</title></head><body>\n";
    for (int f = 0; f < kForms; ++f) {
        html += "<form name=form" + QByteArray::number(f) + " action=/submit" + QByteArray::number(f) + ">\n";
        for (int e = 0; e < kFieldsPerForm; ++e) {
            const QByteArray name = "field" + QByteArray::number(e);
            if (e < kSelectsPerForm) {
                html += "<select name=" + name + ">";
                for (int o = 0; o < kOptionsPerSelect; ++o)
                    html += "<option value=v" + QByteArray::number(o) + ">Option " + QByteArray::number(o) + "</option>";
                html += "</select>\n";
            } else {
                html += "<input name=" + name + " value=value" + QByteArray::number(e) + ">\n";
            }
        }
        html += "</form>\n";
    }
    return html + "</body></html>\n";
}

long residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}
} // namespace

int main(int argc, char** argv)
{
    PrepareWebEngineEnvironment();
    QApplication runtime(argc, argv);
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    const QString pagePath = config.filePath(QStringLiteral("bench.html"));
    QFile page(pagePath);
    if (!page.open(QIODevice::WriteOnly) || page.write(generatedPage()) < 0)
        return 1;
    page.close();

    Application::Start(NewAppInstance(), LateStartup);
    MainWindow* window = MainWindow::Instance();
    HTMLViewer& web = *window->web();
    bool ok = false;
    QEventLoop loading;
    QObject::connect(web.View()->page(), &QWebEnginePage::loadFinished, &loading, [&](bool done) {
        ok = done;
        loading.quit();
    });
    QTimer::singleShot(30000, &loading, &QEventLoop::quit);
    web.LoadURL(QUrl::fromLocalFile(pagePath).toString());
    loading.exec();
    if (!ok) {
        std::fprintf(stderr, "the page did not load\n");
        return 1;
    }

    // The same wait as the bridge's, around the smallest script there is.
    PageWait wait;
    QWebEnginePage& enginePage = *web.View()->page();
    const auto bareRoundTrip = [&] {
        return wait.Ask(enginePage, [&](const PageWait::Reply& reply) {
            enginePage.runJavaScript(QStringLiteral("0"), QWebEngineScript::ApplicationWorld, reply);
        });
    };
    for (int i = 0; i < 200; ++i) { // warm up both
        bareRoundTrip();
        window->JS(QStringLiteral("document.forms.length;"));
    }
    // Interleaved in rounds, so that both see the same machine.
    qint64 bareNs = 0;
    qint64 jsNs = 0;
    QElapsedTimer clock;
    for (int round = 0; round < 10; ++round) {
        clock.start();
        for (int i = 0; i < kRoundTrips / 10; ++i)
            bareRoundTrip();
        bareNs += clock.nsecsElapsed();
        clock.start();
        for (int i = 0; i < kRoundTrips / 10; ++i)
            window->JS(QStringLiteral("document.forms[3].elements[7].value;"));
        jsNs += clock.nsecsElapsed();
    }
    const double bareUs = bareNs / 1e3 / kRoundTrips;
    const double jsUs = jsNs / 1e3 / kRoundTrips;

    int evaluations = 0;
    web.ObserveScripts([&evaluations](const QString&) { ++evaluations; });
    clock.start();
    window->Findforms();
    const double scanMs = clock.nsecsElapsed() / 1e6;
    web.ObserveScripts({});

    std::printf("page: %d forms x %d fields, %d selects of %d options per form\n", kForms, kFieldsPerForm,
                kSelectsPerForm, kOptionsPerSelect);
    std::printf("bare round trip:  %8.1f us  (%7.0f per second)\n", bareUs, 1e6 / bareUs);
    std::printf("one JS evaluation: %7.1f us  (%7.0f per second)\n", jsUs, 1e6 / jsUs);
    std::printf("ratio JS / bare round trip: %.3f  (target <= 1.1)\n", jsUs / bareUs);
    std::printf("one Findforms: %.0f ms for %d evaluations (%.0f per second), %zu forms\n", scanMs, evaluations,
                evaluations / (scanMs / 1e3), window->Forms().size());

    const long before = residentKiB();
    clock.start();
    for (int i = 0; i < kRescans; ++i)
        window->Findforms();
    const double rescansS = clock.nsecsElapsed() / 1e9;
    QCoreApplication::processEvents();
    const long after = residentKiB();
    std::printf("%d rescans in %.1f s; resident memory %ld KiB before, %ld KiB after: growth %.2f%%  (target < 5%%)\n",
                kRescans, rescansS, before, after, 100.0 * (after - before) / before);
    return 0;
}
