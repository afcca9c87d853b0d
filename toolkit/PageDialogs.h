#pragma once
// The dialogs a page opens (alert, confirm, prompt), shown as plain text.
// From a page's second dialog on, the box offers to stop that page's
// dialogs; once stopped, they are answered unseen (alert: nothing, confirm:
// no, prompt: no text) until another page loads. So a page that opens
// dialogs in a loop cannot hold the user. A window that is closing shows
// none and answers them the same way.

#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <optional>

class PageDialogs {
public:
    // The boxes are modal to `owner`'s window.
    explicit PageDialogs(QWidget* owner);

    void Alert(const QUrl& origin, const QString& message);
    bool Confirm(const QUrl& origin, const QString& message);
    // The text entered, or nothing when cancelled.
    std::optional<QString> Prompt(const QUrl& origin, const QString& message, const QString& defaultValue);

    // Another page is loading: its dialogs show again, counted afresh.
    void NewPage();
    // True while one of the boxes is on screen.
    bool Showing() const { return showing_ > 0; }

private:
    enum class Kind { Alert, Confirm, Prompt };
    // False when the dialog was cancelled or stopped; `input` is the prompt's text.
    bool Show(Kind kind, const QUrl& origin, const QString& message, QString* input);

    QPointer<QWidget> owner_;
    int shown_ = 0;
    int showing_ = 0;
    bool stopped_ = false;
};
