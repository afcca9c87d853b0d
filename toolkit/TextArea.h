/*
 * Declares a multi-line text control. Its text and read-only state live in the wrapped edit, while
 * the spelling and hide-selection flags are only stored in this object.
 */
#pragma once
#include "toolkit/Control.h"

class QPlainTextEdit;

// A multi-line plain-text area; stays fast on large texts.
class TextArea : public Control {
public:
    TextArea();

    QString Text() const;
    void SetText(const QString& text);
    bool ReadOnly() const;
    void SetReadOnly(bool on);
    bool AutomaticallyCheckSpelling() const { return spelling_; }
    void SetAutomaticallyCheckSpelling(bool on) { spelling_ = on; }
    bool HideSelection() const { return hideSelection_; }
    void SetHideSelection(bool on) { hideSelection_ = on; }

    bool BuiltInMenuAction(const QString& itemName) override;
    void EnableMenuItems(MenuItem& bar) override;

private:
    QPlainTextEdit* edit_;
    bool spelling_ = false;
    bool hideSelection_ = true;
};
