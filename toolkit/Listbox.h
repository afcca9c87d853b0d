#pragma once
// A list of rows and columns; optionally hierarchical, with folder rows whose
// children are added by the ExpandRow handler while the folder expands.
// Rows are counted from 0 in display order (children follow their folder).

#include "toolkit/Control.h"
#include "toolkit/Event.h"

#include <QStringList>

#include <any>
#include <memory>

class MenuItem;
class QPoint;
class QTreeWidget;
class QTreeWidgetItem;
class ListboxWidget;

class Listbox : public Control {
public:
    Listbox();
    ~Listbox() override;

    qint64 ColumnCount() const;
    void SetColumnCount(qint64 count);
    // Headings as one text, separated by tab characters.
    void SetInitialValue(const QString& headings);
    QString Heading(qint64 column) const;
    bool HasHeading() const;
    void SetHasHeading(bool on);
    // Width expression, such as "40%,20%,40%", "10%,*", "100,*" or empty (equal shares).
    QString ColumnWidths() const { return columnWidths_; }
    void SetColumnWidths(const QString& expression);
    qint64 ColumnWidth(qint64 column) const;
    bool ColumnsResizable() const;
    void SetColumnsResizable(bool on);
    bool Hierarchical() const { return hierarchical_; }
    void SetHierarchical(bool on);

    // A new last row (beneath the expanding folder while ExpandRow runs) with
    // `cells` in its first columns.
    void AddRow(const QStringList& cells);
    void AddRow(const QString& text) { AddRow(QStringList{text}); }
    // A new folder row, like AddRow.
    void AddFolder(const QString& text);
    void RemoveRow(qint64 row);
    void DeleteAllRows();
    qint64 ListCount() const;
    // The row added last, -1 before any.
    qint64 LastIndex() const { return lastIndex_; }
    // The selected row, -1 when none.
    qint64 ListIndex() const;
    void SetListIndex(qint64 row);
    bool RowIsFolder(qint64 row) const;

    QString Cell(qint64 row, qint64 column) const;
    void SetCell(qint64 row, qint64 column, const QString& text);
    std::any CellTag(qint64 row, qint64 column) const;
    void SetCellTag(qint64 row, qint64 column, std::any tag);

    bool Expanded(qint64 row) const;
    // Expanding raises ExpandRow for the row before it returns; collapsing
    // removes the row's children.
    void SetExpanded(qint64 row, bool on);

    Event<void(Listbox&)> Change;
    Event<void(Listbox&, qint64)> ExpandRow;
    // Fills `base` with the context menu's items; the result is the handler's own.
    Event<bool(Listbox&, MenuItem&, qint64, qint64)> ConstructContextualMenu;
    Event<bool(Listbox&, MenuItem&)> ContextualMenuAction;

    // Builds the context menu for a point in the list and returns its base item
    // (what a right click shows); tests may choose from it with ChooseContextualMenuItem.
    std::shared_ptr<MenuItem> BuildContextualMenu(qint64 x, qint64 y);
    bool ChooseContextualMenuItem(MenuItem& item);

private:
    friend class ListboxWidget;
    class RowItem;
    struct Rows;
    void ApplyColumnWidths();
    RowItem* ItemAt(qint64 row) const;
    qint64 IndexOf(const RowItem* item) const;
    void CheckColumn(qint64 column) const;
    RowItem* SelectedRow() const;
    void AddItem(RowItem* item, const QStringList& cells);
    void Discard(RowItem* root, bool childrenOnly);
    void SyncSelection(bool force);
    void ItemExpanded(QTreeWidgetItem* item);
    void ItemCollapsed(QTreeWidgetItem* item);
    void ShowContextMenu(const QPoint& inList);

    QTreeWidget* tree_;
    std::unique_ptr<Rows> rows_;
    QString columnWidths_;
    bool hierarchical_ = false;
    qint64 lastIndex_ = -1;
};
