/*
 * A push button control whose caption and default state are read from the Qt button, while Cancel
 * and ButtonStyle are kept as plain fields.
 */
#pragma once
#include "toolkit/Control.h"
#include "toolkit/Event.h"

class QPushButton;

class PushButton : public Control {
public:
    PushButton();

    QString Caption() const;
    void SetCaption(const QString& caption);
    bool Default() const;
    void SetDefault(bool on);
    bool Cancel() const { return cancel_; }
    void SetCancel(bool on) { cancel_ = on; }
    int ButtonStyle() const { return buttonStyle_; }
    void SetButtonStyle(int style) { buttonStyle_ = style; }
    // Presses the button as the user would.
    void Push();

    // Raised on each click signal of the Qt button, including the one Push() causes.
    Event<void(PushButton&)> Action;

private:
    QPushButton* button_;
    bool cancel_ = false;
    int buttonStyle_ = 0;
};
