#include "toolkit/AddressScreening.h"

#include <QStringList>

#include <algorithm>
#include <optional>

namespace {
// Longer addresses are refused by the engine.
constexpr qsizetype kMaxAddressLength = 2 * 1024 * 1024;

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

} // namespace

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
