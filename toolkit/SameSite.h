#pragma once
// Whether two addresses may be of one site (scheme and registrable domain),
// which the engine runs in one renderer. Without the list of public
// suffixes the answer errs one way only: false means surely two sites, so
// that a renderer a page waits on is never taken for another site's.

#include <QUrl>

bool MayBeSameSite(const QUrl& a, const QUrl& b);
