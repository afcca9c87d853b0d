// The Links tab on a page of 20,000 links, with this build's scan against
// another build's, side by side in one run:
//
//     huge_link_scan_bench --against /path/to/other/build/bench/huge_link_scan_bench
//
// Each round starts both programs afresh, one right after the other, the
// first of them in turns; each loads the page and times one FindLinks with
// the list's layout. The figure is the median of the rounds' ratios, which a
// machine whose load drifts over the run disturbs least: what the busy
// cursor, the Escape and close watch and the scan budget cost (target at
// most 1.03 against the build before them). Without --against, only this
// build is timed.

#include "BenchWindow.h"

#include <QElapsedTimer>
#include <QProcess>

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

double runChild(const QString& program)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(program, {QStringLiteral("--child")});
    if (!child.waitForFinished(600000) || child.exitCode() != 0)
        return -1;
    bool ok = false;
    const double ms = QString::fromUtf8(child.readAllStandardOutput()).trimmed().toDouble(&ok);
    return ok ? ms : -1;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
} // namespace

int main(int argc, char** argv)
{
    const QStringList args = [&] {
        QStringList list;
        for (int i = 1; i < argc; ++i)
            list << QString::fromLocal8Bit(argv[i]);
        return list;
    }();
    if (args.contains(QStringLiteral("--child")))
        return scanOnce(argc, argv);

    const QString self = QString::fromLocal8Bit(argv[0]);
    const qsizetype at = args.indexOf(QStringLiteral("--against"));
    const QString other = at >= 0 ? args.value(at + 1) : QString();
    std::vector<double> mine, theirs, ratios;
    for (int round = 0; round < kRounds; ++round) {
        double ms = -1;
        double theirMs = 0;
        if (other.isEmpty()) {
            ms = runChild(self);
        } else if (round % 2 == 0) {
            theirMs = runChild(other);
            ms = runChild(self);
        } else {
            ms = runChild(self);
            theirMs = runChild(other);
        }
        if (ms < 0 || theirMs < 0) {
            std::fprintf(stderr, "a scan failed\n");
            return 1;
        }
        mine.push_back(ms);
        std::printf("round %d: this build %.1f ms", round + 1, ms);
        if (!other.isEmpty()) {
            theirs.push_back(theirMs);
            ratios.push_back(ms / theirMs);
            std::printf(", the other %.1f ms, ratio %.3f", theirMs, ratios.back());
        }
        std::printf("\n");
        std::fflush(stdout);
    }
    const double m = median(mine);
    std::printf("FindLinks, %d links: median %.1f ms (%.1f us per evaluation)\n", kLinks, m, m * 1000 / (kLinks + 1));
    if (!other.isEmpty())
        std::printf("the other build: median %.1f ms; median ratio %.3f (target at most 1.03)\n", median(theirs),
                    median(ratios));
    return 0;
}
