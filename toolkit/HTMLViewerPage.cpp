#include "toolkit/HTMLViewerPage.h"

#include "toolkit/PageWait.h"

#include <QWebEngineLoadingInfo>

namespace {
// The engine's code for a navigation that stopped before it finished: a newer
// load replaced it, CancelLoad refused it, it became a download, or another
// program took the address. None of these is a failure to report.
constexpr int kAborted = -3;

QString FailureMessage(const QWebEngineLoadingInfo& info)
{
    const QString url = info.url().toDisplayString();
    if (info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain)
        return QStringLiteral("The page could not be loaded: %1 (the server answered with status %2)")
            .arg(url)
            .arg(info.errorCode());
    // The engine's own text is a short error name, but for some errors it is a
    // template of its error page; only plain text goes to the user.
    const QString reason = info.errorString().trimmed();
    if (reason.isEmpty() || reason.contains(u'<'))
        return QStringLiteral("The page could not be loaded: %1").arg(url);
    return QStringLiteral("The page could not be loaded: %1 (%2)").arg(url, reason);
}
} // namespace

HTMLViewerPage::HTMLViewerPage(const PageWait& wait, QWebEngineProfile* profile, QWidget* view)
    : QWebEnginePage(profile, view)
    , wait_(wait)
    , withoutDocument_(EntryOnShow(*this))
    , dialogs_(view)
    , watch_(*this, dialogs_)
{
    connect(this, &QWebEnginePage::loadingChanged, this, &HTMLViewerPage::LoadingChanged);
    connect(this, &QWebEnginePage::loadProgress, this, &HTMLViewerPage::Progress);
    connect(this, &QWebEnginePage::renderProcessTerminated, this, [this] {
        hasDocument_ = false;
        withoutDocument_ = EntryOnShow(*this);
        NewDocument();
        watch_.RendererEnded();
    });
    connect(this, &QWebEnginePage::renderProcessPidChanged, this, [this] {
        // The navigation committed in a renderer of its own.
        watch_.Stop();
        DocumentReplaced.Raise();
    });
}

HTMLViewerPage::~HTMLViewerPage()
{
    // The base class still reports while it tears down; this part is gone by then.
    disconnect(this, nullptr, this, nullptr);
}

void HTMLViewerPage::Navigate(const QUrl& url, std::chrono::milliseconds bound)
{
    if (watch_.LoadAfterEnd(url))
        return;
    const bool shown = HasDocument();
    setUrl(url);
    if (shown)
        watch_.Watch(url, bound);
    else
        watch_.Stop();
}

bool HTMLViewerPage::HasDocument() const
{
    return hasDocument_ || EntryOnShow(*this) != withoutDocument_;
}

bool HTMLViewerPage::LoadAfterEndingRenderer(const QUrl& url)
{
    return watch_.EndThenLoad(url);
}

bool HTMLViewerPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    if (!isMainFrame)
        return true;
    // Synchronous on purpose: the engine needs the answer now.
    if (NavigationRequested.Raise(url)) {
        refused_ = url;
        return false;
    }
    // While a load runs, the engine folds a newer navigation into it without
    // a start of its own; this is the only place where that start shows.
    if (loading_ && type != NavigationTypeRedirect)
        Begin(url);
    return true;
}

// A dialog the page opens while we wait for one of its answers is answered
// at once without being shown (no text, "no"): a modal box there would hold
// the wait open for as long as the box stays.
void HTMLViewerPage::javaScriptAlert(const QUrl& origin, const QString& message)
{
    if (!wait_.Waiting())
        dialogs_.Alert(origin, message);
}

bool HTMLViewerPage::javaScriptConfirm(const QUrl& origin, const QString& message)
{
    return !wait_.Waiting() && dialogs_.Confirm(origin, message);
}

bool HTMLViewerPage::javaScriptPrompt(const QUrl& origin, const QString& message, const QString& defaultValue,
                                      QString* result)
{
    if (wait_.Waiting())
        return false;
    const std::optional<QString> text = dialogs_.Prompt(origin, message, defaultValue);
    if (text && result)
        *result = *text;
    return text.has_value();
}

void HTMLViewerPage::LoadingChanged(const QWebEngineLoadingInfo& info)
{
    switch (info.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
        if (!refused_.isEmpty() && info.url() == refused_) {
            refused_.clear();
            return;
        }
        refused_.clear();
        dialogs_.NewPage();
        loading_ = true;
        Begin(info.url());
        return;
    case QWebEngineLoadingInfo::LoadSucceededStatus: {
        End();
        hasDocument_ = true;
        NewDocument();
        const QString url = info.url().toString();
        LoadCompleted.Raise(url);
        return;
    }
    case QWebEngineLoadingInfo::LoadFailedStatus: {
        End();
        // The server's page for an HTTP error, or the engine's error page, is on show.
        if (info.isErrorPage() || info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain) {
            hasDocument_ = true;
            NewDocument();
        }
        if (info.errorCode() == kAborted || watch_.HeldUp(info.url()))
            return;
        // An HTTP error status counts as a failure although the view shows the
        // server's page: a user who loads a missing page wants to be told.
        const qint64 code = info.errorCode();
        const QString message = FailureMessage(info);
        LoadFailed.Raise(code, message);
        return;
    }
    case QWebEngineLoadingInfo::LoadStoppedStatus:
        End();
        return;
    }
}

void HTMLViewerPage::Progress(int progress)
{
    if (!loading_)
        return;
    const QString url = current_;
    const qint64 value = qBound(0, progress, 100);
    ProgressChanged.Raise(url, value);
}

void HTMLViewerPage::Begin(const QUrl& url)
{
    current_ = url.toString();
    NavigationBegun.Raise(current_);
}

void HTMLViewerPage::NewDocument()
{
    watch_.Stop();
    DocumentReplaced.Raise();
}

void HTMLViewerPage::End()
{
    loading_ = false;
    refused_.clear();
}

HTMLViewerView::~HTMLViewerView()
{
    delete page_.data();
}

void HTMLViewerView::Show(QWebEnginePage* page)
{
    page_ = page;
    setPage(page);
}
