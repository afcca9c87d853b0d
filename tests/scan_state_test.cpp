// Which changes of a page end a scan as changed: those that move what the
// scan's expressions reach (a form, field, option, link or image added,
// removed or moved; a form or field given another name, type, id or form;
// an anchor that gains or loses its address), and only in what that scan
// reads. Every other change (a class, a style, an aria state, a value, a
// text, another list's items) leaves the scan whole and silent.

#include "support/FormPages.h"
#include "support/LoopbackServer.h"
#include "support/PageLoad.h"
#include "support/ProgramTest.h"
#include "support/ScanPages.h"
#include "support/TestSupport.h"
#include "window/MainWindow.h"

namespace {
// The page's change comes at the 40th read: in the forms scan, in its fourth
// field; in the links scan, at its 39th link; in the images scan, in its
// tenth image. So many rows are listed before it.
constexpr int kChangeAt = 40;
int rowsBeforeTheChange(qint64 tab)
{
    return tab == 1 ? 3 : tab == 2 ? 39 : 9;
}

// An anchor without an address, a form of 30 fields and a select, 20
// images and 60 links; `change` runs at the 40th read.
QByteArray page(const QByteArray& change)
{
    return "<!DOCTYPE html><title>state</title><body><a id=bare>bare</a><form name=f>\n" + FormFields("f", 0, 30)
        + "<select name=s><option>o0<option>o1</select></form>\n" + ImageTags(20) + LinksScript(60)
        + AtTitleChange(kChangeAt, change);
}

// Every row that the scan of `tab` lists of that page.
QStringList wholeList(qint64 tab)
{
    if (tab == 1)
        return FieldsOf("f", 30) << "s|select-one|o0";
    return RowsOf(tab, tab == 2 ? "/l" : "i", tab == 2 ? 60 : 20);
}
} // namespace

class ScanStateTest : public ProgramTest {
    Q_OBJECT
private:
    LoopbackServer* server_ = nullptr;
    int pages_ = 0;

private slots:
    void initTestCase()
    {
        server_ = new LoopbackServer(this);
        QVERIFY(server_->IsListening());
    }

    // What the page does while which tab is read, and whether the scan then
    // ends as changed.
    void aScanEndsOnlyWhenWhatItReadsChanges_data()
    {
        QTest::addColumn<QByteArray>("change");
        QTest::addColumn<qint64>("tab");
        QTest::addColumn<bool>("changed");
        const QByteArray form = "var f = document.forms[0]; ";
        const QByteArray field = form + "var e = f.elements[10]; ";
        QTest::newRow("a field added at the end") << form + "f.appendChild(document.createElement('input'));" << qint64(1) << true;
        QTest::newRow("a field removed") << field + "e.remove();" << qint64(1) << true;
        QTest::newRow("a field moved to the end") << field + "f.appendChild(e);" << qint64(1) << true;
        QTest::newRow("a field renamed") << field + "e.name = 'x';" << qint64(1) << true;
        QTest::newRow("a field retyped") << field + "e.type = 'checkbox';" << qint64(1) << true;
        QTest::newRow("a field given an id") << field + "e.id = 'x';" << qint64(1) << true;
        QTest::newRow("a field given to another form") << field + "e.setAttribute('form', 'elsewhere');" << qint64(1) << true;
        QTest::newRow("the form renamed") << form + "f.name = 'g';" << qint64(1) << true;
        QTest::newRow("an option added") << form + "f.s.add(new Option('o2'));" << qint64(1) << true;
        QTest::newRow("a custom control added to the form")
            << form + "f.appendChild(document.createElement('x-field'));" << qint64(1) << true;
        QTest::newRow("a field's class, style and aria state")
            << field + "e.className = 'invalid'; e.style.color = 'red'; e.setAttribute('aria-invalid', 'true');"
            << qint64(1) << false;
        QTest::newRow("a field read before typed into")
            << form + "var e = f.elements[1]; e.value = 'typed'; e.setAttribute('value', 'typed');" << qint64(1) << false;
        QTest::newRow("a field disabled") << field + "e.disabled = true; e.readOnly = true;" << qint64(1) << false;
        QTest::newRow("an option's text") << form + "f.s.options[1].text = 'other';" << qint64(1) << false;
        QTest::newRow("a label and a message put in the form")
            << form + "f.prepend(document.createElement('label')); f.insertAdjacentHTML('beforeend', '<p><b>wrong</b></p>');"
            << qint64(1) << false;
        QTest::newRow("the page's own title") << QByteArray("document.title = 'mine';") << qint64(1) << false;
        QTest::newRow("a link and an image put at the top, in the forms scan")
            << QByteArray("var a = document.createElement('a'); a.href = '/new'; document.body.prepend(a);"
                          "document.body.prepend(document.createElement('img'));")
            << qint64(1) << false;

        QTest::newRow("an anchor given an address") << QByteArray("document.getElementById('bare').href = '/new';") << qint64(2)
                                                    << true;
        QTest::newRow("a link's address removed") << QByteArray("document.links[50].removeAttribute('href');") << qint64(2)
                                                  << true;
        QTest::newRow("a link read before given another address") << QByteArray("document.links[10].href = '/new';")
                                                                  << qint64(2) << false;
        QTest::newRow("an anchor without an address put at the top")
            << QByteArray("document.body.prepend(document.createElement('a'));") << qint64(2) << false;
        QTest::newRow("a field moved and an image put at the top, in the links scan")
            << field + "f.prepend(e); document.body.prepend(document.createElement('img'));" << qint64(2) << false;

        QTest::newRow("an image removed") << QByteArray("document.images[15].remove();") << qint64(3) << true;
        QTest::newRow("an image read before given another source and text")
            << QByteArray("var i = document.images[2]; i.src = 'data:,x'; i.alt = 'x';") << qint64(3) << false;
        QTest::newRow("a link put at the top, in the images scan")
            << QByteArray("var a = document.createElement('a'); a.href = '/new'; document.body.prepend(a);") << qint64(3)
            << false;
    }
    void aScanEndsOnlyWhenWhatItReadsChanges()
    {
        QFETCH(QByteArray, change);
        QFETCH(qint64, tab);
        QFETCH(bool, changed);
        MessageBoxWatcher boxes;
        const QString path = QStringLiteral("/%1").arg(++pages_);
        server_->Serve(path, page(change));
        QVERIFY(LoadAndWait(*w_->web(), server_->Url(path).toString()));

        w_->Tabs()->SetValue(tab);

        const QStringList whole = wholeList(tab);
        if (changed) {
            QCOMPARE(RowsListed(*w_, tab), whole.mid(0, rowsBeforeTheChange(tab)));
            QTRY_COMPARE(boxes.Texts(), QStringList({"The page changed while it was being read. "
                                                     "The list is incomplete: it shows only what was read."}));
        } else {
            QCOMPARE(RowsListed(*w_, tab), whole);
            QTest::qWait(200); // a word to the user would show meanwhile
            QCOMPARE(boxes.Texts(), QStringList());
        }
    }
};

QB_TEST_MAIN(ScanStateTest)
#include "scan_state_test.moc"
