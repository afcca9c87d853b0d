#pragma once
// Pages of one form whose every field tells which page it belongs to and
// where it stands: field k of the page called p is named p<k>, is a text
// field and holds pv<k>. So a list that mixes two pages, skips a field or
// shows one half read gives itself away.

#include <QByteArray>
#include <QString>
#include <QStringList>

class MainWindow;

// The fields from..to-1 of page `page`, as markup.
QByteArray FormFields(const QString& page, int from, int to);
// The page's start up to its form's first field, and its end after the last.
QByteArray FormPageHead(const QString& page);
QByteArray FormPageTail();
// A whole page of `fields` fields.
QByteArray FormPage(const QString& page, int fields);

// Fields 0..count-1 of page `page`, as FieldsListed gives them.
QStringList FieldsOf(const QString& page, int count);
// Every field of the window's last forms scan as "name|type|value", form
// after form.
QStringList FieldsListed(const MainWindow& window);
