// The forms scan: every form and element of the page read one value at a
// time into new myForm / myInput objects, then the form tree rebuilt from
// them. Field rows are added when a form row expands, from the stored objects.

#include "window/MainWindow.h"

#include "inspect/ReadPage.h"
#include "inspect/ScanExpressions.h"
#include "toolkit/Text.h"

using namespace FormExpressions;

void MainWindow::Findforms()
{
    ReadPage(*web(), *List(), ScanShows::List, [this](const PageScan& scan) { ReadForms(scan); });
}

void MainWindow::ReadForms(const PageScan& scan)
{
    // The tree's tags keep the last scan's objects alive until it is rebuilt.
    forms.clear();
    // A scan cut short asks nothing more and keeps only what it really read:
    // a form with the fields read whole before, a field with all its values
    // and options.
    const auto JS = [this, &scan](const QString& expression) {
        return scan.CutShort() ? QString() : MainWindow::JS(expression);
    };
    const qint64 formCount = Val(JS(Expression(kCount)));
    for (qint64 i = 0; i < formCount && !scan.CutShort(); ++i) {
        auto form = std::make_shared<myForm>();
        form->index = i;
        form->name = JS(Expression(kName, {i}));
        form->action = JS(Expression(kAction, {i}));
        form->encoding = JS(Expression(kEncoding, {i}));
        form->method = JS(Expression(kMethod, {i}));
        form->target = JS(Expression(kTarget, {i}));
        if (scan.CutShort())
            break;
        forms.push_back(form);

        const qint64 elementCount = Val(JS(Expression(kElementCount, {i})));
        for (qint64 k = 0; k < elementCount && !scan.CutShort(); ++k) {
            auto input = std::make_shared<myInput>();
            input->index = k;
            input->name = JS(Expression(kElementName, {i, k}));
            input->type = JS(Expression(kElementType, {i, k}));
            input->checked = JS(Expression(kElementChecked, {i, k}));
            input->defaultChecked = JS(Expression(kElementDefaultChecked, {i, k}));
            input->defaultValue = JS(Expression(kElementDefaultValue, {i, k}));
            input->disabled = JS(Expression(kElementDisabled, {i, k}));
            input->readOnly = JS(Expression(kElementReadOnly, {i, k}));
            input->value = JS(Expression(kElementValue, {i, k}));
            const qint64 optionCount = Val(JS(Expression(kOptionCount, {i, k})));
            for (qint64 l = 0; l < optionCount && !scan.CutShort(); ++l) {
                input->Options.append(JS(Expression(kOptionText, {i, k, l})));
                input->OptionValues.append(JS(Expression(kOptionValue, {i, k, l})));
            }
            if (!scan.CutShort())
                form->inputs.push_back(input);
        }
    }

    Listbox* list = List();
    list->DeleteAllRows();
    for (const std::shared_ptr<myForm>& form : forms) {
        list->AddFolder(form->name);
        const qint64 row = list->LastIndex();
        list->SetCellTag(row, 0, form);
        list->SetCellTag(row, 1, form);
        list->SetCell(row, 1, Str(form->index));
        // Raises ExpandRow, which adds the field rows beneath it.
        list->SetExpanded(row, true);
    }
}

void MainWindow::List_ExpandRow(Listbox&, qint64 row)
{
    Listbox* list = List();
    const std::shared_ptr<myForm> form = AsForm(list->CellTag(row, 0));
    if (!form)
        throw NilObjectException(QStringLiteral("The expanded row holds no form."));
    for (const std::shared_ptr<myInput>& input : form->inputs) {
        list->AddRow(input->name);
        const qint64 added = list->LastIndex();
        list->SetCell(added, 1, Str(input->index));
        list->SetCell(added, 2, input->type);
        list->SetCellTag(added, 0, input);
        list->SetCellTag(added, 1, form);
    }
}
