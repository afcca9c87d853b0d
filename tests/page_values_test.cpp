// Pages on which the title is a poor messenger, or whose fields hide their
// form's own properties: every scan still reads what the page holds.

#include "support/PageLoad.h"
#include "support/ProgramTest.h"
#include "support/TestSupport.h"
#include "window/MainWindow.h"

#include <QUrl>

namespace {
QString fixtureWithQuery(const QString& name, const QString& query)
{
    QUrl url(FixtureUrl(name));
    url.setQuery(query);
    return url.toString();
}

// A form as "name|action|encoding|method|target", then each field as "name=value".
QStringList formText(const myForm& form)
{
    QStringList text{QStringList{form.name, form.action, form.encoding, form.method, form.target}.join(u'|')};
    for (const auto& input : form.inputs)
        text << input->name + u'=' + input->value;
    return text;
}

// What a form without attributes reads on the page at `url`.
QString plainForm(const QString& name, const QString& url)
{
    return name + u'|' + url + QStringLiteral("|application/x-www-form-urlencoded|get|");
}
} // namespace

class PageValuesTest : public ProgramTest {
    Q_OBJECT
private:
    HTMLViewer& web() { return *w_->web(); }
    const std::vector<std::shared_ptr<myForm>>& forms() { return w_->Forms(); }

private slots:
    void fieldsNamedLikeTheFormsOwnProperties()
    {
        const QString url = FixtureUrl("form_fields_named_like_its_properties.html");
        QVERIFY(LoadAndWait(web(), url));
        w_->Findforms();
        QCOMPARE(forms().size(), size_t(2));
        QCOMPARE(forms()[0]->name, QString("comment"));
        QCOMPARE(formText(*forms()[0]),
                 QStringList({"comment|http://example.invalid/send|multipart/form-data|post|_blank", "name=Ann",
                              "action=a", "method=m", "target=t", "encoding=e", "elements=1", "elements=2",
                              "length=l"}));
        QCOMPARE(formText(*forms()[1]), QStringList({plainForm("forms", url), "q=x"}));
        // Other names still reach the form's fields.
        QCOMPARE(w_->JS("document.forms[1].q.value"), QString("x"));

        Listbox* list = w_->List();
        QCOMPARE(list->Cell(0, 0), QString("comment"));
        list->SetListIndex(1); // the field named "name"
        QCOMPARE(w_->codeSet()->Text(), QString(R"(TWK( "WebView.SetFormInputValue" ; $WebViewerRef; "comment"; "name"; $Value ))"));
        QCOMPARE(w_->codeGet()->Text(), QString(R"(TWK( "WebView.GetFormInputValue" ; $WebViewerRef; "comment"; "name" ))"));

        w_->FindLinks();
        QCOMPARE(w_->LinkList()->ListCount(), qint64(1));
        QCOMPARE(w_->LinkList()->Cell(0, 1), QString("http://example.invalid/one"));
        w_->FindImages();
        QCOMPARE(w_->ImageList()->ListCount(), qint64(2));
        QCOMPARE(w_->ImageList()->Cell(1, 2), QString("second"));
    }

    // Custom form controls are listed under their name attribute, with the
    // type and value their attributes give and never "undefined" for what
    // our world cannot see of the page's class; built-in controls read as
    // the engine reads them.
    void customFormControls()
    {
        QVERIFY(LoadAndWait(web(), FixtureUrl("custom_controls.html")));
        // The page's own world reads the custom control through its class.
        QCOMPARE(PageValue(web(), "var e = document.forms[0].elements[0]; [e.name, e.type, e.value].join()"),
                 QString("custom,x-field,typed"));
        w_->Findforms();
        QCOMPARE(forms().size(), size_t(1));
        QStringList read;
        for (const auto& input : forms()[0]->inputs)
            read << QStringList{input->name, input->type, input->checked, input->defaultChecked, input->defaultValue,
                                input->disabled, input->readOnly, input->value}
                        .join(u'|');
        QCOMPARE(read, QStringList({
                           "custom|x-field|false|false|typed|false|false|typed",
                           "amount|text|true|true|3|true|true|3",
                           "|x-field|false|false||false|false|",
                           "plain|text|false|false|p|false|false|p",
                           "group|fieldset|undefined|undefined|undefined|false|undefined|undefined",
                           "total|output|undefined|undefined|5|undefined|undefined|5",
                           "send|submit|undefined|undefined|undefined|false|undefined|go",
                           "thing||undefined|undefined|undefined|undefined|undefined|undefined",
                           "pick|select-one|undefined|undefined|undefined|false|undefined|a",
                           "note|textarea|undefined|undefined|n|false|false|n",
                       }));

        // What our world gives such controls stays in our world.
        QCOMPARE(PageValue(web(), "['name', 'type', 'value'].some(function (p) { return p in HTMLElement.prototype; })"),
                 QString("false"));

        // Snippets follow from what was read.
        Listbox* list = w_->List();
        QCOMPARE(list->Cell(1, 0), QString("custom"));
        QCOMPARE(list->Cell(1, 2), QString("x-field"));
        list->SetListIndex(1);
        QCOMPARE(w_->codeSet()->Text(), QString());
        list->SetListIndex(2);
        QCOMPARE(w_->codeSet()->Text(), QString(R"(TWK( "WebView.SetFormInputValue" ; $WebViewerRef; "order"; "amount"; $Value ))"));
        QCOMPARE(w_->codeGet()->Text(), QString(R"(TWK( "WebView.GetFormInputValue" ; $WebViewerRef; "order"; "amount" ))"));
    }

    // The page's listener on its title answers "20000" to every write, from
    // inside the write.
    void aTitleListenerFakesNothing_data()
    {
        QTest::addColumn<QString>("event");
        QTest::newRow("DOMSubtreeModified") << "DOMSubtreeModified";
        QTest::newRow("DOMCharacterDataModified") << "DOMCharacterDataModified";
    }
    void aTitleListenerFakesNothing()
    {
        QFETCH(QString, event);
        const QString url = fixtureWithQuery("title_listener.html", event);
        QVERIFY(LoadAndWait(web(), url));
        QCOMPARE(w_->JS("document.links.length;"), QString("1"));
        QCOMPARE(PageTitle(web()), QString("20000")); // the listener did answer
        w_->FindLinks();
        QCOMPARE(w_->LinkList()->ListCount(), qint64(1));
        w_->Findforms();
        QCOMPARE(forms().size(), size_t(1));
        QCOMPARE(formText(*forms()[0]), QStringList({plainForm("f", url), "q=real"}));
    }

    void blanksAndLineBreaksKept()
    {
        QVERIFY(LoadAndWait(web(), FixtureUrl("blanks.html")));
        w_->Findforms();
        QCOMPARE(forms().size(), size_t(1));
        const myForm& form = *forms()[0];
        QCOMPARE(form.inputs.size(), size_t(3));
        QCOMPARE(form.inputs[0]->name, QString("  two  spaces  "));
        QCOMPARE(form.inputs[0]->value, QString(" padded "));
        QCOMPARE(form.inputs[1]->value, QString("line one\nline two"));
        QCOMPARE(form.inputs[1]->defaultValue, QString("line one\nline two"));
        QCOMPARE(form.inputs[2]->OptionValues, QStringList({"  x  "}));
        w_->List()->SetListIndex(1);
        QCOMPARE(w_->codeSet()->Text(),
                 QString(R"(TWK( "WebView.SetFormInputValue" ; $WebViewerRef; "blanks"; "  two  spaces  "; $Value ))"));
    }

    // The title has nowhere to go, from the start or from the middle of the scan.
    void pagesWhereTheTitleHasNowhereToGo_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("its head removed") << fixtureWithQuery("no_head.html", "now");
        QTest::newRow("its head removed during the scan") << fixtureWithQuery("no_head.html", "during-scan");
        QTest::newRow("an XML document") << FixtureUrl("forms.xml");
    }
    void pagesWhereTheTitleHasNowhereToGo()
    {
        QFETCH(QString, url);
        QVERIFY(LoadAndWait(web(), url));
        w_->Findforms();
        QCOMPARE(forms().size(), size_t(1));
        QCOMPARE(formText(*forms()[0]), QStringList({plainForm("f", url), "a=1", "b=2"}));
    }

    // The first title in tree order is an HTML one inside a foreignObject,
    // but the document's title is the SVG root's own.
    void anSvgDocumentsTitleIsItsRoots()
    {
        const QString url = FixtureUrl("title_in_foreign_object.svg");
        QVERIFY(LoadAndWait(web(), url));
        QCOMPARE(w_->JS("6 * 7"), QString("42"));
        QCOMPARE(PageTitle(web()), QString("42"));
        QCOMPARE(AnswerText(web().EvaluateScript(
                     "document.getElementsByTagNameNS('http://www.w3.org/1999/xhtml', 'title')[0].textContent")),
                 QString("Inner"));
        w_->Findforms();
        QCOMPARE(forms().size(), size_t(1));
        QCOMPARE(formText(*forms()[0]), QStringList({plainForm("f", url), "q=v"}));
    }
};

QB_TEST_MAIN(PageValuesTest)
#include "page_values_test.moc"
