// The field inspector: the properties of the selected form or field, as the
// last forms scan stored them, and a field's set and get snippets.

#include "window/MainWindow.h"

#include "inspect/Snippets.h"
#include "toolkit/Text.h"

namespace {
void addDetail(Listbox& info, const QString& label, const QString& value)
{
    info.AddRow(QStringList{label, value});
}

void listForm(Listbox& info, const myForm& form)
{
    addDetail(info, QStringLiteral("Action"), form.action);
    addDetail(info, QStringLiteral("Encoding"), form.encoding);
    addDetail(info, QStringLiteral("Index"), Str(form.index));
    addDetail(info, QStringLiteral("Method"), form.method);
    addDetail(info, QStringLiteral("Name"), form.name);
    addDetail(info, QStringLiteral("Target"), form.target);
}

void listField(Listbox& info, const myInput& field)
{
    addDetail(info, QStringLiteral("Index"), Str(field.index));
    addDetail(info, QStringLiteral("Name"), field.name);
    addDetail(info, QStringLiteral("Value"), field.value);
    addDetail(info, QStringLiteral("Checked"), field.checked);
    addDetail(info, QStringLiteral("DefaultChecked"), field.defaultChecked);
    addDetail(info, QStringLiteral("DefaultValue"), field.defaultValue);
    addDetail(info, QStringLiteral("Disabled"), field.disabled);
    addDetail(info, QStringLiteral("ReadOnly"), field.readOnly);
    addDetail(info, QStringLiteral("Type"), field.type);
    for (qsizetype p = 0; p < field.Options.size(); ++p) {
        // The scan fills both lists pairwise; a short one is a broken object, not a crash.
        if (p >= field.OptionValues.size())
            throw OutOfBoundsException();
        addDetail(info, QStringLiteral("Option ") + Str(p), field.OptionValues[p] + QStringLiteral(" = ") + field.Options[p]);
    }
}
} // namespace

void MainWindow::List_Change(Listbox& list)
{
    Listbox* details = info();
    details->DeleteAllRows();
    const qint64 row = list.ListIndex();
    if (row < 0)
        return; // the snippets stay as they were

    const std::any tag = list.CellTag(row, 0);
    if (const std::shared_ptr<myInput> field = AsInput(tag)) {
        const std::shared_ptr<myForm> form = AsForm(list.CellTag(row, 1));
        if (!form)
            throw NilObjectException(QStringLiteral("The field's row holds no form."));
        listField(*details, *field);
        const FieldSnippets snippets = SnippetsFor(*field, *form, forms);
        codeSet()->SetText(snippets.set);
        codeGet()->SetText(snippets.get);
    } else if (const std::shared_ptr<myForm> form = AsForm(tag)) {
        listForm(*details, *form);
        codeGet()->SetText(QString());
        codeSet()->SetText(QString());
    }
}
