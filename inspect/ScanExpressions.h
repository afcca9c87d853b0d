#pragma once
// The script expressions the scans send to the page, kept together as data.
// Each is its literal pieces; the decimal digits of the indexes (form i,
// element k, option l, or link / image i) go between them, in that order.

#include "toolkit/Text.h"

#include <QString>

#include <array>
#include <cstddef>

template <std::size_t N>
using ExpressionPieces = std::array<const char*, N>;

// Joins `pieces` with the indexes between them, nothing else added.
template <std::size_t N>
QString Expression(const ExpressionPieces<N>& pieces, const std::array<qint64, N - 1>& indexes = {})
{
    QString out = QString::fromLatin1(pieces[0]);
    for (std::size_t n = 1; n < N; ++n)
        out += Str(indexes[n - 1]) + QString::fromLatin1(pieces[n]);
    return out;
}

namespace FormExpressions {
inline constexpr ExpressionPieces<1> kCount{"document.forms.length;"};
inline constexpr ExpressionPieces<2> kName{"document.forms[", "].name;"};
inline constexpr ExpressionPieces<2> kAction{"document.forms[", "].action"};
inline constexpr ExpressionPieces<2> kEncoding{"document.forms[", "].encoding"};
inline constexpr ExpressionPieces<2> kMethod{"document.forms[", "].method"};
inline constexpr ExpressionPieces<2> kTarget{"document.forms[", "].target"};
inline constexpr ExpressionPieces<2> kElementCount{"document.forms[", "].elements.length;"};
inline constexpr ExpressionPieces<3> kElementName{"document.forms[", "].elements[", "].name;"};
inline constexpr ExpressionPieces<3> kElementType{"document.forms[", "].elements[", "].type;"};
inline constexpr ExpressionPieces<3> kElementChecked{"document.forms[", "].elements[", "].checked;"};
inline constexpr ExpressionPieces<3> kElementDefaultChecked{"document.forms[", "].elements[", "].defaultChecked;"};
inline constexpr ExpressionPieces<3> kElementDefaultValue{"document.forms[", "].elements[", "].defaultValue;"};
inline constexpr ExpressionPieces<3> kElementDisabled{"document.forms[", "].elements[", "].disabled;"};
inline constexpr ExpressionPieces<3> kElementReadOnly{"document.forms[", "].elements[", "].readOnly;"};
inline constexpr ExpressionPieces<3> kElementValue{"document.forms[", "].elements[", "].value;"};
inline constexpr ExpressionPieces<3> kOptionCount{"document.forms[", "].elements[",
                                                  "].getElementsByTagName('option').length;"};
inline constexpr ExpressionPieces<4> kOptionText{"document.forms[", "].elements[",
                                                 "].getElementsByTagName('option')[", "].innerText;"};
inline constexpr ExpressionPieces<4> kOptionValue{"document.forms[", "].elements[",
                                                  "].getElementsByTagName('option')[", "].value"};
} // namespace FormExpressions

namespace LinkExpressions {
inline constexpr ExpressionPieces<1> kCount{"document.links.length;"};
inline constexpr ExpressionPieces<2> kHref{"document.links[", "].href;"};
} // namespace LinkExpressions

// Only the count ends in ";", as it always has.
namespace ImageExpressions {
inline constexpr ExpressionPieces<1> kCount{"document.images.length;"};
inline constexpr ExpressionPieces<2> kSrc{"document.images[", "].src"};
inline constexpr ExpressionPieces<2> kAlt{"document.images[", "].alt"};
inline constexpr ExpressionPieces<2> kHeight{"document.images[", "].height"};
inline constexpr ExpressionPieces<2> kWidth{"document.images[", "].width"};
} // namespace ImageExpressions
