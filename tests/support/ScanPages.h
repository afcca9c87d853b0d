#pragma once
// Pages that keep a scan busy, for the loopback server.

#include <QByteArray>

// One image, then `links` links /l0, /l1, ...; `tail` ends the page.
QByteArray LinksPage(int links, const QByteArray& tail = {});
// A form of 20 fields (FormPage's page "f") whose page is busy for `busyMs` whenever its title
// changes, as every value read changes it: every answer comes, each one
// late. `tail` ends the page.
QByteArray SlowFormPage(int busyMs, const QByteArray& tail = {});
