// Which two addresses are surely of two sites, and so never share a
// renderer; no engine needed. Any doubt must answer "may be one site".

#include "toolkit/SameSite.h"

#include <QTest>

// Table-driven check of MayBeSameSite, run without a window or a web engine.
class SameSiteTest : public QObject {
    Q_OBJECT
private slots:
    // Each row pairs two addresses with the expected answer: false means surely two sites, and
    // true means they may share one.
    void sites_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("maybeSame");
        QTest::newRow("one host") << "http://example.com/a" << "http://example.com/b?c" << true;
        QTest::newRow("ports") << "http://example.com:8080/" << "http://example.com/" << true;
        QTest::newRow("hosts of one domain") << "https://www.example.com/" << "https://shop.eu.example.com/" << true;
        QTest::newRow("case and closing dot") << "http://Example.COM/" << "http://www.example.com./" << true;
        QTest::newRow("two domains") << "http://example.com/" << "http://example.org/" << false;
        QTest::newRow("two names on one suffix") << "http://one.com/" << "http://two.com/" << false;
        // A bare name and a subdomain of it count as two sites, while hosts under one domain, as
        // in the row above, may be one.
        QTest::newRow("a name and a subdomain of it") << "http://localhost/" << "http://a.localhost/" << false;
        // Two names under a two-label suffix answer true, since any doubt must answer "may be one
        // site".
        QTest::newRow("suffix of two labels") << "http://a.co.uk/" << "http://b.co.uk/" << true;
        // The scheme matters here: http and https on one host are two sites, while two ports on
        // one host are not.
        QTest::newRow("plain and secure") << "http://example.com/" << "https://example.com/" << false;
        QTest::newRow("name and address") << "http://localhost:8080/" << "http://127.0.0.1:8080/" << false;
        QTest::newRow("two addresses ending alike") << "http://10.0.0.1/" << "http://11.0.0.1/" << false;
        QTest::newRow("one address") << "http://127.0.0.1:1/" << "http://127.0.0.1:2/" << true;
        QTest::newRow("one address, written short") << "http://127.1/" << "http://127.0.0.1/" << true;
        QTest::newRow("one address, closing dot") << "http://127.1./" << "http://127.0.0.1/" << true;
        QTest::newRow("IPv6 and name") << "http://[::1]/" << "http://localhost/" << false;
        QTest::newRow("one IPv6 address") << "http://[0:0::1]/" << "http://[::1]/" << true;
        QTest::newRow("names in two scripts") << "http://bücher.de/" << "http://xn--bcher-kva.de/" << true;
        // Addresses with no web host, and an empty one, are never proven apart from a web address,
        // so each of these rows answers true.
        QTest::newRow("local file and web") << "file:///tmp/a.html" << "http://example.com/" << true;
        QTest::newRow("blank page and web") << "about:blank" << "http://example.com/" << true;
        QTest::newRow("data and web") << "data:text/html,<p>a" << "http://example.com/" << true;
        QTest::newRow("nothing on show") << "" << "http://example.com/" << true;
    }
    void sites()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, maybeSame);
        QCOMPARE(MayBeSameSite(QUrl(a), QUrl(b)), maybeSame);
        // Swapping the arguments must not change the answer, so every row is checked in both
        // orders.
        QCOMPARE(MayBeSameSite(QUrl(b), QUrl(a)), maybeSame);
    }
};

QTEST_GUILESS_MAIN(SameSiteTest)
#include "same_site_test.moc"
