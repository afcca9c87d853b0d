#pragma once
#include "toolkit/Control.h"
#include "toolkit/Event.h"

class QLineEdit;

// A one-line text field, for text of any length.
class TextField : public Control {
public:
    TextField();

    QString Text() const;
    void SetText(const QString& text);
    bool ReadOnly() const;
    void SetReadOnly(bool on);
    bool AutomaticallyCheckSpelling() const { return spelling_; }
    void SetAutomaticallyCheckSpelling(bool on) { spelling_ = on; }

    // The typed key (see KeyText); true takes the key, so the field never sees it.
    Event<bool(TextField&, const QString&)> KeyDown;

    bool BuiltInMenuAction(const QString& itemName) override;
    void EnableMenuItems(MenuItem& bar) override;

private:
    QLineEdit* edit_;
    bool spelling_ = false;
};
