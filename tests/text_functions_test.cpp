// The runtime text functions that the history and the scans rely on.

#include "toolkit/Text.h"

#include <QTest>

// Data-driven checks of Val, Split and Join, plus single comparisons for line endings, InStr, Asc,
// Str and Len.
class TextFunctionsTest : public QObject {
    Q_OBJECT
private slots:
    void val_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("expected");
        // Val reads the longest leading number and truncates it toward zero: "12px" gives 12,
        // "-3.9" gives -3 and "1e3" gives 1000; text with no number gives 0.
        QTest::newRow("empty") << "" << qint64(0);
        QTest::newRow("digits") << "42" << qint64(42);
        QTest::newRow("leading number only") << "12px" << qint64(12);
        QTest::newRow("not a number") << "undefined" << qint64(0);
        QTest::newRow("fraction truncates") << "3.9" << qint64(3);
        QTest::newRow("negative truncates toward zero") << "-3.9" << qint64(-3);
        QTest::newRow("exponent") << "1e3" << qint64(1000);
        QTest::newRow("leading blanks") << "  7" << qint64(7);
        // A value beyond the range of qint64 clamps to its maximum.
        QTest::newRow("huge clamps") << "1e30" << std::numeric_limits<qint64>::max();
        QTest::newRow("lone sign") << "-" << qint64(0);
        QTest::newRow("dot only") << "." << qint64(0);
    }
    void val()
    {
        QFETCH(QString, text);
        QFETCH(qint64, expected);
        QCOMPARE(Val(text), expected);
    }

    void split_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("pieces");
        QTest::newRow("empty text has no piece") << "" << QStringList{};
        QTest::newRow("one piece") << "a" << QStringList{"a"};
        // Each separator splits, so a trailing newline gives a final empty piece; split() also
        // checks that Join rebuilds exactly the same text, empty text included.
        QTest::newRow("empty pieces kept") << "a\n\nb\n" << QStringList{"a", "", "b", ""};
    }
    void split()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, pieces);
        QCOMPARE(Split(text, "\n"), pieces);
        QCOMPARE(Join(pieces, "\n"), text);
    }

    void lineEndings()
    {
        // CRLF counts as one line end, while LF followed by CR counts as two, so "d\n\re" leaves
        // an empty line before "e".
        QCOMPARE(ReplaceLineEndings("a\r\nb\rc\nd\n\re", "\n"), QString("a\nb\nc\nd\n\ne"));
        QCOMPARE(EndOfLine(), QString("\n"));
    }

    void inStrAscStr()
    {
        QCOMPARE(InStr("example.com", "://"), qint64(0));
        QCOMPARE(InStr("a?u=http://b", "://"), qint64(9));
        QCOMPARE(Asc(QString(QChar(13))), qint64(13));
        QCOMPARE(Asc(""), qint64(0));
        // Asc reads a whole code point rather than one UTF-16 unit: a character outside the Basic
        // Multilingual Plane gives 0x1F600; empty text gives 0.
        QCOMPARE(Asc(QString::fromUcs4(U"\U0001F600")), qint64(0x1F600));
        // The smallest qint64 is written as a literal minus one, because 9223372036854775808 on
        // its own does not fit.
        QCOMPARE(Str(-9223372036854775807LL - 1), QString("-9223372036854775808"));
        QCOMPARE(Len(QString::fromUcs4(U"ab")), qint64(2));
    }
};

// Runs under a QCoreApplication, without the web-engine setup that QB_TEST_MAIN does.
QTEST_GUILESS_MAIN(TextFunctionsTest)
#include "text_functions_test.moc"
