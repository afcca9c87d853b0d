#pragma once
// A tab panel: a container whose pages hold controls. A control on a page is
// that page's child, so it shows only while its page is selected.
//
// Input held during a scan may change tabs many times in a row as it is
// handed on: such a run raises one Change, for the tab chosen last, once
// the input aimed at the tab bar is through, and none when that is the tab
// Change was raised for last. So the tabs passed over are not each read,
// while a click that follows elsewhere finds the chosen tab's controls.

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
    void Changed();
    void RaiseChange();

    QTabWidget* tabs_;
    bool smallTabs_ = false;
    // The tab Change was raised for last; none yet.
    qint64 raised_ = -1;
};
