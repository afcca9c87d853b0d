// The set and get snippets of a field: the type table, and how the form and
// the field are named in them. No window: the rules work on the form model.

#include "inspect/Snippets.h"

#include <QTest>

namespace {
// A scan whose forms bear `formNames`; every form holds fields named
// `fieldNames`, so that a field's name always recurs in the other forms.
std::vector<std::shared_ptr<myForm>> makeScan(const QStringList& formNames, const QStringList& fieldNames)
{
    // Each form's index matches its place in formNames and each field's index its place in
    // fieldNames, and every field starts as "text". With {"x","query"} and {"a","q","b"} you get
    // two forms, each holding a, q and b at 0, 1 and 2.
    std::vector<std::shared_ptr<myForm>> forms;
    for (qsizetype i = 0; i < formNames.size(); ++i) {
        auto form = std::make_shared<myForm>();
        form->index = i;
        form->name = formNames[i];
        for (qsizetype k = 0; k < fieldNames.size(); ++k) {
            auto field = std::make_shared<myInput>();
            field->index = k;
            field->name = fieldNames[k];
            field->type = QStringLiteral("text");
            form->inputs.push_back(field);
        }
        forms.push_back(form);
    }
    return forms;
}

// Builds an expected snippet. The caller passes the form and field either quoted, as names, or
// bare, as indexes, and the tail closes the call. set("\"query\"", "\"q\"", "WebView.ClickInput",
// ")") gives TWK( "WebView.ClickInput" ; $WebViewerRef; "query"; "q").
QString set(const QString& form, const QString& field, const QString& function, const QString& tail)
{
    return QStringLiteral("TWK( \"%1\" ; $WebViewerRef; %2; %3%4").arg(function, form, field, tail);
}
} // namespace

class SnippetsTest : public QObject {
    Q_OBJECT
private slots:
    // Each row gives a scan, which form and field to test, the type that field is given, and the
    // two snippets expected; an empty expected snippet means none is made for that type.
    void snippets_data()
    {
        QTest::addColumn<QStringList>("formNames");
        QTest::addColumn<int>("formAt");
        QTest::addColumn<QStringList>("fieldNames");
        QTest::addColumn<int>("fieldAt");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("setSnippet");
        QTest::addColumn<QString>("getSnippet");

        // By default the scan is one form "query" with fields a, q, b, and the field tested is q
        // at index 1, whose name is unique in its form. So both are quoted names and only the
        // function and tail change from row to row.
        const QStringList one = {"query"};
        const QStringList fields = {"a", "q", "b"};
        const QString f = "\"query\"";
        const QString q = "\"q\"";
        const auto row = [&](const char* name, const QString& type, const QString& setText, const QString& getText) {
            QTest::newRow(name) << one << 0 << fields << 1 << type << setText << getText;
        };

        // The type table, row by row.
        row("submit", "submit", set(f, q, "WebView.ClickInput", ")"), "");
        // Hidden, text and password inputs share the input value calls; the set snippet takes
        // $Value.
        for (const char* t : {"hidden", "text", "password"})
            row(t, t, set(f, q, "WebView.SetFormInputValue", "; $Value )"), set(f, q, "WebView.GetFormInputValue", " )"));
        row("textarea", "textarea", set(f, q, "WebView.SetFormTextAreaValue", "; $Value )"),
            set(f, q, "WebView.GetFormTextAreaValue", " )"));
        // Both kinds of select share one pair of calls.
        for (const char* t : {"select-one", "select-multiple"})
            row(t, t, set(f, q, "WebView.SetFormSelectValue", "; $Value )"), set(f, q, "WebView.GetFormSelectValue", " )"));
        // Setting a check box always passes 1, that is, checks it; there is no $Value.
        row("checkbox", "checkbox", set(f, q, "WebView.SetFormInputChecked", "; 1 )"),
            set(f, q, "WebView.GetFormInputChecked", " )"));
        // Any type outside the table, the empty type included, gives no set and no get snippet.
        for (const char* t : {"button", "reset", "file", "image", ""})
            row(qPrintable(QStringLiteral("other type '%1'").arg(t)), t, "", "");
        // Types are compared exactly, letter case included.
        row("Text in capitals", "Text", "", "");
        row("SUBMIT in capitals", "SUBMIT", "", "");
        // A trailing blank is not trimmed, so "text " is not "text".
        row("text with a blank", "text ", "", "");

        // The form: by name when it is the only one bearing it, else by index.
        QTest::newRow("form name shared") << QStringList{"x", "query", "query"} << 2 << fields << 1 << "text"
                                          << set("2", q, "WebView.SetFormInputValue", "; $Value )")
                                          << set("2", q, "WebView.GetFormInputValue", " )");
        // Unlike the unnumbered row above it, where "query" is borne twice and form 2 is named by
        // its bare index, here "query" is unique among x, query and y, so it is quoted.
        QTest::newRow("form name unique among others") << QStringList{"x", "query", "y"} << 1 << fields << 1 << "text"
                                                       << set(f, q, "WebView.SetFormInputValue", "; $Value )")
                                                       << set(f, q, "WebView.GetFormInputValue", " )");
        // An empty form name is not used even though no other form bears it; form 1 is named by
        // its index.
        QTest::newRow("form name empty") << QStringList{"x", ""} << 1 << fields << 1 << "text"
                                         << set("1", q, "WebView.SetFormInputValue", "; $Value )")
                                         << set("1", q, "WebView.GetFormInputValue", " )");
        // Names are compared with case, so "Query" does not clash with "query", and the form is
        // named.
        QTest::newRow("form names differ in case only") << QStringList{"Query", "query"} << 1 << fields << 1 << "text"
                                                        << set(f, q, "WebView.SetFormInputValue", "; $Value )")
                                                        << set(f, q, "WebView.GetFormInputValue", " )");

        // The field: by name when no other field of its own form bears it.
        QTest::newRow("field name recurs in other forms only") << QStringList{"one", "two"} << 1 << fields << 1 << "text"
                                                               << set("\"two\"", q, "WebView.SetFormInputValue", "; $Value )")
                                                               << set("\"two\"", q, "WebView.GetFormInputValue", " )");
        // Two fields named "c" in one form clash, so field 1 is named by its index.
        QTest::newRow("two check boxes share a name") << one << 0 << QStringList{"c", "c"} << 1 << "checkbox"
                                                      << set(f, "1", "WebView.SetFormInputChecked", "; 1 )")
                                                      << set(f, "1", "WebView.GetFormInputChecked", " )");
        // A radio is named by index even though its name "q" is unique in the form, and it uses
        // the checked calls like a check box.
        QTest::newRow("radio with a unique name") << one << 0 << fields << 1 << "radio"
                                                  << set(f, "1", "WebView.SetFormInputChecked", "; 1 )")
                                                  << set(f, "1", "WebView.GetFormInputChecked", " )");
        // Field 2 has an empty name, which another field shares, so it gets its index.
        QTest::newRow("field name empty") << one << 0 << QStringList{"a", "", ""} << 2 << "password"
                                          << set(f, "2", "WebView.SetFormInputValue", "; $Value )")
                                          << set(f, "2", "WebView.GetFormInputValue", " )");
        // "Q" and "q" count as different field names, so q keeps its quoted name.
        QTest::newRow("field names differ in case only") << one << 0 << QStringList{"Q", "q"} << 1 << "text"
                                                         << set(f, q, "WebView.SetFormInputValue", "; $Value )")
                                                         << set(f, q, "WebView.GetFormInputValue", " )");

        // Names go between the quotes exactly as scanned.
        QTest::newRow("names not escaped") << QStringList{"a \"b\"; c"} << 0 << QStringList{"x\"; y )"} << 0 << "text"
                                           << set("\"a \"b\"; c\"", "\"x\"; y )\"", "WebView.SetFormInputValue", "; $Value )")
                                           << set("\"a \"b\"; c\"", "\"x\"; y )\"", "WebView.GetFormInputValue", " )");

        // The two snippets written out in full, character for character.
        QTest::newRow("text field q in form query")
            << one << 0 << QStringList{"q"} << 0 << "text"
            << R"(TWK( "WebView.SetFormInputValue" ; $WebViewerRef; "query"; "q"; $Value ))"
            << R"(TWK( "WebView.GetFormInputValue" ; $WebViewerRef; "query"; "q" ))";
        // The form "login" is borne twice, so it becomes 0, and the nameless field becomes 2.
        // ClickInput has no space before its closing ")", unlike the value calls, and a submit has
        // no get snippet.
        QTest::newRow("nameless submit at 2 in a form whose name recurs")
            << QStringList{"login", "login"} << 0 << QStringList{"user", "pass", ""} << 2 << "submit"
            << R"(TWK( "WebView.ClickInput" ; $WebViewerRef; 0; 2))" << "";
    }
    // Builds the scan, changes the tested field's type in place, then asks SnippetsFor for that
    // field, its form and the whole scan.
    void snippets()
    {
        QFETCH(QStringList, formNames);
        QFETCH(int, formAt);
        QFETCH(QStringList, fieldNames);
        QFETCH(int, fieldAt);
        QFETCH(QString, type);
        QFETCH(QString, setSnippet);
        QFETCH(QString, getSnippet);

        const auto forms = makeScan(formNames, fieldNames);
        // The int columns are cast to size_t to index the vectors; the rows keep them in range.
        const myForm& form = *forms[size_t(formAt)];
        myInput& field = *form.inputs[size_t(fieldAt)];
        // The field is reached through a shared_ptr, so its type can be changed even though the
        // form is held const.
        field.type = type;
        const FieldSnippets made = SnippetsFor(field, form, forms);
        QCOMPARE(made.set, setSnippet);
        QCOMPARE(made.get, getSnippet);
        // Besides matching exactly, each snippet must fit on one line.
        QVERIFY(!made.set.contains('\n') && !made.get.contains('\n'));
    }

    // FormReference needs only a form and a scan. Against a scan that holds no form named "query",
    // the earlier form falls back to its own index 0; against its own scan, its unique name is
    // quoted.
    void aFormMissingFromTheScanIsNamedByIndex()
    {
        // A form row left from an earlier scan: its name is borne by no form of the current one.
        const auto earlier = makeScan({"query"}, {"q"});
        const auto current = makeScan({"other"}, {"q"});
        QCOMPARE(FormReference(*earlier[0], current), QString("0"));
        QCOMPARE(FormReference(*earlier[0], earlier), QString("\"query\""));
    }
};

QTEST_GUILESS_MAIN(SnippetsTest)
#include "snippets_test.moc"
