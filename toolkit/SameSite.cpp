#include "toolkit/SameSite.h"

#include <QString>
#include <QStringList>

#include <algorithm>

namespace {
bool IsWebScheme(const QString& scheme)
{
    return scheme == u"http" || scheme == u"https";
}

// The host as the engine writes it: IDN in its ASCII form, an address in
// its usual notation, no closing dot.
QString Host(const QUrl& url)
{
    QString host = url.host(QUrl::FullyEncoded).toLower();
    if (host.endsWith(u'.')) {
        host.chop(1);
        // An address with a closing dot is left as it was typed.
        QUrl again;
        again.setHost(host);
        host = again.host(QUrl::FullyEncoded);
    }
    return host;
}

bool IsAddress(const QString& host)
{
    if (host.contains(u':'))
        return true;
    const QString last = host.section(u'.', -1);
    return !last.isEmpty() && std::all_of(last.begin(), last.end(), [](QChar c) { return c.isDigit(); });
}

// A name's site is its registrable domain (two labels or more, at the
// name's end) or, where it has none, the name itself: two names of one site
// so end in the same two labels.
QString LastTwoLabels(const QString& host)
{
    const QStringList labels = host.split(u'.');
    return labels.mid(std::max<qsizetype>(0, labels.size() - 2)).join(u'.');
}
} // namespace

bool MayBeSameSite(const QUrl& a, const QUrl& b)
{
    const QString schemeA = a.scheme().toLower();
    const QString schemeB = b.scheme().toLower();
    // Other schemes keep their own rules (a blank page, say, may stay in
    // the renderer it started from): no claim is made for them.
    if (!IsWebScheme(schemeA) || !IsWebScheme(schemeB))
        return true;
    if (schemeA != schemeB)
        return false;
    const QString hostA = Host(a);
    const QString hostB = Host(b);
    if (hostA.isEmpty() || hostB.isEmpty())
        return true;
    // An address is a site of its own.
    if (IsAddress(hostA) || IsAddress(hostB))
        return hostA == hostB;
    return LastTwoLabels(hostA) == LastTwoLabels(hostB);
}
