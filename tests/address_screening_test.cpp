// Which addresses the view refuses before the engine could drop them
// without a word; no engine needed.

#include "toolkit/AddressScreening.h"

#include <QTest>

// Each row pairs an address with whether IsUnusableAddress must refuse it; accepted rows cover
// common schemes and every numeric host form listed, refused rows cover malformed or script
// addresses.
class AddressScreeningTest : public QObject {
    Q_OBJECT
private slots:
    void screening_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("unusable");
        QTest::newRow("web page") << "http://example.com/a?b=c" << false;
        QTest::newRow("secure page") << "https://example.com/" << false;
        QTest::newRow("local file") << "file:///tmp/page.html" << false;
        QTest::newRow("IPv4 address") << "http://127.0.0.1:8080/" << false;
        // Numeric hosts written as one number, or with hex and octal parts, must still pass; only
        // the malformed numeric rows further down are refused.
        QTest::newRow("IPv4 as one number") << "http://2130706433/" << false;
        QTest::newRow("IPv4 in hex and octal") << "http://0x7f.0.0.01/" << false;
        QTest::newRow("IPv6 address") << "http://[::1]/" << false;
        QTest::newRow("name ending in a dot") << "http://example.com./" << false;
        QTest::newRow("name with digits") << "http://web1.example/" << false;
        QTest::newRow("about page") << "about:blank" << false;
        QTest::newRow("data address") << "data:text/html,<p>hi" << false;
        // Together with the last row this brackets a size limit: a query of 100000 characters
        // passes, one of 3 * 1024 * 1024 = 3145728 characters is refused.
        QTest::newRow("long query") << "http://example.com/?" + QString(100000, 'q') << false;
        QTest::newRow("empty") << "" << true;
        QTest::newRow("relative") << "no scheme here" << true;
        QTest::newRow("scheme alone") << "http://" << true;
        QTest::newRow("secure scheme alone") << "https://" << true;
        QTest::newRow("script address") << "javascript:alert(1)" << true;
        // The scheme must be refused whatever its letter case.
        QTest::newRow("script address in capitals") << "JavaScript:alert(1)" << true;
        // These three rows are dotted numeric hosts that cannot be valid addresses and must be
        // refused rather than passed to the engine.
        QTest::newRow("part over 255") << "http://999.999.999.999/" << true;
        QTest::newRow("five parts") << "http://1.2.3.4.5/" << true;
        QTest::newRow("last part too big") << "http://1.2.3.16777216/" << true;
        QTest::newRow("space in host") << "http://exa mple.com/" << true;
        QTest::newRow("over two megabytes") << "http://example.com/?" + QString(3 * 1024 * 1024, 'q') << true;
    }
    void screening()
    {
        QFETCH(QString, address);
        QFETCH(bool, unusable);
        // The text goes through QUrl first, so the function judges the parsed address; "no scheme
        // here", for instance, parses as a relative one.
        QCOMPARE(IsUnusableAddress(QUrl(address)), unusable);
    }
};

QTEST_GUILESS_MAIN(AddressScreeningTest)
#include "address_screening_test.moc"
