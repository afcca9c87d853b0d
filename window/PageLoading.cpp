// Loading pages from the URL field, the history popup and a local file, and
// showing how each load goes.

#include "window/MainWindow.h"

#include "toolkit/MsgBox.h"
#include "toolkit/Services.h"
#include "toolkit/Text.h"

namespace {
// A text without "://" anywhere is taken for an address on the web.
QString normalised(const QString& url)
{
    if (InStr(url, QStringLiteral("://")) == 0)
        return QStringLiteral("http://") + url;
    return url;
}
} // namespace

void MainWindow::load()
{
    const QString url = normalised(iURL()->Text());
    const QString agent = UserAgent()->Text();
    // An empty field leaves the viewer's user agent as it already is.
    if (Len(agent) > 0)
        web()->SetUserAgent(agent);
    web()->LoadURL(url);
    // The history records the normalised form, after the load has started.
    AddURL(url);
}

void MainWindow::LoadButton_Action(PushButton&)
{
    load();
}

bool MainWindow::iURL_KeyDown(TextField&, const QString& key)
{
    const qint64 code = Asc(key);
    // Codes 3 and 13 start a load and consume the key; any other key is passed on.
    if (code == 3 || code == 13) {
        load();
        return true;
    }
    return false;
}

void MainWindow::PopupURL_Change(PopupMenu& popup)
{
    // This guard keeps the popup's own refills in Event_Open and AddURL from starting loads.
    if (!InitDone)
        return;
    if (popup.ListIndex() < 0)
        return;
    const QString url = normalised(popup.List(popup.ListIndex()));
    iURL()->SetText(url);
    // The page is loaded without AddURL, so the history is not recorded again.
    web()->LoadURL(url);
}

void MainWindow::AddMenuHandlers()
{
    AddMenuHandler(QStringLiteral("FileOpen"), [this] { return FileOpen_Action(); });
}

bool MainWindow::FileOpen_Action()
{
    const std::optional<FolderItem> file = GetOpenFolderItem(QString());
    // A cancelled dialog loads nothing; true is returned either way.
    if (!file)
        return true;
    const QString url = file->URLPath();
    iURL()->SetText(url);
    AddURL(url);
    web()->LoadURL(url);
    return true;
}

void MainWindow::web_DocumentBegin(HTMLViewer&, const QString&)
{
    ProgressBar1()->SetValue(0);
}

void MainWindow::web_DocumentProgressChanged(HTMLViewer&, const QString&, qint64 progress)
{
    ProgressBar1()->SetValue(progress);
}

void MainWindow::web_DocumentComplete(HTMLViewer&, const QString&)
{
    ProgressBar1()->SetValue(100);
}

void MainWindow::web_Error(HTMLViewer&, qint64, const QString& message)
{
    MsgBox(message);
}

bool MainWindow::web_CancelLoad(HTMLViewer&, const QString&)
{
    return false;
}

void MainWindow::web_Open(HTMLViewer&)
{
}
