#pragma once
// A tab panel: a container whose pages hold controls. A control on a page is
// that page's child, so it shows only while its page is selected.

#include "toolkit/Control.h"
#include "toolkit/Event.h"

#include <QStringList>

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

    // Page `page`, counted from 1 as controls name their page.
    QWidget* PageHost(int page) const override;

    Event<void(TabPanel&)> Change;

private:
    QTabWidget* tabs_;
    bool smallTabs_ = false;
};
