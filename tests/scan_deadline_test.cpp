// A scan's deadline, on a clock of the test's own: the clock alone brings it
// nearer; only answers of the document read put it off, by their prompt part.

#include "toolkit/ScanDeadline.h"

#include <QStringList>
#include <QTest>

using std::chrono::milliseconds;

namespace {
constexpr milliseconds kBound{5000};

// The moment `ms` milliseconds (a fraction allowed) after the scan began.
ScanDeadline::Clock::time_point at(double ms)
{
    return ScanDeadline::Clock::time_point{} + std::chrono::duration_cast<ScanDeadline::Clock::duration>(
                                                   std::chrono::duration<double, std::milli>(ms));
}
} // namespace

class ScanDeadlineTest : public QObject {
    Q_OBJECT
private slots:
    // A budget, what the scan did when (steps "reading <ms>", "answer <ms>",
    // "prompt only <ms>"), and then, at a moment: how long a wait may last,
    // and whether the deadline has passed.
    void aWaitEndsAtTheDeadline_data()
    {
        QTest::addColumn<int>("budget");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<double>("now");
        QTest::addColumn<int>("left");
        QTest::addColumn<bool>("passed");
        QTest::newRow("at the start the bound rules") << 10000 << QStringList{} << 0.0 << 5000 << false;
        QTest::newRow("the clock alone brings it nearer") << 1000 << QStringList{} << 700.0 << 300 << false;
        QTest::newRow("a fraction left is a whole millisecond") << 1000 << QStringList{} << 999.5 << 1 << false;
        QTest::newRow("at the deadline nothing is left") << 1000 << QStringList{} << 1000.0 << 0 << true;
        QTest::newRow("answers while the document is awaited cost all their time")
            << 1000 << QStringList{"answer 10", "answer 20", "answer 990"} << 1000.0 << 0 << true;
        QTest::newRow("prompt answers cost nothing, however many")
            << 1000 << QStringList{"reading 0", "answer 90", "answer 180", "answer 270", "answer 360", "answer 450",
                                   "answer 540", "answer 630", "answer 720", "answer 810", "answer 900", "answer 990",
                                   "answer 1080"}
            << 1080.0 << 1000 << false;
        QTest::newRow("the slow part of an answer is spent")
            << 1000 << QStringList{"reading 0", "answer 400"} << 400.0 << 700 << false;
        QTest::newRow("slow answers spend the budget")
            << 1000 << QStringList{"reading 0", "answer 400", "answer 800", "answer 1200"} << 1300.0 << 0 << true;
        QTest::newRow("the time awaited before reading is spent")
            << 1000 << QStringList{"reading 600", "answer 650", "answer 700"} << 700.0 << 400 << false;
        QTest::newRow("after the budget, a prompt answer reads on")
            << 1000 << QStringList{"prompt only 1000", "answer 1060", "answer 1150"} << 1150.0 << 100 << false;
        QTest::newRow("after the budget, a slow answer ends it")
            << 1000 << QStringList{"prompt only 1000", "answer 1060"} << 1160.0 << 0 << true;
    }
    void aWaitEndsAtTheDeadline()
    {
        QFETCH(int, budget);
        QFETCH(QStringList, steps);
        QFETCH(double, now);
        QFETCH(int, left);
        QFETCH(bool, passed);
        ScanDeadline deadline(milliseconds(budget), at(0));
        for (const QString& step : steps) {
            const double when = step.section(u' ', -1).toDouble();
            const QString what = step.section(u' ', 0, -2);
            if (what == "reading")
                deadline.Reading(at(when));
            else if (what == "answer")
                deadline.Answered(at(when));
            else if (what == "prompt only")
                deadline.PromptOnly(at(when));
            else
                QFAIL(qPrintable(step));
        }
        QCOMPARE(deadline.WaitAtMost(kBound, at(now)).count(), qint64(left));
        QCOMPARE(deadline.Passed(at(now)), passed);
    }
};

QTEST_APPLESS_MAIN(ScanDeadlineTest)
#include "scan_deadline_test.moc"
