#include "toolkit/RendererWatch.h"

#include "toolkit/PageDialogs.h"
#include "toolkit/SameSite.h"

#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include <csignal>
#include <memory>
#include <utility>

RendererWatch::RendererWatch(QWebEnginePage& page, const PageDialogs& dialogs)
    : page_(page)
    , dialogs_(dialogs)
{
}

void RendererWatch::Watch(const QUrl& url, std::chrono::milliseconds bound)
{
    const quint64 watch = ++watch_;
    if (!Holds(url))
        return;
    shown_ = EntryOnShow(page_);
    Ask(url, watch, bound);
}

void RendererWatch::Ask(const QUrl& url, quint64 watch, std::chrono::milliseconds bound)
{
    // Asked in passing; nothing waits for the answer.
    const auto answered = std::make_shared<bool>(false);
    page_.runJavaScript(QStringLiteral("0"), QWebEngineScript::ApplicationWorld,
                        [answered](const QVariant&) { *answered = true; });
    CheckLater(url, watch, answered, bound);
}

void RendererWatch::CheckLater(const QUrl& url, quint64 watch, std::shared_ptr<bool> answered,
                               std::chrono::milliseconds bound)
{
    QTimer::singleShot(bound, &page_, [this, url, watch, answered, bound] { Check(url, watch, answered, bound); });
}

void RendererWatch::Check(const QUrl& url, quint64 watch, std::shared_ptr<bool> answered, std::chrono::milliseconds bound)
{
    if (watch != watch_)
        return; // a newer navigation, or the watch stopped
    // Nothing waits for the old renderer any more: the navigation committed
    // (the engine records that before the new page's first script runs), or
    // ended without a document.
    if (!page_.isLoading() || EntryOnShow(page_) != shown_)
        return;
    // It answered, and may still hang before the navigation commits.
    if (*answered) {
        Ask(url, watch, bound);
        return;
    }
    // A renderer showing one of its dialogs waits for the user, not stuck.
    if (dialogs_.Showing()) {
        CheckLater(url, watch, answered, bound);
        return;
    }
    EndThenLoad(url);
}

void RendererWatch::Stop()
{
    ++watch_;
}

bool RendererWatch::EndThenLoad(const QUrl& url)
{
    if (LoadAfterEnd(url))
        return true;
    if (!Holds(url))
        return false;
    const qint64 pid = page_.renderProcessPid();
    if (pid <= 0 || ::kill(static_cast<pid_t>(pid), SIGKILL) != 0)
        return false;
    Stop();
    heldUp_ = url;
    next_ = url;
    return true;
}

bool RendererWatch::LoadAfterEnd(const QUrl& url)
{
    if (next_.isEmpty())
        return false;
    next_ = url;
    return true;
}

void RendererWatch::RendererEnded()
{
    if (next_.isEmpty())
        return;
    // Queued: the engine is still telling its own parts of the end. A load
    // asked for until then replaces the one waiting.
    QMetaObject::invokeMethod(
        &page_,
        [this] {
            heldUp_.clear();
            page_.setUrl(std::exchange(next_, QUrl()));
        },
        Qt::QueuedConnection);
}

bool RendererWatch::HeldUp(const QUrl& url) const
{
    return !heldUp_.isEmpty() && url == heldUp_;
}

bool RendererWatch::Holds(const QUrl& url) const
{
    // The page's address changes as a navigation starts; the history's
    // current entry is the document on show until one commits.
    return MayBeSameSite(EntryOnShow(page_).url, url);
}
