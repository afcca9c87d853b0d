#pragma once
// One reading of the page in a viewer, value after value, all of one
// document: begun while a new page is on its way or still arriving, it waits
// for that page first. While it runs the window shows the busy cursor and
// takes no input: what the user does is held and handed on from the event
// loop once the scan and the code that ran it are over, except Escape and a
// request to close the window, which end the scan at once. So does a page
// that stops answering, whose renderer ends, that another document
// replaces, that changes under the scan, or that keeps the
// scan waiting past its budget. Once ended, every value not yet read fails
// at once, and CutShort() tells the reader to keep only what came before.

#include "toolkit/CloseHold.h"
#include "toolkit/InputHold.h"
#include "toolkit/PageWait.h"

#include <QMetaObject>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>
#include <utility>

class HTMLViewer;
struct DocumentState;

class PageScan {
public:
    // Why the scan ended before the page was read whole.
    enum class Ending {
        None,
        Unanswered, // the page stopped answering, or kept the scan waiting past its budget
        Gone,       // its renderer ended, or another document took its place
        Changed,    // a read threw: the page changed under the scan
        Unfinished, // the page had not come, or not been parsed, when the budget ran out
        Stopped,    // the user pressed Escape
        Closed,     // the window is closing
    };

    // An answer this quick costs the budget nothing: a responsive page is
    // read whole, however large it is.
    static constexpr std::chrono::milliseconds kPromptAnswer{100};
    // How long the answers of one scan may keep it waiting beyond prompt ones.
    static constexpr std::chrono::milliseconds kBudget{10000};
    // How often a scan that waits for its document looks again.
    static constexpr std::chrono::milliseconds kDocumentPoll{50};
    // How often it looks whether the engine has reported a load just asked for.
    static constexpr std::chrono::milliseconds kReportPoll{5};

    explicit PageScan(HTMLViewer& view);
    // Puts off handing the held input on (PutOffQueue::HandOn), unless the
    // window is closing.
    ~PageScan();
    PageScan(const PageScan&) = delete;
    PageScan& operator=(const PageScan&) = delete;

    bool CutShort() const { return ending_ != Ending::None; }
    // Why what the scan read is incomplete: how it ended, or Unfinished when
    // it read what there was of a document still being parsed once the
    // budget was spent; None when it read the page whole.
    Ending Ended() const;

private:
    friend class HTMLViewer;
    // Before each ask: false once the scan has ended, and it ends here when
    // the budget is spent.
    bool MayAsk();
    // After an ask that ended as `outcome` after `waited`: false when the
    // answer is none to keep, and the scan then ends.
    bool Keep(PageWait::Outcome outcome, std::chrono::milliseconds waited);
    // True at the scan's first read only, before which the view waits for
    // the document to read while a navigation is under way.
    bool FirstRead() { return !std::exchange(begun_, true); }
    // While the view waits so, the budget is the wait's to spend.
    void Awaiting(bool awaiting) { awaiting_ = awaiting; }
    void Spend(std::chrono::milliseconds waited) { slow_ += waited; }
    // A look at the document on show during that wait (nothing without an
    // answer): true once the scan has taken its document, or has ended.
    bool TakeDocument(const std::optional<DocumentState>& state);
    // After an answer of the document whose token is `document`, that ran or
    // threw: false when it is none to keep. The first answer's document is
    // the one the scan reads; another ends the scan as Gone. A throw after an
    // answer kept ends it as Changed; before one, the page cannot be
    // scripted, which is no news.
    bool FromItsDocument(const QString& document, bool ran);
    // The scan knows the document it reads.
    bool Reading() const { return !document_.isEmpty(); }
    // It reads a document whose parser had not finished.
    bool Unfinished() const { return unfinished_; }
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
    // The token of the document read, empty until known.
    QString document_;
    // An answer of it was kept.
    bool kept_ = false;
    bool begun_ = false;
    bool awaiting_ = false;
    bool unfinished_ = false;
    std::chrono::milliseconds slow_{0};
    Ending ending_ = Ending::None;
};
