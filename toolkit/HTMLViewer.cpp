#include "toolkit/HTMLViewer.h"

#include "toolkit/HTMLViewerPage.h"
#include "toolkit/MenuItem.h"

#include <QClipboard>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>
#include <QWebEngineProfile>
#include <QWebEngineScript>

#include <algorithm>
#include <memory>

namespace {
// A hung page gives no answer; nobody waits for it longer than this.
constexpr int kScriptTimeoutMs = 10000;
// Enabling menu items is cosmetic and happens as a menu opens: wait less.
constexpr int kMenuStateTimeoutMs = 3000;
// The engine's code for an address it cannot use.
constexpr qint64 kInvalidAddress = -300;
// Longer addresses are refused by the engine.
constexpr qsizetype kMaxAddressLength = 2 * 1024 * 1024;

// `text` as a double-quoted JavaScript string literal, in plain ASCII: every
// other UTF-16 unit is escaped, line terminators and lone surrogates included.
QString JavaScriptStringLiteral(const QString& text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += u'"';
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'"' || u == u'\\') {
            out += u'\\';
            out += c;
        } else if (u >= 0x20 && u < 0x7f) {
            out += c;
        } else {
            out += QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0'));
        }
    }
    out += u'"';
    return out;
}

// One part of a dotted IPv4 host as the URL standard reads it (0x.. hex,
// 0.. octal, else decimal), saturated well above any valid value; nothing
// when the part is no number.
std::optional<qint64> Ipv4Number(QStringView part)
{
    if (part.isEmpty())
        return std::nullopt;
    int base = 10;
    if (part.size() >= 2 && part[0] == u'0' && (part[1] == u'x' || part[1] == u'X')) {
        base = 16;
        part = part.mid(2);
    } else if (part.size() >= 2 && part[0] == u'0') {
        base = 8;
        part = part.mid(1);
    }
    qint64 value = 0;
    for (const QChar c : part) {
        const int digit = c.isDigit() && c.unicode() < 0x80 ? c.unicode() - u'0'
            : (c >= u'a' && c <= u'f') ? c.unicode() - u'a' + 10
            : (c >= u'A' && c <= u'F') ? c.unicode() - u'A' + 10
            : 99;
        if (digit >= base)
            return std::nullopt;
        value = std::min(value * base + digit, qint64(1) << 40);
    }
    return value;
}

// A host that ends in a number is an IPv4 address to the engine, which drops
// the navigation without a word when it is not a valid one.
bool IsBadNumericHost(const QString& host)
{
    if (host.contains(u':')) // IPv6
        return false;
    QStringList parts = host.split(u'.');
    if (parts.size() > 1 && parts.last().isEmpty())
        parts.removeLast();
    const QString& last = parts.last();
    const bool digitsOnly = !last.isEmpty()
        && std::all_of(last.begin(), last.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (!digitsOnly && !Ipv4Number(last))
        return false; // a name, not an address
    if (parts.size() > 4)
        return true;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const std::optional<qint64> n = Ipv4Number(parts[i]);
        const qint64 limit = i + 1 < parts.size() ? 255 : (qint64(1) << (8 * (5 - parts.size()))) - 1;
        if (!n || *n > limit)
            return true;
    }
    return false;
}

// Addresses that the engine would drop without reporting anything.
bool IsUnusableAddress(const QUrl& url)
{
    if (!url.isValid() || url.isRelative() || url.toEncoded().size() > kMaxAddressLength)
        return true;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("javascript"))
        return true;
    static const QStringList networkSchemes = {QStringLiteral("http"), QStringLiteral("https"),
                                               QStringLiteral("ftp"), QStringLiteral("ws"),
                                               QStringLiteral("wss")};
    if (networkSchemes.contains(scheme))
        return url.host().isEmpty() || IsBadNumericHost(url.host());
    return false;
}

// Four flags the engine reports on the page's selection, in the isolated
// world: copy, cut, clear, and whether the caret is in editable text. Scripts
// may not ask for copy, cut or paste themselves (the engine answers "no"
// without a user gesture), so they are read off the selection: copying needs
// a selection outside a password field, cutting and clearing also need it to
// be editable, which is what the engine's Delete command reports.
const char kSelectionState[] = R"JS((function () {
  var d = document, s = d.getSelection(), a = d.activeElement;
  var selected = !!s && s.type === 'Range';
  var secret = !!a && a.tagName === 'INPUT' && a.type === 'password';
  var editable = d.queryCommandEnabled('delete');
  return [selected && !secret, selected && !secret && editable, selected && editable, editable];
})())JS";

// The engine's Delete command with a bare caret erases the character before
// it; Clear only ever erases a selection.
const char kDeleteSelection[] = R"JS((function () {
  var s = document.getSelection();
  return !!s && s.type === 'Range' && document.execCommand('delete');
})())JS";
} // namespace

HTMLViewer::HTMLViewer()
    : Control(new HTMLViewerView)
{
    auto* view = static_cast<HTMLViewerView*>(Widget());
    // A profile made without a storage name is off the record: nothing of a
    // page survives the viewer.
    profile_ = new QWebEngineProfile(view);
    page_ = new HTMLViewerPage(*this, profile_, view);
    view->Show(page_);
    Post([this] { Open.Raise(*this); });
}

HTMLViewer::~HTMLViewer() = default;

void HTMLViewer::Post(std::function<void()> raise)
{
    // Queued on the page, so that nothing is raised once the page is gone.
    if (page_)
        QMetaObject::invokeMethod(page_.data(), std::move(raise), Qt::QueuedConnection);
}

void HTMLViewer::LoadURL(const QString& url)
{
    if (!page_)
        return;
    const QUrl address(url);
    if (IsUnusableAddress(address)) {
        const QString message = url.trimmed().isEmpty()
            ? QStringLiteral("There is no address to load.")
            : QStringLiteral("The address cannot be loaded: %1").arg(url);
        Post([this, message] { Error.Raise(*this, kInvalidAddress, message); });
        return;
    }
    page_->load(address);
}

QString HTMLViewer::UserAgent() const
{
    if (!applied_.isEmpty())
        return applied_;
    return profile_ ? profile_->httpUserAgent() : QString();
}

void HTMLViewer::SetUserAgent(const QString& agent)
{
    if (agent.isEmpty())
        return;
    // The profile passes it on to its pages for their next navigation. An
    // agent of blanks only is kept as given here; the engine, which cannot send
    // one, then sends its own.
    applied_ = agent;
    if (profile_)
        profile_->setHttpUserAgent(agent);
}

bool HTMLViewer::HasDocument() const
{
    return page_ && page_->HasDocument();
}

std::optional<QVariant> HTMLViewer::RunScript(const QString& code, int timeoutMs) const
{
    const QPointer<HTMLViewerPage> page = page_;
    if (!page || !page->HasDocument())
        return std::nullopt;

    // The callback may come after we stopped waiting, or while the page is
    // being deleted: it touches only this shared state.
    struct Answer {
        QEventLoop* loop = nullptr;
        bool arrived = false;
        QVariant value;
    };
    const auto answer = std::make_shared<Answer>();
    page->runJavaScript(code, QWebEngineScript::ApplicationWorld, [answer](const QVariant& value) {
        answer->arrived = true;
        answer->value = value;
        if (answer->loop)
            answer->loop->quit();
    });
    if (!answer->arrived && page) {
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        QObject::connect(page.data(), &QObject::destroyed, &loop, &QEventLoop::quit);
        QObject::connect(page.data(), &QWebEnginePage::renderProcessTerminated, &loop, [&loop] { loop.quit(); });
        answer->loop = &loop;
        timer.start(timeoutMs);
        // No key or click may re-enter the program while it waits.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        answer->loop = nullptr;
    }
    if (!answer->arrived || !page)
        return std::nullopt;
    return answer->value;
}

std::optional<QVariant> HTMLViewer::EvaluateScript(const QString& script) const
{
    // The script goes in as a string literal and runs by indirect eval in the
    // world's global scope; the pair tells a value (even undefined) from an
    // exception.
    const QString code = QStringLiteral("(function (source) {\n"
                                        "  try { return [true, (0, eval)(source)]; }\n"
                                        "  catch (e) { return [false]; }\n"
                                        "})(")
        + JavaScriptStringLiteral(script) + QStringLiteral(")");
    const std::optional<QVariant> answer = RunScript(code, kScriptTimeoutMs);
    if (!answer || answer->typeId() != QMetaType::QVariantList)
        return std::nullopt;
    const QVariantList pair = answer->toList();
    if (pair.isEmpty() || pair[0].typeId() != QMetaType::Bool || !pair[0].toBool())
        return std::nullopt;
    return pair.value(1);
}

bool HTMLViewer::RunScriptReadingTitle(const QString& script)
{
    // The script runs by an eval of its own, so the title is read after it
    // has had its effect, and its exception still ends the whole run.
    const std::optional<QVariant> title = EvaluateScript(
        QStringLiteral("(0, eval)(%1);\ndocument.title").arg(JavaScriptStringLiteral(script)));
    if (!title)
        return false;
    title_ = title->toString();
    return true;
}

QString HTMLViewer::DocumentTitle() const
{
    if (title_)
        return *title_;
    return page_ ? page_->title() : QString();
}

QString HTMLViewer::DocumentHTML()
{
    const std::optional<QVariant> html = EvaluateScript(QStringLiteral(
        "(function () {\n"
        "  var d = document, t = d.doctype, s = '';\n"
        "  if (t) s = new XMLSerializer().serializeToString(t) + '\\n';\n"
        "  return s + (d.documentElement ? d.documentElement.outerHTML : '');\n"
        "})()"));
    return html ? html->toString() : QString();
}

bool HTMLViewer::EditClear_Action()
{
    if (!HasDocument())
        return false;
    const std::optional<QVariant> done = RunScript(QString::fromUtf8(kDeleteSelection), kScriptTimeoutMs);
    return done && done->typeId() == QMetaType::Bool;
}

// Cut, copy and paste go through the engine's own actions, as from the
// keyboard: pages get no clipboard access from us.
bool HTMLViewer::EditCopy_Action() { return TriggerAction(QWebEnginePage::Copy); }
bool HTMLViewer::EditCut_Action() { return TriggerAction(QWebEnginePage::Cut); }
bool HTMLViewer::EditPaste_Action() { return TriggerAction(QWebEnginePage::Paste); }
bool HTMLViewer::EditSelectAll_Action() { return TriggerAction(QWebEnginePage::SelectAll); }

bool HTMLViewer::TriggerAction(int action)
{
    if (!HasDocument())
        return false;
    page_->triggerAction(static_cast<QWebEnginePage::WebAction>(action));
    return true;
}

void HTMLViewer::EnableMenuItems(MenuItem& bar)
{
    const QString cut = QStringLiteral("EditCut");
    const QString copy = QStringLiteral("EditCopy");
    const QString clear = QStringLiteral("EditClear");
    const QString paste = QStringLiteral("EditPaste");
    const QString selectAll = QStringLiteral("EditSelectAll");
    if (!HasDocument()) {
        for (const QString& name : {cut, copy, clear, paste, selectAll})
            EnableMenuItem(bar, name, false);
        return;
    }
    EnableMenuItem(bar, selectAll, true);
    const std::optional<QVariant> state = RunScript(QString::fromUtf8(kSelectionState), kMenuStateTimeoutMs);
    if (!state || state->typeId() != QMetaType::QVariantList)
        return; // no answer: the items stay as they were
    const QVariantList flags = state->toList();
    if (flags.size() != 4)
        return;
    EnableMenuItem(bar, copy, flags[0].toBool());
    EnableMenuItem(bar, cut, flags[1].toBool());
    EnableMenuItem(bar, clear, flags[2].toBool());
    // Scripts are told Paste is never enabled, so it is judged here: the caret
    // sits in editable text and the system clipboard holds text.
    const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
    EnableMenuItem(bar, paste, flags[3].toBool() && clip && clip->hasText());
}

QWebEngineView* HTMLViewer::View() const
{
    return static_cast<QWebEngineView*>(Widget());
}
