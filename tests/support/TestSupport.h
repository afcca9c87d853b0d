#pragma once
// Helpers shared by the tests.

#include <QString>

#include <functional>

// Calls `respond` with the next modal widget (a message box or a dialog) as
// soon as it shows, from inside its own event loop.
void WhenModalShows(std::function<void(class QWidget*)> respond, int timeoutMs = 20000);
// The text of the message box shown while `action` runs, which is then closed.
// Empty when none showed.
QString MessageShownBy(const std::function<void()>& action, int timeoutMs = 20000);
