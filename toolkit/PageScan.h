#pragma once
// One reading of the page in a viewer, value after value, all of one state of
// one document: begun while a new page is on its way or still arriving, it
// waits for that page first. While it runs the window shows the busy cursor
// and takes no input: what the user does is held and handed on from the
// event loop once the scan and the code that ran it are over, except Escape
// and a request to close the window, which end the scan at once. So does a
// page that stops answering, whose renderer ends, that another document
// replaces, that changes what the scan reads, or that keeps the scan waiting
// past its deadline. Once ended, every value not yet read fails at once, and
// CutShort() tells the reader to keep only what came before.
//
// The scan takes the document operations that the scans rest on over while
// it lasts, and holds every rule of what it keeps; the viewer runs what it
// asks, and waits.

#include "toolkit/CloseHold.h"
#include "toolkit/DocumentReader.h"
#include "toolkit/InputHold.h"
#include "toolkit/PageWait.h"
#include "toolkit/ScanDeadline.h"

#include <QMetaObject>
#include <QString>
#include <QVariant>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class HTMLViewer;
struct DocumentState;

class PageScan : private DocumentReader {
public:
    // Why the scan ended before the page was read whole.
    enum class Ending {
        None,
        Unanswered, // the page stopped answering, or kept the scan waiting past its deadline
        Gone,       // its renderer ended, or another document took its place
        Changed,    // what the scan reads changed: a read threw, or a form, field, link or image moved
        Unfinished, // the page had not come, or not been parsed, by the deadline
        Stopped,    // the user pressed Escape
        Closed,     // the window is closing
    };

    // How often a scan that waits for its document looks again.
    static constexpr std::chrono::milliseconds kDocumentPoll{50};
    // How often it looks whether the engine has reported a load just asked for.
    static constexpr std::chrono::milliseconds kReportPoll{5};

    // Its deadline is taken now, from the view's scan budget.
    explicit PageScan(HTMLViewer& view);
    // Puts off handing the held input on (PutOffQueue::HandOn), unless the
    // window is closing.
    ~PageScan();
    PageScan(const PageScan&) = delete;
    PageScan& operator=(const PageScan&) = delete;

    bool CutShort() const { return ending_ != Ending::None; }
    // Why what the scan read is incomplete: how it ended, or Unfinished when
    // it read what there was of a document still being parsed once its
    // deadline had passed; None when it read the page whole.
    Ending Ended() const;

private:
    // The view's document operations, while the scan runs.
    bool RunReadingTitle(const QString& script) override;
    QString HTML() override;

    // Before the scan's first read: while a navigation is on its way, or its
    // document is being parsed, waits for that document (the deadline,
    // Escape and close apply) and takes it to read. False once the scan has
    // ended.
    bool AwaitDocument();
    // The deadline passed while the scan waited: what there is of a
    // document that has come (`state`, the last look at it) is read as long
    // as it answers promptly; without one, the scan ends.
    void ReadWhatThereIs(const std::optional<DocumentState>& state);
    // Asks the bridge through `ask`, which may install it first only while
    // the scan knows no document: nothing once the scan has ended, and
    // nothing that it cannot keep (an answer that came too late, or none).
    std::optional<QVariant> AskBridge(
        const std::function<PageWait::Answer(ScanDeadline::Clock::time_point, bool install)>& ask);
    // How far the document on show has come; nothing without an answer.
    std::optional<DocumentState> AskDocumentState();
    // False when the document on show is not the one the scan reads, which
    // it becomes when the scan knows none yet.
    bool OnItsDocument();
    // Asks the page through `ask`, which is given the time by which its
    // wait must end; nothing that the scan cannot keep.
    std::optional<QVariant> Ask(const std::function<PageWait::Answer(ScanDeadline::Clock::time_point)>& ask);
    // After an answer of a run in the document whose token is `document`,
    // which ran or threw, with `changes` in what it read since the scan
    // began: false when it is none to keep. The first answer's document is
    // the one the scan reads; another ends the scan as Gone. A change ends
    // it as Changed, keeping only what came before. A throw after an answer
    // kept ends it as Changed too; before one, the page cannot be scripted,
    // which is no news.
    bool FromItsDocument(const QString& document, bool ran, qint64 changes);
    // Before each ask: false once the scan has ended, and it ends here once
    // its deadline has passed.
    bool MayAsk();
    // After an ask that ended as `outcome`: false when there is no answer to
    // keep, and the scan then ends.
    bool Keep(PageWait::Outcome outcome);
    // The scan knows the document it reads.
    bool Reading() const { return !document_.isEmpty(); }
    // How the scan ends once its deadline has passed.
    Ending OutOfTime() const;
    // Ends the scan (a close outranks any other reason) and the wait running.
    void End(Ending why);
    // True, once the scan has ended, when the view went during a wait.
    bool ViewGone();

    HTMLViewer& view_;
    const std::weak_ptr<void> viewAlive_;
    DocumentReader* outer_;
    // Declared first, gone last: the window stays until the scan is over,
    // and the held input waits for this hold too.
    CloseHold close_;
    InputHold input_;
    QMetaObject::Connection closeRequest_;
    ScanDeadline deadline_;
    // The token of the document read, empty until known.
    QString document_;
    // An answer of it was kept.
    bool kept_ = false;
    // The first read has come.
    bool begun_ = false;
    // A run has begun counting what changes under the scan.
    bool counting_ = false;
    // It waits for the document to read.
    bool awaiting_ = false;
    // It reads a document whose parser had not finished.
    bool unfinished_ = false;
    Ending ending_ = Ending::None;
};
