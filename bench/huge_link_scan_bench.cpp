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

namespace {
constexpr int kLinks = 20000;
constexpr int kRounds = 9;
} // namespace

int main(int argc, char** argv)
{
    const auto once = [](int argc, char** argv) {
        return TimeScan(argc, argv, LinksPage(kLinks), 2, [](MainWindow& w) { w.FindLinks(); },
                        [](MainWindow& w) { return w.LinkList()->ListCount() == kLinks; });
    };
    return MeasureAgainst(argc, argv, kRounds, once, 1.03, [](double ms) {
        std::printf("FindLinks, %d links: median %.1f ms (%.1f us per evaluation)\n", kLinks, ms, ms * 1000 / (kLinks + 1));
    });
}
