#pragma once
#include "toolkit/Control.h"
#include "toolkit/Event.h"

class QComboBox;

// A drop-down list of text rows. Change is raised whenever the chosen row
// changes, from code or by the user, and when the user chooses the row that
// was already chosen. The wheel chooses only while the popup has the focus.
class PopupMenu : public Control {
public:
    PopupMenu();

    void AddRow(const QString& text);
    void InsertRow(qint64 row, const QString& text);
    void RemoveRow(qint64 row);
    void DeleteAllRows();
    QString List(qint64 row) const;
    qint64 ListCount() const;
    // The chosen row, -1 when none.
    qint64 ListIndex() const;
    void SetListIndex(qint64 row);
    // Rows given as one text, separated by line endings.
    void SetInitialValue(const QString& rows);

    Event<void(PopupMenu&)> Change;

private:
    QComboBox* combo_;
};
