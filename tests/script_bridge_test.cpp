// The script bridge: a value read from the page arrives as the text that was
// assigned to the page's title, exactly, on any page, however hostile.

#include "support/LoopbackServer.h"
#include "support/PageLoad.h"
#include "support/ProgramFixture.h"
#include "support/TestSupport.h"
#include "window/MainWindow.h"

#include <QSignalSpy>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {
// The one form every served page here starts with: a form named f whose only input, i, really
// holds "real", so any other value read back came from the page's tricks.
const char kFormPage[] = "<!DOCTYPE html><title>Form</title>"
                         "<form name=f><input name=i value=real></form>";
} // namespace

// One program window and one server serve every test, and Qt runs the slots in declaration order,
// so nothingLoadedGivesEmptyText must stay ahead of the first slot that loads a page.
class ScriptBridgeTest : public QObject {
    Q_OBJECT
private:
    ProgramFixture program_;
    MainWindow* window_ = nullptr;
    LoopbackServer* server_ = nullptr;

    HTMLViewer& web() { return *window_->web(); }

private slots:
    void initTestCase()
    {
        server_ = new LoopbackServer(this);
        QVERIFY(server_->IsListening());
        // The page's own scripts fake the title, every input's value and eval.
        server_->Serve("/hostile", QByteArray(kFormPage)
                                       + "<script>"
                                         "Object.defineProperty(document, 'title', {get() { return 'fake'; }, set(v) {}});"
                                         "Object.defineProperty(HTMLInputElement.prototype, 'value', {get() { return 'fake'; }});"
                                         "window.eval = function () { return 'hijacked'; };"
                                         "</script>");
        // Neither eval nor inline scripts may run under this policy.
        server_->Serve("/strict", {200, QByteArray(kFormPage) + "<script>document.title = 'page script ran';</script>",
                                   {{"Content-Security-Policy", "default-src 'none'"}}});
        // A null window fails initTestCase, and with it the whole run.
        window_ = program_.Start();
        QVERIFY(window_);
    }

    void nothingLoadedGivesEmptyText()
    {
        QVERIFY(!web().HasDocument());
        // With no document, even a plain sum gives empty text, not "2".
        QCOMPARE(window_->JS("1 + 1"), QString());
    }

    void valueArrivesAsTitleText_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("value");
        // Each row's value is the exact text JS returns, e.g. "1 / 4" gives "0.25" and an unknown
        // property gives "undefined", not empty text.
        QTest::newRow("count with a closing ;") << "document.forms.length;" << "3";
        QTest::newRow("no closing ;") << "document.forms[0].method" << "post";
        QTest::newRow("number") << "6 * 7" << "42";
        QTest::newRow("fraction") << "1 / 4" << "0.25";
        QTest::newRow("boolean") << "1 < 2" << "true";
        QTest::newRow("undefined") << "document.forms[0].nothingHere" << "undefined";
        QTest::newRow("null") << "null" << "null";
        QTest::newRow("an object") << "document.forms" << "[object HTMLCollection]";
        // The C++ escapes leave the JS source with \n, \t and \' escapes plus a real line break
        // before '!', so the value holds a real newline and tab.
        QTest::newRow("quotes and line breaks") << "'say \"hi\"\\n\\tit\\'s' +\n'!'" << "say \"hi\"\n\tit's!";
        QTest::newRow("blanks around and between") << "'  two  spaces  '" << "  two  spaces  ";
        QTest::newRow("markup") << "'<b>bold</b> &amp; co'" << "<b>bold</b> &amp; co";
        // Pasted as written: only the first statement is assigned.
        QTest::newRow("two statements") << "1;\n'second line';" << "1";
    }
    void valueArrivesAsTitleText()
    {
        QFETCH(QString, expression);
        QFETCH(QString, value);
        // The window persists across rows, so the fixture is loaded once and later rows reuse that
        // document.
        if (!web().HasDocument())
            QVERIFY(LoadAndWait(web(), FixtureUrl("forms.html")));
        QStringList sent;
        // Every script sent is recorded; exactly one is expected per call, the expression prefixed
        // with "document.title=" and otherwise untouched.
        web().ObserveScripts([&sent](const QString& s) { sent << s; });
        const QString answer = window_->JS(expression);
        web().ObserveScripts({});
        QCOMPARE(answer, value);
        QCOMPARE(sent, QStringList({"document.title=" + expression}));
        // The title keeps one line: the engine's getter folds every run of blanks.
        QCOMPARE(PageTitle(web()), value.simplified());
    }

    // However the page keeps its title, it ends up holding the value, in one
    // title element, which the empty text leaves without a node.
    void titleWrittenWhereverThePageKeepsIt_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::newRow("a title element") << QByteArray("<!DOCTYPE html><title>Old</title><p>text</p>");
        QTest::newRow("none") << QByteArray("<!DOCTYPE html><p>text</p>");
        QTest::newRow("an empty one") << QByteArray("<!DOCTYPE html><title></title><p>text</p>");
        QTest::newRow("two text nodes") << QByteArray("<!DOCTYPE html><title>Old</title><script>"
                                                      "document.querySelector('title').append(' one');</script>");
        QTest::newRow("inside an SVG first") << QByteArray("<!DOCTYPE html><svg><title>Picture</title></svg>"
                                                           "<title>Old</title>");
    }
    void titleWrittenWhereverThePageKeepsIt()
    {
        QFETCH(QByteArray, page);
        // The counter gives each data row its own path, e.g. /title1 to /title5, so every row
        // loads a page of its own.
        static int n = 0;
        const QString path = QStringLiteral("/title%1").arg(++n);
        server_->Serve(path, page);
        QVERIFY(LoadAndWait(web(), server_->Url(path).toString()));
        // Each value is sent wrapped in quotes, e.g. "'second'"; the double blank checks the
        // title's folding, and the empty string comes last so the node check below sees its
        // result.
        for (const QString& value : {QStringLiteral("first  value"), QStringLiteral("second"), QString()}) {
            QCOMPARE(window_->JS("'" + value + "'"), value);
            QCOMPARE(PageTitle(web()), value.simplified());
        }
        // Selecting only titles in the head or directly under the body skips the SVG one; a single
        // title without nodes joins to "0", while two titles would give "0,0".
        QCOMPARE(web().EvaluateScript("Array.from(document.querySelectorAll('head title, body > title'),"
                                      " function (t) { return t.childNodes.length; }).join()")
                     ->toString(),
                 QString("0"));
    }

    void failedRunGivesEmptyTextAndLeavesTheTitle()
    {
        // A fresh load keeps titles left by earlier tests out of this check.
        QVERIFY(LoadAndWait(web(), FixtureUrl("forms.html")));
        QCOMPARE(window_->JS("'first'"), QString("first"));
        QCOMPARE(window_->JS("'second'"), QString("second"));
        // The engine's title setter refuses a symbol.
        for (const char* failing : {"nothing.here", "throw 'up'", "1 +", "Symbol('s')"}) {
            QCOMPARE(window_->JS(failing), QString());
            QCOMPARE(PageTitle(web()), QString("second"));
        }
    }

    void hostilePageGivesItsTrueValues()
    {
        QVERIFY(LoadAndWait(web(), server_->Url("/hostile").toString()));
        QCOMPARE(web().View()->page()->title(), QString("Form")); // as the page loaded it
        // The page's value getter and its eval replacement are both sidestepped: the real input
        // value and the native eval come back.
        QCOMPARE(window_->JS("document.forms[0].elements[0].value;"), QString("real"));
        QCOMPARE(window_->JS("typeof eval"), QString("function"));
        // The forms scan must also read through the page's overrides, listing one form whose input
        // keeps its name and true value.
        window_->Findforms();
        QCOMPARE(window_->Forms().size(), size_t(1));
        QCOMPARE(window_->Forms()[0]->inputs[0]->value, QString("real"));
        QCOMPARE(window_->Forms()[0]->inputs[0]->name, QString("i"));
        QCOMPARE(window_->JS("6 * 7"), QString("42"));
    }

    void strictPolicyDoesNotStopTheScan()
    {
        QVERIFY(LoadAndWait(web(), server_->Url("/strict").toString()));
        QCOMPARE(web().View()->page()->title(), QString("Form")); // the page's script did not run
        // The policy forbids every script of the page, yet the forms scan still reads the form and
        // its value.
        window_->Findforms();
        QCOMPARE(window_->Forms().size(), size_t(1));
        QCOMPARE(window_->Forms()[0]->name, QString("f"));
        QCOMPARE(window_->Forms()[0]->inputs[0]->value, QString("real"));
    }
};

QB_TEST_MAIN(ScriptBridgeTest)
#include "script_bridge_test.moc"
