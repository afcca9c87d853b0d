#include "toolkit/TabPanel.h"

#include "toolkit/Exceptions.h"
#include "toolkit/Text.h"

#include <QTabWidget>

TabPanel::TabPanel()
    : Control(new QTabWidget)
    , tabs_(static_cast<QTabWidget*>(Widget()))
{
    QObject::connect(tabs_, &QTabWidget::currentChanged, tabs_, [this](int) {
        UpdatePages();
        Change.Raise(*this);
    });
}

void TabPanel::SetTabDefinition(const QString& definition)
{
    const QSignalBlocker quiet(tabs_);
    tabs_->clear();
    for (const QString& caption : Split(ReplaceLineEndings(definition, EndOfLine()), EndOfLine()))
        tabs_->addTab(new QWidget, caption);
    UpdatePages();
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

void TabPanel::AttachControl(Control& control)
{
    attached_.push_back(&control);
    if (control.Widget())
        control.Widget()->raise();
    UpdatePages();
}

void TabPanel::UpdatePages()
{
    const int page = tabs_->currentIndex() + 1;
    for (Control* c : attached_)
        c->SetPageShown(c->TabPanelIndex() == page);
}
