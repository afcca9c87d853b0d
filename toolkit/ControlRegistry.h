#pragma once
// The controls of one window: owns them, finds them by name, puts each on the
// window's content area or on the page of the container it names, tells
// which one has the focus, and chains them in tab order.

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

class Control;
class QWidget;

class ControlRegistry {
public:
    explicit ControlRegistry(QWidget& content);
    // Controls on a container's pages go before the container.
    ~ControlRegistry();
    ControlRegistry(const ControlRegistry&) = delete;
    ControlRegistry& operator=(const ControlRegistry&) = delete;

    // Names `control`, keeps it, and puts it in place.
    void Add(const QString& name, std::unique_ptr<Control> control);
    Control* ByName(const QString& name) const;
    // In the order they were added.
    const std::vector<Control*>& InOrder() const { return order_; }
    // The control whose widget, or a widget inside it, has the focus; null
    // when the focus is elsewhere or outside `top`.
    Control* Focused(const QWidget* top) const;
    // The controls on the window by tab index, each followed by the controls
    // on its pages, page by page; equal indexes keep the order of creation.
    void UpdateTabOrder() const;

private:
    std::vector<Control*> Inside(const QString& container) const;

    QWidget& content_;
    std::vector<std::unique_ptr<Control>> controls_;
    std::vector<Control*> order_;
    QHash<QString, Control*> byName_;
};
