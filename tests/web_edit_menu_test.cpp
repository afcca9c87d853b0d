// The Edit menu while the web view has the focus: the view's own handlers
// serve it on the page.

#include "support/ProgramFixture.h"
#include "support/TestSupport.h"
#include "window/MainWindow.h"

#include <QAction>
#include <QClipboard>
#include <QUrl>
#include <QWebEngineView>

namespace {
// The five Edit items the web view serves itself; the empty-view test checks that each one is both
// disabled and refused by the view's own handler.
const QStringList kViewItems = {"EditClear", "EditCopy", "EditCut", "EditPaste", "EditSelectAll"};

// Reads the page input with id field by running script in the view; a failed evaluation yields an
// empty QVariant and so an empty string, which QTRY_COMPARE simply retries.
QString fieldValue(HTMLViewer* web)
{
    return web->EvaluateScript("document.getElementById('field').value").value_or(QVariant()).toString();
}

// Focuses the field and selects from up to, but not including, to; the trailing true gives the
// script a plain result.
void selectInField(HTMLViewer* web, int from, int to)
{
    web->EvaluateScript(QStringLiteral("var f = document.getElementById('field'); f.focus(); f.setSelectionRange(%1, %2); true")
                            .arg(from)
                            .arg(to));
}
} // namespace

class WebEditMenuTest : public QObject {
    Q_OBJECT
private:
    ProgramFixture* program_ = nullptr;
    MainWindow* w_ = nullptr;

    // The check also accepts focus on a descendant of the view, since the engine may hand it to a
    // widget of its own.
    void focusTheView()
    {
        QWidget* view = w_->web()->View();
        QApplication::setActiveWindow(w_->FrameWidget());
        view->setFocus();
        QTRY_VERIFY(view->hasFocus() || view->isAncestorOf(QApplication::focusWidget()));
    }

private slots:
    void init()
    {
        program_ = new ProgramFixture;
        w_ = program_->Start();
        QVERIFY(QTest::qWaitForWindowExposed(w_->FrameWidget()));
    }
    void cleanup() { delete program_; }

    void withoutAPageNothingIsOffered()
    {
        focusTheView();
        w_->EnableMenuItems();
        for (const QString& name : kViewItems) {
            QVERIFY2(!w_->GetMenuBar()->FindItem(name)->Enabled(), qPrintable(name));
            QVERIFY2(!w_->web()->RunMenuHandler(name), qPrintable(name));
        }
    }

    // Clearing characters 0 to 6 must leave "world"; cutting 0 to 3 of that then removes "wor",
    // leaving "ld" and putting "wor" on the clipboard.
    void deleteAndCutChangeThePage()
    {
        w_->iURL()->SetText(QString::fromUtf8(QUrl::fromLocalFile(QB_FIXTURES "/edit_page.html").toEncoded()));
        w_->LoadButton()->Push();
        // A progress value of 100 is taken as the page being loaded; the load may take up to 20
        // seconds.
        QTRY_COMPARE_WITH_TIMEOUT(w_->ProgressBar1()->Value(), qint64(100), 20000);
        focusTheView();

        selectInField(w_->web(), 0, 6);
        w_->EnableMenuItems();
        QVERIFY(w_->EditClear()->Enabled());
        QVERIFY(w_->EditCut()->Enabled());
        QVERIFY(w_->EditSelectAll()->Enabled());
        w_->EditClear()->Action()->trigger();
        QTRY_COMPARE(fieldValue(w_->web()), QString("world"));

        // With the clipboard emptied first, the later check can only pass on text the cut put
        // there.
        QGuiApplication::clipboard()->clear();
        selectInField(w_->web(), 0, 3);
        w_->EnableMenuItems();
        w_->EditCut()->Action()->trigger();
        QTRY_COMPARE(fieldValue(w_->web()), QString("ld"));
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), QString("wor"));
    }
};

QB_TEST_MAIN(WebEditMenuTest)
#include "web_edit_menu_test.moc"
