// The link list's context menu: one item, "Copy", that puts the selected
// row's link on the clipboard.

#include "window/MainWindow.h"

#include "toolkit/Services.h"

namespace {
constexpr QLatin1String kCopy("Copy");
} // namespace

bool MainWindow::LinkList_ConstructContextualMenu(Listbox& list, MenuItem& base, qint64, qint64)
{
    if (list.ListIndex() < 0)
        return false;
    auto copy = std::make_shared<MenuItem>();
    copy->SetText(kCopy);
    copy->SetTag(kCopy);
    copy->SetEnabled(true);
    base.Append(std::move(copy));
    return false;
}

bool MainWindow::LinkList_ContextualMenuAction(Listbox& list, MenuItem& item)
{
    if (item.Tag().toString() != kCopy)
        return false;
    // The row selected now, which may differ from the one the menu was built for.
    const qint64 row = list.ListIndex();
    if (row < 0)
        return true;
    Clipboard clipboard;
    clipboard.SetText(list.Cell(row, 1));
    clipboard.Close();
    return true;
}
