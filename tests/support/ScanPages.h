#pragma once
// Pages for the scans, for the loopback server, and what the lists of a scan
// show of them: every row tells which page it comes from and where it
// stands, so that a list that mixes two states, skips a row or repeats one
// gives itself away.

#include <QByteArray>
#include <QString>
#include <QStringList>

class MainWindow;

// One image, then `links` links /l0, /l1, ...; `tail` ends the page.
QByteArray LinksPage(int links, const QByteArray& tail = {});
// A script that adds those links to the end of the body.
QByteArray LinksScript(int links);
// `images` images, image k with the source "data:,i<k>", the alt text i<k>,
// k+1 pixels wide and 1 high (hidden, so that no layout changes that);
// `tail` ends the page.
QByteArray ImagesPage(int images, const QByteArray& tail = {});
// Those images' tags.
QByteArray ImageTags(int images);
// A form of 20 fields (FormPage's page "f") whose page is busy for `busyMs` whenever its title
// changes, as every value read changes it: every answer comes, each one
// late. `tail` ends the page.
QByteArray SlowFormPage(int busyMs, const QByteArray& tail = {});
// Runs `script` in the page once its title has changed `times` times: every
// value that a scan reads changes it once.
QByteArray AtTitleChange(int times, const QByteArray& script);

// The rows of the list that the scan of tab `tab` fills, one text each:
// a field as "name|type|value" (FieldsListed), a link as the path of its
// address, an image as "src|alt|size".
QStringList RowsListed(const MainWindow& window, qint64 tab);
// The first `count` rows of that list for a page of FormPages' page
// `page`, of LinksPage (`page` "/l") or of ImagesPage (`page` "i").
QStringList RowsOf(qint64 tab, const QString& page, int count);
