// The whole road, as a user takes it: the program started over a fresh
// configuration folder, a page address typed and Return pressed, the
// "Forms && Fields" tab clicked, field rows clicked, the snippets read.

#include "support/PageLoad.h"
#include "support/ProgramTest.h"
#include "support/TestSupport.h"
#include "window/MainWindow.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QWebEnginePage>
#include <QWebEngineView>

class InspectionEndToEndTest : public ProgramTest {
    Q_OBJECT
private:

    // Clicks the row of field `k` of form `f` in the form tree (or the form's row when k < 0).
    void clickRow(int f, int k)
    {
        auto* tree = static_cast<QTreeWidget*>(w_->List()->Widget());
        QTreeWidgetItem* item = tree->topLevelItem(f);
        QVERIFY(item);
        if (k >= 0)
            item = item->child(k);
        QVERIFY(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    }

    QList<QPair<QString, QString>> details()
    {
        QList<QPair<QString, QString>> rows;
        for (qint64 r = 0; r < w_->info()->ListCount(); ++r)
            rows.append({w_->info()->Cell(r, 0), w_->info()->Cell(r, 1)});
        return rows;
    }

private slots:
    void typeLoadSwitchSelectRead()
    {
        auto* edit = qobject_cast<QLineEdit*>(w_->iURL()->Widget());
        QSignalSpy finished(w_->web()->View()->page(), &QWebEnginePage::loadFinished);
        edit->setFocus();
        QTest::keyClicks(edit, FixtureUrl("snippet_forms.html"));
        QTest::keyClick(edit, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 20000);
        QVERIFY(finished.first().value(0).toBool());

        auto* tabs = qobject_cast<QTabWidget*>(w_->Tabs()->Widget());
        QTabBar* bar = tabs->tabBar();
        QCOMPARE(bar->tabText(1), QString("Forms && Fields"));
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
        QCOMPARE(w_->Tabs()->Value(), qint64(1));
        QVERIFY(w_->List()->Widget()->isVisible());
        QVERIFY(w_->codeSet()->Widget()->isVisible());
        QVERIFY(w_->codeGet()->Widget()->isVisible());
        QCOMPARE(w_->List()->ListCount(), qint64(3 + 6));

        // A text field, the only "q" of the only form named "query".
        clickRow(2, 0);
        QCOMPARE(w_->codeSet()->Text(), QString(R"(TWK( "WebView.SetFormInputValue" ; $WebViewerRef; "query"; "q"; $Value ))"));
        QCOMPARE(w_->codeGet()->Text(), QString(R"(TWK( "WebView.GetFormInputValue" ; $WebViewerRef; "query"; "q" ))"));

        // A nameless submit button at 2 in form 0, whose name form 1 bears too.
        clickRow(0, 2);
        QCOMPARE(w_->codeSet()->Text(), QString(R"(TWK( "WebView.ClickInput" ; $WebViewerRef; 0; 2))"));
        QCOMPARE(w_->codeGet()->Text(), QString());

        // A select with three options.
        clickRow(2, 1);
        const QList<QPair<QString, QString>> select = {
            {"Index", "1"}, {"Name", "size"}, {"Value", "m"}, {"Checked", "undefined"},
            {"DefaultChecked", "undefined"}, {"DefaultValue", "undefined"}, {"Disabled", "false"},
            {"ReadOnly", "undefined"}, {"Type", "select-one"}, {"Option 0", "s = Small"},
            {"Option 1", "m = Medium"}, {"Option 2", "l = Large & more"},
        };
        QCOMPARE(details(), select);
        QCOMPARE(w_->codeSet()->Text(), QString(R"(TWK( "WebView.SetFormSelectValue" ; $WebViewerRef; "query"; "size"; $Value ))"));
        QCOMPARE(w_->codeGet()->Text(), QString(R"(TWK( "WebView.GetFormSelectValue" ; $WebViewerRef; "query"; "size" ))"));

        // The form's own row: its details, and no snippets.
        clickRow(0, -1);
        QCOMPARE(details().size(), 6);
        QCOMPARE(details().at(4), qMakePair(QString("Name"), QString("login")));
        QCOMPARE(w_->codeSet()->Text(), QString());
        QCOMPARE(w_->codeGet()->Text(), QString());
    }
};

QB_TEST_MAIN(InspectionEndToEndTest)
#include "inspection_end_to_end_test.moc"
