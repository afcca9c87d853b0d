// The list scans read every value before they add rows; what they leave
// must still be what adding each row as it came would leave.

#include "inspect/ReadThenAdd.h"
#include "toolkit/Exceptions.h"

#include <QStringList>
#include <QTest>

class ReadThenAddTest : public QObject {
    Q_OBJECT
private slots:
    void rowsInOrderAfterEveryRead_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("failAt"); // -1: no read fails
        QTest::addColumn<int>("cutAt"); // -1: no read is cut short
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("all read") << 3 << -1 << -1 << QStringList{"0:v0", "1:v1", "2:v2"};
        QTest::newRow("none") << 0 << -1 << -1 << QStringList{};
        QTest::newRow("negative count") << -2 << -1 << -1 << QStringList{};
        QTest::newRow("third read fails") << 5 << 2 << -1 << QStringList{"0:v0", "1:v1"};
        QTest::newRow("first read fails") << 5 << 0 << -1 << QStringList{};
        // A read cut short is no value: neither it nor any after it is added.
        QTest::newRow("third read cut short") << 5 << -1 << 2 << QStringList{"0:v0", "1:v1"};
        QTest::newRow("first read cut short") << 5 << -1 << 0 << QStringList{};
    }
    void rowsInOrderAfterEveryRead()
    {
        QFETCH(int, count);
        QFETCH(int, failAt);
        QFETCH(int, cutAt);
        QFETCH(QStringList, rows);
        bool cut = false;
        QStringList events;
        QStringList added;
        bool thrown = false;
        try {
            ReadThenAdd<QString>(
                count,
                [&](qint64 i) {
                    if (i == failAt)
                        throw NilObjectException();
                    events << QStringLiteral("read %1").arg(i);
                    cut = cut || i == cutAt;
                    return QStringLiteral("v%1").arg(i);
                },
                [&](qint64 i, const QString& v) {
                    events << QStringLiteral("add %1").arg(i);
                    added << QStringLiteral("%1:%2").arg(i).arg(v);
                },
                [&cut] { return cut; });
        } catch (const NilObjectException&) {
            thrown = true;
        }
        QCOMPARE(thrown, failAt >= 0);
        QCOMPARE(added, rows);
        if (cutAt >= 0)
            QVERIFY(!events.contains(QStringLiteral("read %1").arg(cutAt + 1)));
        // No row goes in before the last read: reads first, then the rows.
        const qsizetype firstAdd = events.indexOf(QRegularExpression("^add"));
        for (qsizetype i = firstAdd < 0 ? events.size() : firstAdd; i < events.size(); ++i)
            QVERIFY(events[i].startsWith("add"));
    }
};

QTEST_GUILESS_MAIN(ReadThenAddTest)
#include "read_then_add_test.moc"
