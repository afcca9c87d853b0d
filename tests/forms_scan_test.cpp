// The forms scan on the real engine: the expressions it sends, the objects it
// keeps, the form tree it builds, and how it ends on a page that hangs or
// whose renderer dies mid-scan.

#include "support/PageLoad.h"
#include "support/ProgramFixture.h"
#include "support/TestSupport.h"
#include "toolkit/Text.h"
#include "window/MainWindow.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <csignal>

namespace {
// Each row of the form tree as "name|index|type|kind", kind F (form row,
// column 0 and 1 tags the same form) or E<form index> (field row, column 1
// tag its form). Anything off the contract shows as "?".
QStringList treeRows(Listbox& list)
{
    QStringList rows;
    for (qint64 r = 0; r < list.ListCount(); ++r) {
        QString kind = QStringLiteral("?");
        const auto form = AsForm(list.CellTag(r, 0));
        const auto input = AsInput(list.CellTag(r, 0));
        const auto owner = AsForm(list.CellTag(r, 1));
        if (form && owner == form && list.RowIsFolder(r))
            kind = QStringLiteral("F");
        else if (input && owner && !list.RowIsFolder(r))
            kind = QStringLiteral("E%1").arg(owner->index);
        rows << QStringList{list.Cell(r, 0), list.Cell(r, 1), list.Cell(r, 2), kind}.join(u'|');
    }
    return rows;
}

// Every expression of a scan of forms_small.html, as sent.
QStringList smallPageExpressions()
{
    QStringList e{"document.forms.length;",
                  "document.forms[0].name;",
                  "document.forms[0].action",
                  "document.forms[0].encoding",
                  "document.forms[0].method",
                  "document.forms[0].target",
                  "document.forms[0].elements.length;"};
    for (const char* k : {"0", "1"}) {
        for (const char* p : {"name;", "type;", "checked;", "defaultChecked;", "defaultValue;", "disabled;",
                              "readOnly;", "value;", "getElementsByTagName('option').length;"})
            e << QStringLiteral("document.forms[0].elements[%1].%2").arg(k, p);
    }
    for (const char* l : {"0", "1"}) {
        e << QStringLiteral("document.forms[0].elements[1].getElementsByTagName('option')[%1].innerText;").arg(l);
        e << QStringLiteral("document.forms[0].elements[1].getElementsByTagName('option')[%1].value").arg(l);
    }
    return e;
}
} // namespace

class FormsScanTest : public QObject {
    Q_OBJECT
private:
    ProgramFixture program_;
    MainWindow* window_ = nullptr;
    QStringList sent_;

    MainWindow& window() { return *window_; }
    HTMLViewer& web() { return *window_->web(); }
    const std::vector<std::shared_ptr<myForm>>& forms() { return window_->Forms(); }

private slots:
    void initTestCase()
    {
        window_ = program_.Start();
        QVERIFY(window_);
        QVERIFY(QTest::qWaitForWindowExposed(window_->FrameWidget()));
    }

    void init()
    {
        web().SetScriptTimeout(PageWait::kBound);
        web().ObserveScripts([this](const QString& script) { sent_ << script; });
        sent_.clear();
    }

    void cleanup() { web().ObserveScripts({}); }

    void sendsEachExpressionOnceInOrder()
    {
        QVERIFY(LoadAndWait(web(), FixtureUrl("forms_small.html")));
        sent_.clear();
        window().Findforms();

        QStringList expected;
        for (const QString& e : smallPageExpressions())
            expected << QStringLiteral("document.title=") + e;
        QCOMPARE(sent_, expected);
        // The page's title is the last answer: the last option's value.
        QCOMPARE(web().EvaluateScript("document.title")->toString(), QString("de"));
    }

    void keepsEveryAnswerAsReturned()
    {
        QVERIFY(LoadAndWait(web(), FixtureUrl("forms_small.html")));
        window().Findforms();
        QCOMPARE(forms().size(), size_t(1));
        const myForm& f = *forms()[0];
        QCOMPARE(f.index, 0);
        QCOMPARE(f.name, QString("query"));
        QCOMPARE(f.action, QUrl(FixtureUrl("forms_small.html")).resolved(QUrl("/s")).toString());
        QCOMPARE(f.encoding, QString("application/x-www-form-urlencoded"));
        QCOMPARE(f.method, QString("get"));
        QCOMPARE(f.target, QString());
        QCOMPARE(f.inputs.size(), size_t(2));
        const myInput& q = *f.inputs[0];
        QCOMPARE(QStringList({Str(q.index), q.name, q.type, q.checked, q.defaultChecked, q.defaultValue, q.disabled,
                              q.readOnly, q.value}),
                 QStringList({"0", "q", "text", "false", "false", "x", "false", "false", "x"}));
        QVERIFY(q.Options.isEmpty() && q.OptionValues.isEmpty());
        const myInput& lang = *f.inputs[1];
        QCOMPARE(lang.index, 1);
        QCOMPARE(lang.type, QString("select-one"));
        QCOMPARE(lang.value, QString("en"));
        QCOMPARE(lang.Options, QStringList({"English", "Deutsch"}));
        QCOMPARE(lang.OptionValues, QStringList({"en", "de"}));
    }

    void pageWithoutForms()
    {
        QVERIFY(LoadAndWait(web(), FixtureUrl("forms.html")));
        window().Findforms();
        QVERIFY(window().List()->ListCount() > 0);

        QVERIFY(LoadAndWait(web(), FixtureUrl("html_viewer_page.html")));
        sent_.clear();
        window().Findforms();
        QCOMPARE(sent_, QStringList({"document.title=document.forms.length;"}));
        QVERIFY(forms().empty());
        QCOMPARE(window().List()->ListCount(), 0);
        QCOMPARE(web().EvaluateScript("document.title")->toString(), QString("0"));
    }

    void buildsTheTreeByTheRowContract()
    {
        QVERIFY(LoadAndWait(web(), FixtureUrl("forms.html")));
        sent_.clear();
        window().Findforms();
        // One expression for the count, six per form, nine per element, two per option.
        QCOMPARE(sent_.size(), 1 + 6 * 3 + 9 * 5 + 2 * 6);

        Listbox& list = *window().List();
        QCOMPARE(treeRows(list), QStringList({
                                     "login|0||F",
                                     "user|0|text|E0",
                                     "pw|1|password|E0",
                                     "|1||F",
                                     "box|0|fieldset|E1",
                                     "color|1|select-one|E1",
                                     "|2|checkbox|E1",
                                     "empty|2||F",
                                 }));
        for (qint64 r : {0, 3, 7})
            QVERIFY2(list.Expanded(r), qPrintable(Str(r)));
        // Each row holds its own object: the tree and `forms` share them.
        QCOMPARE(AsForm(list.CellTag(3, 0)), forms()[1]);
        QCOMPARE(AsInput(list.CellTag(5, 0)), forms()[1]->inputs[1]);
        // The last thing asked was the empty form's element count.
        QCOMPARE(web().EvaluateScript("document.title")->toString(), QString("0"));
    }

    void readsOptionsBeneathAnyElement()
    {
        QVERIFY(LoadAndWait(web(), FixtureUrl("forms.html")));
        window().Findforms();
        QCOMPARE(forms().size(), size_t(3));
        const myForm& second = *forms()[1];
        const QStringList texts{"Red", "Green", "Blue"};
        const QStringList values{"r", "g", "b"};
        // The fieldset holds the select's options too.
        for (const auto& field : {second.inputs[0], second.inputs[1]}) {
            QCOMPARE(field->Options, texts);
            QCOMPARE(field->OptionValues, values);
        }
        QCOMPARE(second.inputs[1]->value, QString("g"));
        const myInput& box = *second.inputs[2];
        QCOMPARE(QStringList({box.checked, box.defaultChecked, box.disabled, box.value}),
                 QStringList({"true", "true", "true", "on"}));
        QVERIFY(box.Options.isEmpty());
        QVERIFY(forms()[2]->inputs.empty());
        const myForm& login = *forms()[0];
        QCOMPARE(QStringList({login.method, login.target, login.encoding}),
                 QStringList({"post", "_blank", "multipart/form-data"}));
        QCOMPARE(login.inputs[1]->readOnly, QString("true"));
    }

    void collapseAndExpandAgainEvaluatesNothing()
    {
        QVERIFY(LoadAndWait(web(), FixtureUrl("forms.html")));
        window().Findforms();
        Listbox& list = *window().List();
        const QStringList before = treeRows(list);
        sent_.clear();
        for (int round = 0; round < 2; ++round) {
            list.SetExpanded(3, false);
            QCOMPARE(list.ListCount(), before.size() - 3);
            list.SetExpanded(3, true);
            QCOMPARE(treeRows(list), before);
        }
        QVERIFY(sent_.isEmpty());
    }

    void rescanMakesNewObjectsAndFreesTheOld()
    {
        QVERIFY(LoadAndWait(web(), FixtureUrl("forms.html")));
        window().Findforms();
        const std::weak_ptr<myForm> oldForm = forms()[0];
        const std::weak_ptr<myInput> oldInput = forms()[0]->inputs[0];
        window().List()->SetListIndex(1);
        // Until the tree is rebuilt, its tags keep the earlier objects.
        bool aliveDuringScan = true;
        web().ObserveScripts([&](const QString&) { aliveDuringScan = aliveDuringScan && !oldInput.expired(); });

        window().Findforms();
        QVERIFY(aliveDuringScan);
        QVERIFY(oldForm.expired());
        QVERIFY(oldInput.expired());
        QCOMPARE(forms()[0]->name, QString("login"));
        QCOMPARE(window().List()->ListIndex(), -1); // the earlier selection is gone
        QVERIFY(window().List()->Expanded(0));
    }

    // The page hangs, or its renderer dies, in the middle of the first field:
    // the scan ends after one bounded wait, asks nothing more, keeps only
    // what it really read and says so once; the window goes on to read the
    // next page normally.
    void pageThatStopsAnsweringMidScan_data()
    {
        QTest::addColumn<bool>("kill");
        QTest::addColumn<QString>("message");
        QTest::newRow("endless loop") << false
                                      << "The page stopped answering. The list is incomplete: it shows only what was read.";
        QTest::newRow("renderer killed")
            << true << "The page went away while it was being read. The list is incomplete: it shows only what was read.";
    }
    void pageThatStopsAnsweringMidScan()
    {
        QFETCH(bool, kill);
        QFETCH(QString, message);
        MessageBoxWatcher boxes;
        QVERIFY(LoadAndWait(web(), FixtureUrl("forms.html")));
        const auto bound = std::chrono::milliseconds(kill ? 20000 : 1000);
        web().SetScriptTimeout(bound);
        int count = 0;
        web().ObserveScripts([&](const QString&) {
            if (++count != 10) // the first field's "checked"
                return;
            QWebEnginePage* page = web().View()->page();
            if (kill)
                ::kill(static_cast<pid_t>(page->renderProcessPid()), SIGKILL);
            else
                page->runJavaScript("for (;;) {}");
        });

        // Read for the tree's own tab, the user is told over the tree.
        window().Tabs()->SetValue(0);
        QElapsedTimer clock;
        clock.start();
        window().Tabs()->SetValue(1);
        const qint64 elapsed = clock.elapsed();
        // A killed renderer ends the wait at once, long before its bound.
        QVERIFY2(elapsed < (kill ? 5000 : bound.count() + 3000), qPrintable(QString::number(elapsed)));
        QCOMPARE(count, 10);

        // The first form's own values were read whole; its first field was not.
        QCOMPARE(forms().size(), size_t(1));
        const myForm& login = *forms()[0];
        QCOMPARE(login.name, QString("login"));
        QCOMPARE(login.method, QString("post"));
        QVERIFY(login.inputs.empty());
        QCOMPARE(treeRows(*window().List()), QStringList({"login|0||F"}));
        QTRY_COMPARE(boxes.Texts(), QStringList({message}));

        // The window still answers, and the next page of the same site reads normally.
        web().ObserveScripts({});
        QVERIFY(LoadAndWait(web(), FixtureUrl("forms_small.html")));
        window().Findforms();
        QCOMPARE(forms().size(), size_t(1));
        QCOMPARE(forms()[0]->inputs[1]->OptionValues, QStringList({"en", "de"}));
        QCOMPARE(boxes.Texts().size(), 1);
    }
};

QB_TEST_MAIN(FormsScanTest)
#include "forms_scan_test.moc"
