#include "toolkit/Listbox.h"
// Placeholder until the list control lands.
#include "toolkit/MenuItem.h"
#include <QTreeWidget>
struct Listbox::Rows {};
Listbox::Listbox() : Control(new QTreeWidget), tree_(static_cast<QTreeWidget*>(Widget())), rows_(std::make_unique<Rows>()) {}
Listbox::~Listbox() = default;
qint64 Listbox::ColumnCount() const { return tree_->columnCount(); }
void Listbox::SetColumnCount(qint64 c) { tree_->setColumnCount(int(c)); }
void Listbox::SetInitialValue(const QString& h) { tree_->setHeaderLabels(h.split('\t')); }
QString Listbox::Heading(qint64 c) const { return tree_->headerItem()->text(int(c)); }
bool Listbox::HasHeading() const { return true; }
void Listbox::SetHasHeading(bool) {}
void Listbox::SetColumnWidths(const QString& e) { columnWidths_ = e; }
qint64 Listbox::ColumnWidth(qint64) const { return 0; }
bool Listbox::ColumnsResizable() const { return true; }
void Listbox::SetColumnsResizable(bool) {}
void Listbox::SetHierarchical(bool on) { hierarchical_ = on; }
void Listbox::AddRow(const QStringList&) {}
void Listbox::AddFolder(const QString&) {}
void Listbox::RemoveRow(qint64) {}
void Listbox::DeleteAllRows() {}
qint64 Listbox::ListCount() const { return 0; }
qint64 Listbox::ListIndex() const { return -1; }
void Listbox::SetListIndex(qint64) {}
bool Listbox::RowIsFolder(qint64) const { return false; }
QString Listbox::Cell(qint64, qint64) const { return {}; }
void Listbox::SetCell(qint64, qint64, const QString&) {}
std::any Listbox::CellTag(qint64, qint64) const { return {}; }
void Listbox::SetCellTag(qint64, qint64, std::any) {}
bool Listbox::Expanded(qint64) const { return false; }
void Listbox::SetExpanded(qint64, bool) {}
std::shared_ptr<MenuItem> Listbox::BuildContextualMenu(qint64, qint64) { return {}; }
bool Listbox::ChooseContextualMenuItem(MenuItem&) { return false; }
void Listbox::ApplyColumnWidths() {}
