/*
 * Implements the runtime's text functions over QString with the runtime's rules: positions count
 * from 1, Asc returns a whole code point, empty text splits into no pieces, and Val reads a
 * leading number without ever failing.
 */
#include "toolkit/Text.h"

#include <cmath>
#include <limits>

qint64 InStr(const QString& source, const QString& find)
{
    if (find.isEmpty())
        return source.isEmpty() ? 0 : 1;
    // indexOf gives -1 when the text is absent, so adding 1 gives 0 for not found and 1-based
    // positions otherwise; "lo" in "hello" is at index 3, so the result is 4.
    return source.indexOf(find) + 1;
}

qint64 Len(const QString& text)
{
    return text.size();
}

qint64 Asc(const QString& text)
{
    if (text.isEmpty())
        return 0;
    const QChar first = text.at(0);
    // A surrogate pair is combined into its code point, while a lone high surrogate returns its
    // own code unit.
    if (first.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate())
        return QChar::surrogateToUcs4(first, text.at(1));
    return first.unicode();
}

QStringList Split(const QString& text, const QString& separator)
{
    if (text.isEmpty())
        return {};
    if (separator.isEmpty())
        return {text};
    return text.split(separator, Qt::KeepEmptyParts);
}

QString Join(const QStringList& pieces, const QString& separator)
{
    return pieces.join(separator);
}

QString ReplaceLineEndings(const QString& text, const QString& lineEnding)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r') {
            // CR LF counts as one ending, because its LF is skipped, so "a\r\nb" becomes a, one
            // lineEnding, b.
            if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            out += lineEnding;
        } else if (c == u'\n') {
            out += lineEnding;
        } else {
            out += c;
        }
    }
    return out;
}

QString EndOfLine()
{
    return QStringLiteral("\n");
}

QString Str(qint64 value)
{
    return QString::number(value);
}

qint64 Val(const QString& text)
{
    // Leading decimal number: [blanks][sign]digits[.digits][e[sign]digits]
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text.at(i) == u' ' || text.at(i) == u'\t'))
        ++i;
    const qsizetype start = i;
    if (i < n && (text.at(i) == u'+' || text.at(i) == u'-'))
        ++i;
    const auto digitsFrom = [&](qsizetype& p) {
        const qsizetype from = p;
        while (p < n && text.at(p) >= u'0' && text.at(p) <= u'9')
            ++p;
        return p - from;
    };
    qsizetype mantissa = digitsFrom(i);
    if (i < n && text.at(i) == u'.') {
        qsizetype j = i + 1;
        const qsizetype fraction = digitsFrom(j);
        // A lone "." with no digits on either side is not a number, so i stays before it and 0
        // results; ".5" and "5." both count.
        if (mantissa + fraction > 0) {
            i = j;
            mantissa += fraction;
        }
    }
    if (mantissa == 0)
        return 0;
    if (i < n && (text.at(i) == u'e' || text.at(i) == u'E')) {
        qsizetype j = i + 1;
        if (j < n && (text.at(j) == u'+' || text.at(j) == u'-'))
            ++j;
        if (digitsFrom(j) > 0)
            i = j;
    }
    bool ok = false;
    const double value = text.mid(start, i - start).toDouble(&ok);
    if (!ok || std::isnan(value))
        return 0;
    const double truncated = std::trunc(value);
    // The value is clamped before the cast, because converting a double outside qint64's range is
    // undefined; "1e30" gives the maximum.
    if (truncated >= 9223372036854775807.0)
        return std::numeric_limits<qint64>::max();
    if (truncated <= -9223372036854775808.0)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(truncated);
}
