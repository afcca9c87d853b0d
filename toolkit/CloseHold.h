#pragma once
// A window's close, put off while code that must not see the window go holds
// it (CloseHold): a scan, a wait for the page, a box of ours. A close asked
// for meanwhile is kept, told through closeHeld(), and carried out from the
// event loop once the last hold is gone.

#include <QObject>
#include <QPointer>

class QWidget;

class DeferredClose : public QObject {
    Q_OBJECT
public:
    // Watches the closes of `window`, whose child it becomes.
    explicit DeferredClose(QWidget& window);

    // The one of the window that `widget` is in, or is; null when none.
    static DeferredClose* Of(QWidget* widget);
    QWidget* Window() const;

    // True once a close was asked for while held; it follows the last hold.
    bool Pending() const { return pending_; }
    // A close is pending, or the window has closed.
    bool Closing() const { return pending_ || closed_; }
    bool Closed() const { return closed_; }
    bool Held() const { return holds_ > 0; }
    // Held by code that the held input must wait for, not only by boxes
    // (see CloseHold::HandOn).
    bool HoldsInputBack() const { return holds_ > goesOn_; }

signals:
    // A close was asked for while held.
    void closeHeld();
    // A hold went.
    void released();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class CloseHold;
    void Release();

    int holds_ = 0;
    // Holds in whose loop held input goes on being handed on.
    int goesOn_ = 0;
    bool pending_ = false;
    bool closed_ = false;
    bool closeQueued_ = false;
};

// Keeps the window of `widget` open while it lives: the window, and all its
// controls with it, go only once the code that holds it is done.
class CloseHold {
public:
    // Whether input held during a scan is handed on while this hold lives.
    // It waits for a scan or a wait for the page; it goes on in the loop of
    // a box, which takes what reaches it.
    enum class HandOn { Waits, GoesOn };

    explicit CloseHold(QWidget* widget, HandOn handOn = HandOn::Waits);
    ~CloseHold();
    CloseHold(const CloseHold&) = delete;
    CloseHold& operator=(const CloseHold&) = delete;

    // The close held; null when `widget` was in no window that defers one.
    DeferredClose* Close() const { return close_; }
    // The window held; null when none.
    QWidget* Window() const;

private:
    QPointer<DeferredClose> close_;
    bool goesOn_;
};
