// The ten latest URLs: the rows of the history popup, kept in the preference
// "URLs" across runs.

#include "window/MainWindow.h"

#include "prefs/Pref.h"
#include "toolkit/Text.h"

namespace {
const QString kKey = QStringLiteral("URLs");
constexpr qint64 kKept = 10;
} // namespace

void MainWindow::Event_Open()
{
    const QVariant stored = Pref::Value(kKey);
    const QString value = stored.isValid() ? stored.toString() : QString();
    PopupMenu* popup = PopupURL();
    for (const QString& url : Split(ReplaceLineEndings(value, EndOfLine()), EndOfLine()))
        popup->AddRow(url);
    InitDone = true;
}

void MainWindow::AddURL(const QString& url)
{
    InitDone = false;
    PopupMenu* popup = PopupURL();
    for (qint64 row = 0; row < popup->ListCount(); ++row) {
        if (popup->List(row) == url) {
            popup->SetListIndex(row);
            InitDone = true;
            return;
        }
    }
    popup->InsertRow(0, url);
    if (popup->ListCount() > kKept)
        popup->RemoveRow(kKept);
    QStringList rows;
    for (qint64 row = 0; row < popup->ListCount(); ++row)
        rows << popup->List(row);
    Pref::SetValue(kKey, Join(rows, EndOfLine()));
    popup->SetListIndex(0);
    InitDone = true;
}
