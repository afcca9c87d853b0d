// The HTML tab on a 5 MB page: switching to it (FindHTML, then the text area
// shown and painted) against the bridge's own read of the same HTML text in
// the same run.

#include "BenchWindow.h"

#include "toolkit/HTMLViewerExtension.h"

#include <QElapsedTimer>

namespace {
constexpr int kLines = 60000;
constexpr int kRounds = 5;

QByteArray largePage()
{
    QByteArray html = "<!DOCTYPE html>\n<html><head><title>large</title></head><body>\n";
    for (int i = 0; i < kLines; ++i)
        html += QStringLiteral("<p id=\"p%1\">line %1 &lt;b&gt;shown as typed&lt;/b&gt; and padding to a hundred</p>\n")
                    .arg(i, 6, 10, QLatin1Char('0'))
                    .toUtf8();
    return html + "</body></html>\n";
}
} // namespace

int main(int argc, char** argv)
{
    const QByteArray html = largePage();
    return RunOnPage(argc, argv, html, [&html](MainWindow& w) {

        qsizetype read = 0;
        const auto bridge = [&w, &read] {
            QElapsedTimer clock;
            clock.start();
            read = IEHTMLTextTWK(*w.web()).size();
            return clock.nsecsElapsed();
        };
        // The whole switch, as the user waits for it: from Website to HTML, the
        // text area filled, shown and painted.
        const auto tab = [&w] {
            w.Tabs()->SetValue(0);
            w.HTMLText()->SetText(QString());
            QApplication::processEvents();
            QElapsedTimer clock;
            clock.start();
            w.Tabs()->SetValue(4);
            w.HTMLText()->Widget()->repaint();
            QApplication::processEvents();
            return clock.nsecsElapsed();
        };
        const auto [tabMs, bridgeMs] = MedianMs(kRounds, tab, bridge);
        std::printf("HTML tab, %.1f MB page (%lld characters read): filled and shown in %.1f ms (target under 1000 ms); "
                    "bridge read alone %.1f ms\n",
                    html.size() / 1e6, static_cast<long long>(read), tabMs, bridgeMs);
        std::printf("ratio to the bridge %.2f; share of the time in the bridge %.0f%%\n", tabMs / bridgeMs,
                    100 * bridgeMs / tabMs);
        return 0;
    });
}
