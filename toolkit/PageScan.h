#pragma once
// One reading of the page in a viewer, value after value. While it runs the
// window shows the busy cursor and takes no input: what the user does is
// held and handed on from the event loop once the scan and the code that ran
// it are over, except Escape and a request to close the window, which end
// the scan at once. So does a page that stops
// answering, whose renderer ends, that navigates away, or that keeps the
// scan waiting past its budget. Once ended, every value not yet read fails
// at once, and CutShort() tells the reader to keep only what came before.

#include "toolkit/InputHold.h"
#include "toolkit/PageWait.h"
#include "toolkit/WindowFrame.h"

#include <QMetaObject>

#include <chrono>
#include <memory>

class HTMLViewer;

class PageScan {
public:
    // Why the scan ended before the page was read whole.
    enum class Ending {
        None,
        Unanswered, // the page stopped answering, or kept the scan waiting past its budget
        Gone,       // its renderer ended, or it navigated away
        Stopped,    // the user pressed Escape
        Closed,     // the window is closing
    };

    // An answer this quick costs the budget nothing: a responsive page is
    // read whole, however large it is.
    static constexpr std::chrono::milliseconds kPromptAnswer{100};
    // How long the answers of one scan may keep it waiting beyond prompt ones.
    static constexpr std::chrono::milliseconds kBudget{10000};

    explicit PageScan(HTMLViewer& view);
    // Puts off handing the held input on (WindowFrame::HandOn), unless the
    // window is closing.
    ~PageScan();
    PageScan(const PageScan&) = delete;
    PageScan& operator=(const PageScan&) = delete;

    bool CutShort() const { return ending_ != Ending::None; }
    Ending Ended() const { return ending_; }

private:
    friend class HTMLViewer;
    // Before each ask: false once the scan has ended, and it ends here when
    // the document it reads went away or the budget is spent.
    bool MayAsk();
    // After an ask that ended as `outcome` after `waited`, on the document
    // the scan reads or not: false when the answer is none to keep, and the
    // scan then ends.
    bool Keep(PageWait::Outcome outcome, std::chrono::milliseconds waited, bool sameDocument);
    // Ends the scan (a close outranks any other reason) and the wait running.
    void End(Ending why);

    HTMLViewer& view_;
    const std::weak_ptr<void> viewAlive_;
    PageScan* outer_;
    // Declared first, gone last: the window stays until the scan is over,
    // and the held input waits for this hold too.
    CloseHold close_;
    InputHold input_;
    QMetaObject::Connection closeRequest_;
    const quint64 document_;
    std::chrono::milliseconds slow_{0};
    Ending ending_ = Ending::None;
};
