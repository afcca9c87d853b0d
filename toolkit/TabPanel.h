#pragma once
// A tab panel whose pages carry controls placed in window coordinates: a
// control attached to it shows only while its page is selected.

#include "toolkit/Control.h"
#include "toolkit/Event.h"

#include <QStringList>

#include <vector>

class QTabWidget;

class TabPanel : public Control {
public:
    TabPanel();

    // The page captions, separated by line endings.
    void SetTabDefinition(const QString& definition);
    QStringList Captions() const;
    qsizetype PanelCount() const;

    // The selected page, counted from 0. Setting it raises Change when it differs.
    qint64 Value() const;
    void SetValue(qint64 page);

    bool SmallTabs() const { return smallTabs_; }
    void SetSmallTabs(bool on) { smallTabs_ = on; }

    Event<void(TabPanel&)> Change;

private:
    friend class Control;
    void AttachControl(Control& control);
    void UpdatePages();

    QTabWidget* tabs_;
    std::vector<Control*> attached_;
    bool smallTabs_ = false;
};
