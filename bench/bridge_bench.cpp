// What reading a page costs through the script bridge, on a generated page of
// 20 forms x 50 fields (10 of them selects of 20 options). Each value read
// here changes the title, as nearly every value of a scan does: one JS
// evaluation against a bare round trip that writes the title the same way
// (the script sent as it is, in the same world, with the same wait, its
// completion value the answer). Then whole forms scans, and 100 rescans with
// the resident memory of the program and of the page's renderer before and
// after: each scan must free the objects of the one before. An argument, if
// given, is the number of rescans instead.

#include "BenchWindow.h"
#include "toolkit/PageWait.h"

#include <QElapsedTimer>
#include <QFile>
#include <QWebEngineScript>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {
constexpr int kForms = 20;
constexpr int kFieldsPerForm = 50;
constexpr int kSelectsPerForm = 10;
constexpr int kOptionsPerSelect = 20;
constexpr int kRounds = 60;
constexpr int kPerRound = 100;
constexpr int kScans = 5;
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

// The resident memory of process `pid` ("self" for this one), in KiB.
long residentKiB(const QString& pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

double growth(long before, long after)
{
    return 100.0 * (after - before) / before;
}
} // namespace

int main(int argc, char** argv)
{
    return RunOnPage(argc, argv, generatedPage(), [](MainWindow& window) {
        HTMLViewer& web = *window.web();

        // The same wait as the bridge's, around a script sent as it is.
        PageWait wait;
        QWebEnginePage& enginePage = *web.View()->page();
        const auto bare = [&](const QString& script) {
            return wait.Ask(enginePage, [&](const PageWait::Reply& reply) {
                enginePage.runJavaScript(script, QWebEngineScript::ApplicationWorld, reply);
            });
        };
        // Values a scan asks, each unlike the one before: field names and
        // values of one form, in turn.
        QStringList expressions;
        for (int e = kSelectsPerForm; e < kFieldsPerForm; ++e)
            for (const char* property : {"name;", "value;"})
                expressions << QStringLiteral("document.forms[3].elements[%1].%2").arg(e).arg(QLatin1String(property));
        struct Case {
            const char* name;
            std::function<void(const QString&)> run;
            qsizetype next = 0;
            std::vector<double> us; // per round
        };
        std::vector<Case> cases = {
            {"bare round trip writing the title", [&](const QString& e) { bare(QStringLiteral("document.title=") + e); }, 0, {}},
            {"JS evaluation", [&](const QString& e) { window.JS(e); }, 0, {}},
        };
        const auto runOnce = [&](Case& c) {
            c.run(expressions[c.next]);
            c.next = (c.next + 1) % expressions.size();
        };
        for (Case& c : cases) // warm up
            for (int i = 0; i < 200; ++i)
                runOnce(c);
        // Interleaved in rounds, so that both see the same machine; the median
        // round leaves out what a busy machine adds now and then.
        QElapsedTimer clock;
        for (int round = 0; round < kRounds; ++round)
            for (Case& c : cases) {
                clock.start();
                for (int i = 0; i < kPerRound; ++i)
                    runOnce(c);
                c.us.push_back(clock.nsecsElapsed() / 1e3 / kPerRound);
            }
        const auto median = [](std::vector<double> values) {
            std::sort(values.begin(), values.end());
            return values[values.size() / 2];
        };

        int evaluations = 0;
        web.ObserveScripts([&evaluations](const QString&) { ++evaluations; });
        std::vector<double> scansMs;
        for (int i = 0; i < kScans; ++i) {
            clock.start();
            window.Findforms();
            scansMs.push_back(clock.nsecsElapsed() / 1e6);
        }
        web.ObserveScripts({});
        evaluations /= kScans;

        std::printf("page: %d forms x %d fields, %d selects of %d options per form\n", kForms, kFieldsPerForm,
                    kSelectsPerForm, kOptionsPerSelect);
        std::printf("values that change the title, median of %d rounds of %d, interleaved:\n", kRounds, kPerRound);
        for (const Case& c : cases)
            std::printf("  %-36s %7.1f us  (%6.0f per second)\n", c.name, median(c.us), 1e6 / median(c.us));
        std::printf("ratio JS / bare round trip: %.3f  (target <= 1.1)\n", median(cases[1].us) / median(cases[0].us));
        const double scanMs = median(scansMs);
        std::printf("one Findforms, median of %d: %.0f ms for %d evaluations (%.1f us each), %zu forms\n", kScans,
                    scanMs, evaluations, scanMs * 1e3 / evaluations, window.Forms().size());

        const int rescans = QCoreApplication::arguments().value(1, QString::number(kRescans)).toInt();
        // Read once the renderer has been idle long enough to collect its garbage.
        const auto settle = [] {
            QElapsedTimer idle;
            idle.start();
            while (idle.elapsed() < 10000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
        };
        const QString renderer = QString::number(enginePage.renderProcessPid());
        settle();
        const long before = residentKiB(QStringLiteral("self"));
        const long rendererBefore = residentKiB(renderer);
        clock.start();
        for (int i = 1; i <= rescans; ++i) {
            window.Findforms();
            // The path as well as the end: growth that levels off is a cache
            // filling, growth that keeps on is a leak.
            if (i % 25 == 0)
                std::printf("  after %3d rescans: renderer %ld KiB\n", i, residentKiB(renderer));
        }
        const double rescansS = clock.nsecsElapsed() / 1e9;
        settle();
        const long after = residentKiB(QStringLiteral("self"));
        const long rendererAfter = residentKiB(renderer);
        std::printf("%d rescans in %.1f s; resident memory (target: growth < 5%%):\n", rescans, rescansS);
        std::printf("  program   %ld KiB before, %ld KiB after: growth %.2f%%\n", before, after, growth(before, after));
        std::printf("  renderer  %ld KiB before, %ld KiB after: growth %.2f%%\n", rendererBefore, rendererAfter,
                    growth(rendererBefore, rendererAfter));
        return 0;
    });
}
