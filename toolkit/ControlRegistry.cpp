/*
 * Add hands each control to the registry's ownership, records it by name and in order, and places
 * it; the order list then drives the focus lookup and the tab chain.
 */
#include "toolkit/ControlRegistry.h"

#include "toolkit/Control.h"
#include "toolkit/Exceptions.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <iterator>
#include <utility>

ControlRegistry::ControlRegistry(QWidget& content)
    : content_(content)
{
}

ControlRegistry::~ControlRegistry()
{
    // A control placed on a page was added after its container, which ByName had to find, so
    // popping from the back destroys it first.
    byName_.clear();
    order_.clear();
    while (!controls_.empty())
        controls_.pop_back();
}

void ControlRegistry::Add(const QString& name, std::unique_ptr<Control> control)
{
    if (!control)
        throw NilObjectException();
    Control* c = control.get();
    c->SetName(name);
    byName_.insert(name, c);
    order_.push_back(c);
    controls_.push_back(std::move(control));
    // Placed on the content area first; when the named page cannot be found, the throw leaves the
    // control owned and on that area.
    c->SetHost(&content_);
    if (c->InitialParent().isEmpty())
        return;
    Control* container = ByName(c->InitialParent());
    QWidget* page = container ? container->PageHost(c->TabPanelIndex()) : nullptr;
    if (!page)
        throw NilObjectException(QStringLiteral("No page %1 on a container named %2.")
                                     .arg(c->TabPanelIndex())
                                     .arg(c->InitialParent()));
    c->SetHost(page);
}

Control* ControlRegistry::ByName(const QString& name) const
{
    return byName_.value(name, nullptr);
}

Control* ControlRegistry::Focused(const QWidget* top) const
{
    // Climbs from the focused widget toward `top`; the nearest ancestor that is a control's widget
    // gives the answer.
    for (QWidget* w = QApplication::focusWidget(); w && w != top; w = w->parentWidget())
        for (Control* c : order_)
            if (c->Widget() == w)
                return c;
    return nullptr;
}

std::vector<Control*> ControlRegistry::Inside(const QString& container) const
{
    std::vector<Control*> found;
    std::copy_if(order_.begin(), order_.end(), std::back_inserter(found),
                 [&](const Control* c) { return c->InitialParent() == container; });
    // Ordered by page, then tab index: (0, 5) comes before (1, 0).
    std::stable_sort(found.begin(), found.end(), [](const Control* a, const Control* b) {
        return std::pair(a->TabPanelIndex(), a->TabIndex()) < std::pair(b->TabPanelIndex(), b->TabIndex());
    });
    return found;
}

void ControlRegistry::UpdateTabOrder() const
{
    std::vector<Control*> chain;
    // One level deep: controls on the pages of a container that is itself on a page are not
    // chained.
    for (Control* c : Inside(QString())) {
        chain.push_back(c);
        const std::vector<Control*> onPages = Inside(c->Name());
        chain.insert(chain.end(), onPages.begin(), onPages.end());
    }
    for (size_t i = 1; i < chain.size(); ++i)
        if (chain[i - 1]->Widget() && chain[i]->Widget())
            QWidget::setTabOrder(chain[i - 1]->Widget(), chain[i]->Widget());
}
