#include "toolkit/Listbox.h"

#include "toolkit/Exceptions.h"
#include "toolkit/MenuItem.h"

#include <QContextMenuEvent>
#include <QHash>
#include <QHeaderView>
#include <QMouseEvent>
#include <QMenu>
#include <QPointer>
#include <QResizeEvent>
#include <QTreeWidget>

#include <algorithm>
#include <limits>
#include <vector>

// One row of the list. Besides its texts it carries its display index (kept
// up to date lazily, see Rows::numbered), the number of rows below it, and
// its cells' tags, which go when the row goes.
class Listbox::RowItem : public QTreeWidgetItem {
public:
    explicit RowItem(bool isFolder)
        : QTreeWidgetItem(QTreeWidgetItem::UserType)
        , folder(isFolder)
    {
        // Set before the row joins the tree, so that no change is signalled.
        Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
        if (folder)
            setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator); // an expander before any child exists
        else
            flags |= Qt::ItemNeverHasChildren;
        setFlags(flags);
    }

    // Every item in the tree is a RowItem: the list creates no other kind.
    RowItem* ParentRow() const { return static_cast<RowItem*>(parent()); }

    const bool folder;
    qint64 index = -1;
    qint64 descendants = 0;
    std::vector<std::any> tags;
};

struct Listbox::Rows {
    // All rows in display order. A folder's rows follow it directly; since
    // collapsing removes them, every row here is one the user can see.
    std::vector<RowItem*> order;
    // order[0 .. numbered) know their true index; rows after may not, and are
    // renumbered on demand. Appending keeps this equal to order.size(), so a
    // flat list never renumbers.
    size_t numbered = 0;
    // Folders whose ExpandRow is running, innermost last; null once removed
    // meanwhile (the rows added then go to the end of the list).
    std::vector<RowItem*> expanding;
    // The selected row that Change last reported.
    RowItem* selected = nullptr;
    // Non-zero while the list changes its own structure: Qt's signals about
    // it are then settled by the list itself afterwards.
    int quiet = 0;
    bool resizable = true;
};

namespace {
class Quiet {
public:
    explicit Quiet(int& counter) : counter_(counter) { ++counter_; }
    ~Quiet() { --counter_; }
    Quiet(const Quiet&) = delete;
    Quiet& operator=(const Quiet&) = delete;

private:
    int& counter_;
};

// Mirrors a context menu's items into `menu`. Captions are plain text: texts
// from a page may hold '&' or tabs, which Qt would read as a mnemonic or a
// shortcut column.
void fillMenu(QMenu& menu, const MenuItem& parent, QHash<QAction*, std::shared_ptr<MenuItem>>& chosen)
{
    for (qsizetype i = 0; i < parent.Count(); ++i) {
        const std::shared_ptr<MenuItem> item = parent.Item(i);
        if (!item->Visible())
            continue;
        if (item->IsSeparator()) {
            menu.addSeparator();
            continue;
        }
        QString caption = item->Text();
        caption.replace(QLatin1Char('&'), QLatin1String("&&"));
        caption.replace(QLatin1Char('\t'), QLatin1Char(' '));
        QAction* action = nullptr;
        if (item->Count() > 0) {
            QMenu* sub = menu.addMenu(caption);
            fillMenu(*sub, *item, chosen);
            action = sub->menuAction();
        } else {
            action = menu.addAction(caption);
            chosen.insert(action, item);
        }
        action->setEnabled(item->Enabled());
    }
}
} // namespace

class ListboxWidget : public QTreeWidget {
public:
    explicit ListboxWidget(Listbox& owner) : owner_(&owner) {}
    // The Listbox goes before its widget does.
    void Detach() { owner_ = nullptr; }

protected:
    // A scroll area receives its viewport's resizes here: the widths follow
    // the space the columns really have, also when the scroll bar comes or goes.
    void resizeEvent(QResizeEvent* event) override
    {
        QTreeWidget::resizeEvent(event);
        if (owner_)
            owner_->ApplyColumnWidths();
    }

    // Qt toggles a folder on a double click only when it has children; ours
    // get theirs from expanding, so an empty folder must open as well.
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        auto* folder = dynamic_cast<Listbox::RowItem*>(itemAt(event->position().toPoint()));
        const bool empty = folder && folder->folder && folder->childCount() == 0;
        const bool wasExpanded = folder && folder->isExpanded();
        const QPointer<ListboxWidget> alive(this);
        QTreeWidget::mouseDoubleClickEvent(event);
        if (!alive || !owner_ || !empty || !itemsExpandable() || !expandsOnDoubleClick())
            return;
        // Someone listening to the double click may have changed the list meanwhile.
        if (itemAt(event->position().toPoint()) != folder || folder->isExpanded() != wasExpanded)
            return;
        wasExpanded ? collapseItem(folder) : expandItem(folder);
    }

    void contextMenuEvent(QContextMenuEvent* event) override
    {
        if (!owner_)
            return QTreeWidget::contextMenuEvent(event);
        QPoint inList;
        if (event->reason() == QContextMenuEvent::Keyboard) {
            // The menu key acts on the current row, wherever the pointer is.
            if (QTreeWidgetItem* current = currentItem())
                inList = viewport()->mapTo(this, visualItemRect(current).center());
        } else {
            inList = viewport()->mapTo(this, event->pos());
        }
        event->accept();
        owner_->ShowContextMenu(inList);
    }

private:
    Listbox* owner_;
};

Listbox::Listbox()
    : Control(new ListboxWidget(*this))
    , tree_(static_cast<QTreeWidget*>(Widget()))
    , rows_(std::make_unique<Rows>())
{
    tree_->setColumnCount(1);
    tree_->headerItem()->setText(0, QString());
    tree_->setRootIsDecorated(false);
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    tree_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree_->setAllColumnsShowFocus(true);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree_->setDragEnabled(false);
    tree_->setAcceptDrops(false);
    tree_->setDragDropMode(QAbstractItemView::NoDragDrop);
    tree_->setSortingEnabled(false);
    tree_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tree_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Rows hold one line of plain text each; equal heights spare the view
    // from measuring every row of a long list.
    tree_->setUniformRowHeights(true);
    tree_->setContextMenuPolicy(Qt::DefaultContextMenu);
    QHeaderView* header = tree_->header();
    // The width expression decides every column, the last one included.
    header->setStretchLastSection(false);
    header->setSectionsMovable(false);
    header->setSectionResizeMode(QHeaderView::Interactive);

    QObject::connect(tree_, &QTreeWidget::itemExpanded, tree_, [this](QTreeWidgetItem* item) { ItemExpanded(item); });
    QObject::connect(tree_, &QTreeWidget::itemCollapsed, tree_, [this](QTreeWidgetItem* item) { ItemCollapsed(item); });
    QObject::connect(tree_, &QTreeWidget::itemSelectionChanged, tree_, [this] {
        if (!rows_->quiet)
            SyncSelection(false);
    });
}

Listbox::~Listbox()
{
    // The base deletes the widget after this object is gone: nothing the
    // widget does on its way out may reach back here.
    if (auto* widget = static_cast<ListboxWidget*>(Widget())) {
        widget->Detach();
        widget->blockSignals(true);
    }
}

qint64 Listbox::ColumnCount() const
{
    return tree_->columnCount();
}

void Listbox::SetColumnCount(qint64 count)
{
    if (count < 0 || count > std::numeric_limits<int>::max())
        throw OutOfBoundsException();
    const int before = tree_->columnCount();
    tree_->setColumnCount(static_cast<int>(count));
    // Qt numbers new columns' headings; ours start without one.
    for (int c = before; c < tree_->columnCount(); ++c)
        tree_->headerItem()->setText(c, QString());
    ApplyColumnWidths();
}

void Listbox::SetInitialValue(const QString& headings)
{
    // More headings than columns add columns, as Qt does; columns beyond the
    // headings given get none.
    const QStringList labels = headings.split(QLatin1Char('\t'));
    if (labels.size() > tree_->columnCount())
        SetColumnCount(labels.size());
    for (int c = 0; c < tree_->columnCount(); ++c)
        tree_->headerItem()->setText(c, c < labels.size() ? labels[c] : QString());
}

QString Listbox::Heading(qint64 column) const
{
    CheckColumn(column);
    return tree_->headerItem()->text(static_cast<int>(column));
}

bool Listbox::HasHeading() const
{
    return !tree_->isHeaderHidden();
}

void Listbox::SetHasHeading(bool on)
{
    tree_->setHeaderHidden(!on);
}

void Listbox::SetColumnWidths(const QString& expression)
{
    columnWidths_ = expression;
    ApplyColumnWidths();
}

qint64 Listbox::ColumnWidth(qint64 column) const
{
    CheckColumn(column);
    return tree_->header()->sectionSize(static_cast<int>(column));
}

bool Listbox::ColumnsResizable() const
{
    return rows_->resizable;
}

void Listbox::SetColumnsResizable(bool on)
{
    rows_->resizable = on;
    tree_->header()->setSectionResizeMode(on ? QHeaderView::Interactive : QHeaderView::Fixed);
}

void Listbox::SetHierarchical(bool on)
{
    hierarchical_ = on;
    tree_->setRootIsDecorated(on);
}

// Entries: "n%" of the viewport's width, "n" pixels, or "*" for an equal share
// of what the others leave. Missing, empty or unreadable entries count as "*".
void Listbox::ApplyColumnWidths()
{
    const int columns = tree_->columnCount();
    if (columns <= 0)
        return;
    const int available = tree_->viewport()->width();
    const QStringList entries = columnWidths_.trimmed().isEmpty() ? QStringList() : columnWidths_.split(QLatin1Char(','));
    std::vector<int> widths(static_cast<size_t>(columns), -1); // -1: a share
    int fixed = 0;
    int shares = 0;
    // Percentages are rounded as a running total, so that "40%,20%,40%"
    // fills the viewport to the pixel instead of overflowing it by rounding.
    double percentSoFar = 0;
    for (int c = 0; c < columns; ++c) {
        const QString entry = c < entries.size() ? entries[c].trimmed() : QString();
        bool ok = false;
        int value = 0;
        if (entry.endsWith(QLatin1Char('%'))) {
            const double percent = std::clamp(entry.chopped(1).trimmed().toDouble(&ok), 0.0, 1000.0);
            const auto at = [available](double p) { return qRound(p * available / 100.0); };
            value = at(percentSoFar + percent) - at(percentSoFar);
            percentSoFar += percent;
        } else if (!entry.isEmpty() && entry != QLatin1String("*")) {
            value = qRound(std::clamp(entry.toDouble(&ok), 0.0, 100000.0));
        }
        int& width = widths[static_cast<size_t>(c)];
        if (ok) {
            width = value;
            fixed += width;
        } else {
            ++shares;
        }
    }
    const int left = std::max(0, available - fixed);
    int share = 0;
    for (int c = 0; c < columns; ++c) {
        int& width = widths[static_cast<size_t>(c)];
        if (width < 0) {
            // The odd pixels go to the first shares, so the columns fill the width exactly.
            width = left / shares + (share < left % shares ? 1 : 0);
            ++share;
        }
        tree_->header()->resizeSection(c, width);
    }
}

void Listbox::CheckColumn(qint64 column) const
{
    if (column < 0 || column >= tree_->columnCount())
        throw OutOfBoundsException(QStringLiteral("There is no column %1.").arg(column));
}

Listbox::RowItem* Listbox::ItemAt(qint64 row) const
{
    if (row < 0 || row >= static_cast<qint64>(rows_->order.size()))
        throw OutOfBoundsException(QStringLiteral("There is no row %1.").arg(row));
    return rows_->order[static_cast<size_t>(row)];
}

qint64 Listbox::IndexOf(const RowItem* item) const
{
    std::vector<RowItem*>& order = rows_->order;
    // A row found at its recorded place is there: each row occurs once.
    if (item->index >= 0 && static_cast<size_t>(item->index) < order.size()
        && order[static_cast<size_t>(item->index)] == item)
        return item->index;
    for (size_t i = rows_->numbered; i < order.size(); ++i)
        order[i]->index = static_cast<qint64>(i);
    rows_->numbered = order.size();
    return item->index;
}

Listbox::RowItem* Listbox::SelectedRow() const
{
    const QList<QTreeWidgetItem*> selected = tree_->selectedItems();
    return selected.isEmpty() ? nullptr : static_cast<RowItem*>(selected.first());
}

void Listbox::AddRow(const QStringList& cells)
{
    AddItem(new RowItem(false), cells);
}

void Listbox::AddFolder(const QString& text)
{
    AddItem(new RowItem(true), QStringList{text});
}

void Listbox::AddItem(RowItem* item, const QStringList& cells)
{
    const qsizetype shown = std::min<qsizetype>(cells.size(), tree_->columnCount());
    for (qsizetype c = 0; c < shown; ++c)
        item->setText(static_cast<int>(c), cells[c]);

    Rows& rows = *rows_;
    RowItem* folder = rows.expanding.empty() ? nullptr : rows.expanding.back();
    // Beneath the expanding folder: after the rows it already has.
    const size_t at = folder ? static_cast<size_t>(IndexOf(folder) + 1 + folder->descendants) : rows.order.size();
    item->index = static_cast<qint64>(at);
    if (at == rows.order.size()) {
        if (rows.numbered == rows.order.size())
            ++rows.numbered;
        rows.order.push_back(item);
    } else {
        rows.order.insert(rows.order.begin() + static_cast<std::ptrdiff_t>(at), item);
        rows.numbered = std::min(rows.numbered, at + 1);
    }
    lastIndex_ = static_cast<qint64>(at);

    Quiet quiet(rows.quiet);
    if (folder) {
        for (RowItem* above = folder; above; above = above->ParentRow())
            ++above->descendants;
        folder->addChild(item);
    } else {
        tree_->addTopLevelItem(item);
    }
}

void Listbox::RemoveRow(qint64 row)
{
    Discard(ItemAt(row), false);
}

// Removes `root` with the rows below it, or only the rows below it.
void Listbox::Discard(RowItem* root, bool childrenOnly)
{
    Rows& rows = *rows_;
    const qint64 at = IndexOf(root);
    const qint64 first = childrenOnly ? at + 1 : at;
    const qint64 count = root->descendants + (childrenOnly ? 0 : 1);
    if (count == 0)
        return;
    const qint64 end = first + count;
    const auto removed = [&](const RowItem* row) {
        if (!row)
            return false;
        const qint64 i = IndexOf(row);
        return i >= first && i < end;
    };

    const bool lostSelection = removed(rows.selected);
    if (lostSelection)
        rows.selected = nullptr;
    for (RowItem*& folder : rows.expanding)
        if (removed(folder))
            folder = nullptr;
    if (lastIndex_ >= end)
        lastIndex_ -= count;
    else if (lastIndex_ >= first)
        lastIndex_ = -1; // the row added last is gone
    for (RowItem* above = childrenOnly ? root : root->ParentRow(); above; above = above->ParentRow())
        above->descendants -= count;
    rows.order.erase(rows.order.begin() + static_cast<std::ptrdiff_t>(first),
                     rows.order.begin() + static_cast<std::ptrdiff_t>(end));
    rows.numbered = std::min(rows.numbered, static_cast<size_t>(first));

    {
        Quiet quiet(rows.quiet);
        if (childrenOnly)
            qDeleteAll(root->takeChildren());
        else
            delete root;
    }
    SyncSelection(lostSelection);
}

// Clearing a list that had a selected row raises Change once, after the rows
// are gone (ListIndex is then -1): the selection did change, and a handler
// that shows details of the selected row must get to clear them. The rows
// added next start at the top.
void Listbox::DeleteAllRows()
{
    Rows& rows = *rows_;
    const bool lostSelection = rows.selected != nullptr;
    rows.selected = nullptr;
    std::fill(rows.expanding.begin(), rows.expanding.end(), nullptr);
    rows.order.clear();
    rows.numbered = 0;
    lastIndex_ = -1;
    {
        Quiet quiet(rows.quiet);
        tree_->clear();
    }
    // The view lays itself out later, when the new rows are there, and would
    // show them from the old scroll position.
    tree_->scrollToTop();
    SyncSelection(lostSelection);
}

qint64 Listbox::ListCount() const
{
    return static_cast<qint64>(rows_->order.size());
}

qint64 Listbox::ListIndex() const
{
    const RowItem* row = SelectedRow();
    return row ? IndexOf(row) : -1;
}

void Listbox::SetListIndex(qint64 row)
{
    if (row == -1) {
        tree_->selectionModel()->clear();
        return;
    }
    tree_->setCurrentItem(ItemAt(row));
}

bool Listbox::RowIsFolder(qint64 row) const
{
    return ItemAt(row)->folder;
}

QString Listbox::Cell(qint64 row, qint64 column) const
{
    const RowItem* item = ItemAt(row);
    CheckColumn(column);
    return item->text(static_cast<int>(column));
}

void Listbox::SetCell(qint64 row, qint64 column, const QString& text)
{
    RowItem* item = ItemAt(row);
    CheckColumn(column);
    item->setText(static_cast<int>(column), text);
}

std::any Listbox::CellTag(qint64 row, qint64 column) const
{
    const RowItem* item = ItemAt(row);
    CheckColumn(column);
    const auto c = static_cast<size_t>(column);
    return c < item->tags.size() ? item->tags[c] : std::any();
}

void Listbox::SetCellTag(qint64 row, qint64 column, std::any tag)
{
    RowItem* item = ItemAt(row);
    CheckColumn(column);
    const auto c = static_cast<size_t>(column);
    if (c >= item->tags.size())
        item->tags.resize(c + 1);
    item->tags[c] = std::move(tag);
}

bool Listbox::Expanded(qint64 row) const
{
    return ItemAt(row)->isExpanded();
}

// Both directions go through Qt's own expand and collapse, so code and user
// take the same path (ItemExpanded / ItemCollapsed), and the view's state
// is set before ExpandRow runs. Qt signals both at once, also while hidden.
void Listbox::SetExpanded(qint64 row, bool on)
{
    RowItem* item = ItemAt(row);
    if (!item->folder || item->isExpanded() == on)
        return;
    if (on)
        tree_->expandItem(item);
    else
        tree_->collapseItem(item);
}

void Listbox::ItemExpanded(QTreeWidgetItem* item)
{
    auto* folder = static_cast<RowItem*>(item);
    if (rows_->quiet || !folder->folder)
        return;
    rows_->expanding.push_back(folder);
    ExpandRow.Raise(*this, IndexOf(folder));
    rows_->expanding.pop_back();
}

// The handler adds the full set of rows on each expansion, so a collapsed
// folder keeps none.
void Listbox::ItemCollapsed(QTreeWidgetItem* item)
{
    if (rows_->quiet)
        return;
    Discard(static_cast<RowItem*>(item), true);
}

// Raises Change when the selected row is another one than last reported, or
// when `force`d because the reported row was removed.
void Listbox::SyncSelection(bool force)
{
    RowItem* now = SelectedRow();
    if (now == rows_->selected && !force)
        return;
    rows_->selected = now;
    Change.Raise(*this);
}

// (x, y) are in the list's own coordinates, as the handler receives them.
std::shared_ptr<MenuItem> Listbox::BuildContextualMenu(qint64 x, qint64 y)
{
    // The menu is about the row under the pointer, so that row becomes the
    // selected one first, as a left click would make it: the handler reads
    // ListIndex. A click below the last row keeps the selection.
    QWidget* viewport = tree_->viewport();
    const QPoint inViewport = viewport->mapFrom(tree_, QPoint(static_cast<int>(x), static_cast<int>(y)));
    if (viewport->rect().contains(inViewport)) {
        auto* row = static_cast<RowItem*>(tree_->itemAt(inViewport));
        if (row && row != SelectedRow())
            tree_->setCurrentItem(row);
    }
    auto base = std::make_shared<MenuItem>();
    ConstructContextualMenu.Raise(*this, *base, x, y);
    return base;
}

bool Listbox::ChooseContextualMenuItem(MenuItem& item)
{
    return ContextualMenuAction.Raise(*this, item);
}

void Listbox::ShowContextMenu(const QPoint& inList)
{
    const std::shared_ptr<MenuItem> base = BuildContextualMenu(inList.x(), inList.y());
    if (base->Count() == 0)
        return;
    // No parent: the menu must not be deleted under its own exec() should the
    // list go while it is open.
    QMenu menu;
    QHash<QAction*, std::shared_ptr<MenuItem>> chosen;
    fillMenu(menu, *base, chosen);
    const QPointer<QTreeWidget> alive(tree_);
    QAction* picked = menu.exec(tree_->mapToGlobal(inList));
    if (!alive || !picked)
        return;
    if (const std::shared_ptr<MenuItem> item = chosen.value(picked))
        ChooseContextualMenuItem(*item);
}
