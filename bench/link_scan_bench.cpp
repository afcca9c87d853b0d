// The Links tab on a page of 5,000 links: FindLinks (one count, then one
// evaluation per link, each row added as it comes) against the bridge alone
// sending the same 5,001 expressions in the same run. The difference is what
// the scan adds to the bridge: the list's rows and their layout, also timed
// on their own.

#include "BenchWindow.h"

#include "inspect/ScanExpressions.h"
#include "toolkit/Text.h"

#include <QElapsedTimer>

namespace {
constexpr int kLinks = 5000;
constexpr int kRounds = 5;
} // namespace

int main(int argc, char** argv)
{
    return RunOnPage(argc, argv, LinksPage(kLinks), [](MainWindow& w) {
        // On the Links tab, as the user sees it: the rows go into a shown list.
        w.Tabs()->SetValue(2);
        QApplication::processEvents();
        if (w.LinkList()->ListCount() != kLinks) {
            std::fprintf(stderr, "unexpected row count %lld\n", static_cast<long long>(w.LinkList()->ListCount()));
            return 1;
        }

        const auto bridge = [&w] {
            QElapsedTimer clock;
            clock.start();
            const qint64 n = Val(w.JS(Expression(LinkExpressions::kCount)));
            for (qint64 i = 0; i < n; ++i)
                w.JS(Expression(LinkExpressions::kHref, {i}));
            return clock.nsecsElapsed();
        };
        const auto scan = [&w] {
            QElapsedTimer clock;
            clock.start();
            w.FindLinks();
            QApplication::processEvents(); // the list's pending layout and paint
            return clock.nsecsElapsed();
        };
        // The scan's own part: the same rows put into the same shown list, no page read.
        QStringList hrefs;
        for (qint64 row = 0; row < w.LinkList()->ListCount(); ++row)
            hrefs << w.LinkList()->Cell(row, 1);
        const auto fill = [&w, &hrefs] {
            QElapsedTimer clock;
            clock.start();
            Listbox* links = w.LinkList();
            links->DeleteAllRows();
            for (qsizetype i = 0; i < hrefs.size(); ++i) {
                links->AddRow(Str(i));
                links->SetCell(links->LastIndex(), 1, hrefs[i]);
            }
            QApplication::processEvents();
            return clock.nsecsElapsed();
        };
        const auto [scanMs, bridgeMs] = MedianMs(kRounds, scan, bridge);
        const double fillMs = MedianMs(kRounds, fill);
        constexpr int evaluations = kLinks + 1;
        std::printf("FindLinks, %d links: %.1f ms (%.1f us per evaluation); bridge alone, same %d expressions: %.1f ms "
                    "(%.1f us per evaluation)\n",
                    kLinks, scanMs, scanMs * 1000 / evaluations, evaluations, bridgeMs, bridgeMs * 1000 / evaluations);
        std::printf("ratio to the bridge %.2f (target at most 1.20); the list's part alone %.1f ms, so the bridge's "
                    "share of the scan is %.1f%%\n",
                    scanMs / bridgeMs, fillMs, 100 * bridgeMs / (bridgeMs + fillMs));
        return 0;
    });
}
