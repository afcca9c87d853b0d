// The field inspector: what selecting a form row or a field row of the form
// tree lists in `info`, and what it writes into the snippet fields. The rows
// are built here as a forms scan builds them: a form row holds its form in
// the tags of columns 0 and 1, a field row its field in column 0 and its form
// in column 1.

#include "support/ProgramTest.h"
#include "support/TestSupport.h"
#include "toolkit/Text.h"
#include "window/MainWindow.h"

namespace {
using Details = QList<QPair<QString, QString>>;

// Reads every row of the info list as a pair of its first two cells, so a test can compare the
// whole listing at once.
Details details(Listbox* info)
{
    Details rows;
    for (qint64 row = 0; row < info->ListCount(); ++row)
        rows.append({info->Cell(row, 0), info->Cell(row, 1)});
    return rows;
}

// The action holds & and < so the listing can be seen to show it unchanged, and index 3 is what
// the snippets name the form by.
std::shared_ptr<myForm> makeForm()
{
    auto form = std::make_shared<myForm>();
    form->index = 3;
    form->name = "order";
    form->action = "http://example.invalid/send?a=1&b=<2>";
    form->encoding = "application/x-www-form-urlencoded";
    form->method = "post";
    form->target = ""; // an empty value leaves its cell empty
    return form;
}

// Appends a field to the form; its index is its position among the form's inputs, so the first
// field added is 0 and the second 1. The flags are strings, as the listing shows them.
std::shared_ptr<myInput> addField(myForm& form, const QString& name, const QString& type)
{
    auto field = std::make_shared<myInput>();
    field->index = static_cast<qint64>(form.inputs.size());
    field->name = name;
    field->type = type;
    field->checked = "false";
    field->defaultChecked = "false";
    field->disabled = "false";
    field->readOnly = "true";
    form.inputs.push_back(field);
    return field;
}

// Adds a folder row as the scan does: the form sits in the tags of columns 0 and 1, and its index
// in cell 1. Returns the new row.
qint64 addFormRow(Listbox& list, const std::shared_ptr<myForm>& form)
{
    list.AddFolder(form->name);
    const qint64 row = list.LastIndex();
    list.SetCellTag(row, 0, form);
    list.SetCellTag(row, 1, form);
    list.SetCell(row, 1, Str(form->index));
    return row;
}

// Adds a plain row for a field: name, index and type in cells 0 to 2, the field in column 0's tag
// and its form in column 1's.
qint64 addFieldRow(Listbox& list, const std::shared_ptr<myInput>& field, const std::shared_ptr<myForm>& form)
{
    list.AddRow(field->name);
    const qint64 row = list.LastIndex();
    list.SetCell(row, 1, Str(field->index));
    list.SetCell(row, 2, field->type);
    list.SetCellTag(row, 0, field);
    list.SetCellTag(row, 1, form);
    return row;
}
} // namespace

class FieldInspectorTest : public ProgramTest {
    Q_OBJECT
private:
    Listbox* list_ = nullptr;

private slots:
    // Each test starts a fresh program and turns to tab 1, whose list is the form tree.
    void init()
    {
        StartProgram();
        w_->Tabs()->SetValue(1);
        list_ = w_->List();
    }
    void aFormRowListsTheFormAndEmptiesTheSnippets()
    {
        const auto form = makeForm();
        const auto field = addField(*form, "q", "text");
        const qint64 formRow = addFormRow(*list_, form);
        const qint64 fieldRow = addFieldRow(*list_, field, form);
        // A field row is selected first, so the snippets are filled and their emptying below can
        // be seen.
        list_->SetListIndex(fieldRow);
        QVERIFY(!w_->codeSet()->Text().isEmpty());
        QVERIFY(!w_->codeGet()->Text().isEmpty());

        list_->SetListIndex(formRow);
        // The form's properties come sorted by name; the empty target still has its row.
        const Details expected = {
            {"Action", "http://example.invalid/send?a=1&b=<2>"},
            {"Encoding", "application/x-www-form-urlencoded"},
            {"Index", "3"},
            {"Method", "post"},
            {"Name", "order"},
            {"Target", ""},
        };
        QCOMPARE(details(w_->info()), expected);
        QCOMPARE(w_->codeSet()->Text(), QString());
        QCOMPARE(w_->codeGet()->Text(), QString());
    }

    void aSelectListsItsProperties_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<Details>("optionRows");
        // An option row reads value = text; the third option's empty text leaves nothing after the
        // equals sign.
        QTest::newRow("three options") << QStringList{"Small", "Medium <b>", ""} << QStringList{"s", "m", "none"}
                                       << Details{{"Option 0", "s = Small"}, {"Option 1", "m = Medium <b>"},
                                                  {"Option 2", "none = "}};
        // A select with no options lists only its nine properties.
        QTest::newRow("no option") << QStringList{} << QStringList{} << Details{};
    }
    void aSelectListsItsProperties()
    {
        QFETCH(QStringList, texts);
        QFETCH(QStringList, values);
        QFETCH(Details, optionRows);
        const auto form = makeForm();
        addField(*form, "q", "text");
        const auto select = addField(*form, "size", "select-one");
        select->value = "m";
        select->defaultValue = "";
        select->Options = texts;
        select->OptionValues = values;
        addFormRow(*list_, form);
        for (const auto& field : form->inputs)
            addFieldRow(*list_, field, form);

        // Row 0 is the form, row 1 the text field, row 2 the select.
        list_->SetListIndex(2);
        // Index is 1 because the select was the form's second field.
        const Details expected = Details{
            {"Index", "1"},
            {"Name", "size"},
            {"Value", "m"},
            {"Checked", "false"},
            {"DefaultChecked", "false"},
            {"DefaultValue", ""},
            {"Disabled", "false"},
            {"ReadOnly", "true"},
            {"Type", "select-one"},
        } + optionRows;
        QCOMPARE(details(w_->info()), expected);
        // The form's tag on the row names the form; the scan's list says
        // whether its name is unique. No scan ran: the list is empty, and
        // the form goes by its index.
        QCOMPARE(w_->codeSet()->Text(), QString(R"(TWK( "WebView.SetFormSelectValue" ; $WebViewerRef; 3; "size"; $Value ))"));
        QCOMPARE(w_->codeGet()->Text(), QString(R"(TWK( "WebView.GetFormSelectValue" ; $WebViewerRef; 3; "size" ))"));
    }

    void aFieldOfAnotherTypeEmptiesBothSnippets()
    {
        const auto form = makeForm();
        const auto text = addField(*form, "q", "text");
        const auto button = addField(*form, "go", "button");
        addFieldRow(*list_, text, form);
        addFieldRow(*list_, button, form);
        // Selecting the text row first fills the snippets, so that the button row's emptying them
        // shows.
        list_->SetListIndex(0);
        QVERIFY(!w_->codeSet()->Text().isEmpty());
        list_->SetListIndex(1);
        // A button still lists its nine properties; only its snippets are empty.
        QCOMPARE(details(w_->info()).size(), 9);
        QCOMPARE(w_->codeSet()->Text(), QString());
        QCOMPARE(w_->codeGet()->Text(), QString());
    }

    void clearingTheSelectionKeepsTheSnippets()
    {
        const auto form = makeForm();
        const auto field = addField(*form, "q", "checkbox");
        addFormRow(*list_, form);
        addFieldRow(*list_, field, form);
        list_->SetListIndex(1);
        const QString set = w_->codeSet()->Text();
        const QString get = w_->codeGet()->Text();
        // A checkbox's set snippet ends with the literal 1, where a text field's ends with $Value.
        QVERIFY(set.endsWith("; 1 )"));
        // Index -1 clears the selection: the listing goes, and the snippets stay.
        list_->SetListIndex(-1);
        QCOMPARE(w_->info()->ListCount(), qint64(0));
        QCOMPARE(w_->codeSet()->Text(), set);
        QCOMPARE(w_->codeGet()->Text(), get);
        // Emptying the tree loses the selection the same way.
        list_->SetListIndex(1);
        list_->DeleteAllRows();
        QCOMPARE(w_->info()->ListCount(), qint64(0));
        QCOMPARE(w_->codeSet()->Text(), set);
    }

    void aRowWithoutAFormOrFieldOnlyEmptiesTheDetails()
    {
        const auto form = makeForm();
        const auto field = addField(*form, "q", "text");
        addFieldRow(*list_, field, form);
        // A row with no tags at all, holding neither a form nor a field.
        list_->AddRow(QStringList{"stray"});
        // Selecting the field row first leaves snippets to compare against.
        list_->SetListIndex(0);
        const QString set = w_->codeSet()->Text();
        list_->SetListIndex(1);
        QCOMPARE(w_->info()->ListCount(), qint64(0));
        QCOMPARE(w_->codeSet()->Text(), set);
    }

    // Rows or objects that break the scan's contract are reported, never read past.
    void aBrokenRowIsReportedNotFollowed_data()
    {
        // formTag says whether the hand-built select row gets its form in column 1.
        QTest::addColumn<bool>("formTag");
        QTest::addColumn<QString>("exception");
        QTest::newRow("field row without its form") << false << "NilObjectException";
        // The select has two texts but one value, so reading the second option's value runs past
        // the list.
        QTest::newRow("fewer option values than texts") << true << "OutOfBoundsException";
    }
    void aBrokenRowIsReportedNotFollowed()
    {
        QFETCH(bool, formTag);
        QFETCH(QString, exception);
        const auto form = makeForm();
        // A well-formed text field, whose row sets the snippets that the broken row must leave
        // alone.
        const auto sound = addField(*form, "q", "text");
        const auto field = addField(*form, "size", "select-one");
        field->Options = QStringList{"Small", "Large"};
        field->OptionValues = QStringList{"s"};
        addFieldRow(*list_, sound, form);
        // The select's row is built by hand and has no index or type cells.
        list_->AddRow(field->name);
        list_->SetCellTag(1, 0, field);
        if (formTag)
            list_->SetCellTag(1, 1, form);
        list_->SetListIndex(0);
        const QString set = R"(TWK( "WebView.SetFormInputValue" ; $WebViewerRef; 3; "q"; $Value ))";
        QCOMPARE(w_->codeSet()->Text(), set);
        // The message shown while the broken row is read must name the exception it raised.
        const QString shown = MessageShownBy([this] { list_->SetListIndex(1); });
        QVERIFY2(shown.contains(exception), qPrintable(shown));
        // The broken field wrote no snippet: the sound one's stays.
        QCOMPARE(w_->codeSet()->Text(), set);
        QCOMPARE(w_->codeGet()->Text(), QString(R"(TWK( "WebView.GetFormInputValue" ; $WebViewerRef; 3; "q" ))"));
    }
};

QB_TEST_MAIN(FieldInspectorTest)
#include "field_inspector_test.moc"
