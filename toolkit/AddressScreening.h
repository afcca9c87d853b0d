#pragma once
// Addresses the web engine would drop without reporting anything.

#include <QUrl>

// True for an address the engine cannot use and would silently ignore:
// invalid, relative, too long, javascript:, or a network scheme without a
// host or with a numeric host that is no IPv4 address.
bool IsUnusableAddress(const QUrl& url);
