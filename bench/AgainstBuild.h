#pragma once
// A measurement taken in programs of their own, this build's against another
// build's same benchmark, side by side in one run:
//
//     some_bench --against /path/to/other/build/bench/some_bench
//
// Each round starts both programs afresh (with --child), one right after the
// other, the first of them in turns; each prints the milliseconds it
// measured. The figure is the median of the rounds' ratios, which a machine
// whose load drifts over the run disturbs least. Without --against, only
// this build is measured.

#include "BenchWindow.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace against {
// The milliseconds that `program --child` printed; negative on failure.
inline double RunChild(const QString& program)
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

inline double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
} // namespace against

// In a child: loads `html`, switches to tab `tab` (which reads the page once),
// then times `scan` with the pending layout and paint of what it filled, and
// prints the milliseconds; 1, printing nothing, when `whole` finds that the
// scan did not read the page whole or the page did not load.
inline int TimeScan(int argc, char** argv, const QByteArray& html, qint64 tab,
                    const std::function<void(MainWindow&)>& scan, const std::function<bool(MainWindow&)>& whole)
{
    return RunOnPage(argc, argv, html, [&](MainWindow& w) {
        w.Tabs()->SetValue(tab);
        QApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        scan(w);
        QApplication::processEvents();
        const qint64 ns = clock.nsecsElapsed();
        if (!whole(w)) {
            std::fprintf(stderr, "the scan did not read the page whole\n");
            return 1;
        }
        std::printf("%.3f\n", static_cast<double>(ns) / 1e6);
        return 0;
    });
}

// In a child, runs `once` (which prints its milliseconds and returns the exit
// code); otherwise runs `rounds` rounds, has `report` print this build's
// median, and prints the other build's with the median ratio against the
// `target`.
inline int MeasureAgainst(int argc, char** argv, int rounds, const std::function<int(int, char**)>& once,
                          double target, const std::function<void(double)>& report)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (args.contains(QStringLiteral("--child")))
        return once(argc, argv);

    const QString self = QString::fromLocal8Bit(argv[0]);
    const qsizetype at = args.indexOf(QStringLiteral("--against"));
    const QString other = at >= 0 ? args.value(at + 1) : QString();
    std::vector<double> mine, theirs, ratios;
    for (int round = 0; round < rounds; ++round) {
        double ms = -1;
        double theirMs = 0;
        if (other.isEmpty()) {
            ms = against::RunChild(self);
        } else if (round % 2 == 0) {
            theirMs = against::RunChild(other);
            ms = against::RunChild(self);
        } else {
            ms = against::RunChild(self);
            theirMs = against::RunChild(other);
        }
        if (ms < 0 || theirMs < 0) {
            std::fprintf(stderr, "a measurement failed\n");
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
    report(against::Median(mine));
    if (!other.isEmpty())
        std::printf("the other build: median %.1f ms; median ratio %.3f (target at most %.2f)\n",
                    against::Median(theirs), against::Median(ratios), target);
    return 0;
}
