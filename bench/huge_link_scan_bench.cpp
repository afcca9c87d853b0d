// The Links tab on a page of 20,000 links, with this build's scan against
// another build's, side by side in one run (AgainstBuild.h):
//
//     huge_link_scan_bench --against /path/to/other/build/bench/huge_link_scan_bench
//
// Each program loads the page and times one FindLinks with the list's
// layout: what the busy cursor, the Escape and close watch, the scan's
// deadline and the watch over what it reads cost (target at most 1.03
// against the build before them).

#include "AgainstBuild.h"
#include "BenchWindow.h"

#include <QElapsedTimer>

namespace {
constexpr int kLinks = 20000;
constexpr int kRounds = 9;

// One scan in a program of its own, in milliseconds; negative on failure.
int scanOnce(int argc, char** argv)
{
    return RunOnPage(argc, argv, LinksPage(kLinks), [](MainWindow& w) {
        w.Tabs()->SetValue(2);
        QApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        w.FindLinks();
        QApplication::processEvents(); // the list's pending layout and paint
        const qint64 ns = clock.nsecsElapsed();
        if (w.LinkList()->ListCount() != kLinks) {
            std::fprintf(stderr, "unexpected row count %lld\n", static_cast<long long>(w.LinkList()->ListCount()));
            return 1;
        }
        std::printf("%.3f\n", static_cast<double>(ns) / 1e6);
        return 0;
    });
}
} // namespace

int main(int argc, char** argv)
{
    return MeasureAgainst(argc, argv, kRounds, scanOnce, [](const AgainstMedians& m) {
        std::printf("FindLinks, %d links: median %.1f ms (%.1f us per evaluation)\n", kLinks, m.mine,
                    m.mine * 1000 / (kLinks + 1));
        if (m.ratio)
            std::printf("the other build: median %.1f ms; median ratio %.3f (target at most 1.03)\n", *m.theirs, *m.ratio);
    });
}
