/*
 * Wraps a QTabWidget as a control whose Value is the index of the selected page. Every tab switch
 * reaches Changed. Changed raises Change at once, unless the window's put-off queue is handing
 * input on. In that case it waits until the tab bar's input is through, and raises only if the
 * selection differs from raised_, which RaiseChange records.
 */
#include "toolkit/TabPanel.h"

#include "toolkit/AnchorLayout.h"
#include "toolkit/Exceptions.h"
#include "toolkit/PutOffQueue.h"
#include "toolkit/Text.h"

#include <QTabBar>
#include <QTabWidget>

TabPanel::TabPanel()
    : Control(new QTabWidget)
    , tabs_(static_cast<QTabWidget*>(Widget()))
{
    // Every current-index change, from a click or from SetValue, goes through Changed.
    QObject::connect(tabs_, &QTabWidget::currentChanged, tabs_, [this](int) { Changed(); });
}

void TabPanel::Changed()
{
    PutOffQueue* queue = PutOffQueue::Of(tabs_);
    if (!queue || !queue->HandingOn()) {
        RaiseChange();
        return;
    }
    // The tab bar outlives no panel: the settle is dropped with it.
    queue->Settle(tabs_->tabBar(), [this] {
        if (Value() != raised_)
            RaiseChange();
    });
}

void TabPanel::RaiseChange()
{
    raised_ = Value();
    Change.Raise(*this);
}

void TabPanel::SetTabDefinition(const QString& definition)
{
    // Signals are blocked, so clearing and rebuilding the pages raises no Change even though the
    // current index moves.
    const QSignalBlocker quiet(tabs_);
    tabs_->clear();
    for (const QString& caption : Split(ReplaceLineEndings(definition, EndOfLine()), EndOfLine())) {
        auto* page = new QWidget;
        new AnchorLayout(page);
        tabs_->addTab(page, caption);
    }
}

QStringList TabPanel::Captions() const
{
    QStringList captions;
    for (int i = 0; i < tabs_->count(); ++i)
        captions << tabs_->tabText(i);
    return captions;
}

qsizetype TabPanel::PanelCount() const
{
    return tabs_->count();
}

qint64 TabPanel::Value() const
{
    return tabs_->currentIndex();
}

void TabPanel::SetValue(qint64 page)
{
    if (page < 0 || page >= tabs_->count())
        throw OutOfBoundsException();
    tabs_->setCurrentIndex(static_cast<int>(page));
}

QWidget* TabPanel::PageHost(int page) const
{
    return tabs_->widget(page - 1);
}
