// An exception that escapes a handler never crosses the event loop: the user
// is told, and the program goes on.

#include "support/TestSupport.h"
#include "toolkit/Event.h"
#include "toolkit/Exceptions.h"
#include "toolkit/MsgBox.h"

#include <QMessageBox>


// Checks that an exception escaping a handler becomes a message and a false result, that messages
// stay plain text, and that an unconnected event yields false.
class EventDispatchTest : public QObject {
    Q_OBJECT
private slots:
    // Each row picks in kind what the handler throws and in shown a piece the message must
    // contain; a std::exception shows its what() text with its markup kept as is, and a thrown
    // int, which is no exception type at all, shows as unknown.
    void escapedExceptionsAreShownAndSwallowed_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("shown");
        QTest::newRow("nil object") << 0 << "NilObjectException";
        QTest::newRow("out of bounds") << 1 << "OutOfBoundsException";
        QTest::newRow("standard exception") << 2 << "<b>bad</b>";
        QTest::newRow("anything else") << 3 << "unknown";
    }
    void escapedExceptionsAreShownAndSwallowed()
    {
        QFETCH(int, kind);
        QFETCH(QString, shown);
        Event<bool(int)> event;
        event.Connect([](int k) -> bool {
            switch (k) {
            case 0: throw NilObjectException();
            case 1: throw OutOfBoundsException();
            case 2: throw std::runtime_error("<b>bad</b>");
            default: throw 42;
            }
        });
        // Starts true, so the check below proves Raise returned false rather than leaving the
        // value untouched.
        bool result = true;
        const QString text = MessageShownBy([&] { result = event.Raise(kind); });
        QVERIFY2(text.contains(shown), qPrintable(text));
        QVERIFY(!result);
    }

    void messagesArePlainText()
    {
        // Starts as rich text, so the comparison fails unless the box was seen and read.
        Qt::TextFormat format = Qt::RichText;
        WhenModalShows([&format](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box);
            format = box->textFormat();
            box->accept();
        });
        MsgBox(QStringLiteral("<img src=x onerror=alert(1)>"));
        QCOMPARE(format, Qt::PlainText);
    }

    void anEventWithoutHandlerYieldsTheDefault()
    {
        Event<bool(const QString&)> event;
        QVERIFY(!event.IsConnected());
        // With no handler connected, Raise returns false for a bool result.
        QVERIFY(!event.Raise(QStringLiteral("x")));
        event.Connect([](const QString& s) { return s == QLatin1String("x"); });
        QVERIFY(event.Raise(QStringLiteral("x")));
    }
};

QB_TEST_MAIN(EventDispatchTest)
#include "event_dispatch_test.moc"
