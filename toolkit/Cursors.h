#pragma once
#include <Qt>

// The standard mouse cursors a control can show.
using MouseCursor = Qt::CursorShape;

namespace Cursors {
inline constexpr MouseCursor StandardPointer = Qt::ArrowCursor;
inline constexpr MouseCursor HandOpen = Qt::OpenHandCursor;
} // namespace Cursors
