#pragma once
#include "toolkit/Control.h"
#include "toolkit/Event.h"

class QLabel;

// Plain text on one line, with mouse events.
class Label : public Control {
public:
    Label();

    QString Text() const;
    void SetText(const QString& text);
    // 0 left, 1 centre, 2 right.
    int TextAlign() const { return textAlign_; }
    void SetTextAlign(int align);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool on);

    Event<void(Label&)> MouseEnter;
    // True asks for the matching MouseUp.
    Event<bool(Label&, qint64, qint64)> MouseDown;
    Event<void(Label&, qint64, qint64)> MouseUp;

private:
    QLabel* label_;
    int textAlign_ = 0;
    bool transparent_ = false;
};
