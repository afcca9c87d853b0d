// What reading a page costs through the script bridge, on a generated page of
// 20 forms x 50 fields (10 of them selects of 20 options): one JS evaluation
// against one bare round trip to the renderer (the script sent as it is, in
// the same world, with the same wait), for a trivial expression and for one a
// scan sends; then one whole forms scan. Then 100 rescans of the same page,
// with the program's resident memory before and after: each scan must free
// the objects of the one before.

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
        // What a scan asks, and the smallest thing there is to ask.
        const QString value = QStringLiteral("document.forms[3].elements[7].value;");
        const QString trivial = QStringLiteral("0;");
        struct Case {
            const char* name;
            std::function<void()> run;
            std::vector<double> us; // per round
        };
        std::vector<Case> cases = {
            {"bare round trip, trivial script", [&] { bare(trivial); }, {}},
            {"JS evaluation, trivial expression", [&] { window.JS(trivial); }, {}},
            {"bare round trip, scan expression", [&] { bare(value); }, {}},
            {"JS evaluation, scan expression", [&] { window.JS(value); }, {}},
        };
        for (Case& c : cases) // warm up
            for (int i = 0; i < 200; ++i)
                c.run();
        // Interleaved in rounds, so that all see the same machine; the median
        // round leaves out what a busy machine adds now and then.
        QElapsedTimer clock;
        for (int round = 0; round < kRounds; ++round)
            for (Case& c : cases) {
                clock.start();
                for (int i = 0; i < kPerRound; ++i)
                    c.run();
                c.us.push_back(clock.nsecsElapsed() / 1e3 / kPerRound);
            }
        const auto median = [](std::vector<double> us) {
            std::sort(us.begin(), us.end());
            return us[us.size() / 2];
        };

        int evaluations = 0;
        web.ObserveScripts([&evaluations](const QString&) { ++evaluations; });
        clock.start();
        window.Findforms();
        const double scanMs = clock.nsecsElapsed() / 1e6;
        web.ObserveScripts({});

        std::printf("page: %d forms x %d fields, %d selects of %d options per form\n", kForms, kFieldsPerForm,
                    kSelectsPerForm, kOptionsPerSelect);
        std::printf("median of %d rounds of %d, interleaved:\n", kRounds, kPerRound);
        for (const Case& c : cases)
            std::printf("  %-36s %7.1f us  (%6.0f per second)\n", c.name, median(c.us), 1e6 / median(c.us));
        std::printf("ratio JS / bare round trip, trivial: %.3f; scan expression: %.3f  (target <= 1.1)\n",
                    median(cases[1].us) / median(cases[0].us), median(cases[3].us) / median(cases[2].us));
        std::printf("one Findforms: %.0f ms for %d evaluations (%.0f per second, %.1f us each), %zu forms\n", scanMs,
                    evaluations, evaluations / (scanMs / 1e3), scanMs * 1e3 / evaluations, window.Forms().size());

        const long before = residentKiB();
        clock.start();
        for (int i = 0; i < kRescans; ++i)
            window.Findforms();
        const double rescansS = clock.nsecsElapsed() / 1e9;
        QCoreApplication::processEvents();
        const long after = residentKiB();
        std::printf("%d rescans in %.1f s; resident memory %ld KiB before, %ld KiB after: growth %.2f%%  (target < 5%%)\n",
                    kRescans, rescansS, before, after, 100.0 * (after - before) / before);
        return 0;
    });
}
