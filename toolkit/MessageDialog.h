#pragma once
// A modal question with up to three buttons: the action button, the cancel
// button and the alternate action button. Every text is shown as plain text.

#include <QString>

class MessageDialogButton {
public:
    MessageDialogButton(const QString& caption, bool visible) : caption_(caption), visible_(visible) {}

    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption) { caption_ = caption; }
    bool Visible() const { return visible_; }
    void SetVisible(bool on) { visible_ = on; }

private:
    QString caption_;
    bool visible_;
};

class MessageDialog {
public:
    // 0 note, 1 caution (a warning sign), 2 stop, 3 question; any other number shows none.
    qint64 Icon() const { return icon_; }
    void SetIcon(qint64 icon) { icon_ = icon; }

    MessageDialogButton& ActionButton() { return action_; }
    MessageDialogButton& CancelButton() { return cancel_; }
    MessageDialogButton& AlternateActionButton() { return alternate_; }

    // The main text, and the explanation shown beneath it.
    QString Message() const { return message_; }
    void SetMessage(const QString& text) { message_ = text; }
    QString Explanation() const { return explanation_; }
    void SetExplanation(const QString& text) { explanation_ = text; }

    // Shows the dialog and waits: the button that ended it, or null when it
    // ended otherwise (closed by the window manager, say) or did not show
    // because the window is closing.
    MessageDialogButton* ShowModal();

private:
    qint64 icon_ = 0;
    MessageDialogButton action_{QStringLiteral("OK"), true};
    MessageDialogButton cancel_{QStringLiteral("Cancel"), false};
    MessageDialogButton alternate_{QStringLiteral("Don't Save"), false};
    QString message_;
    QString explanation_;
};
