// The offer to show or copy the address of a page's subframe.

#include "window/MainWindow.h"

#include "toolkit/MessageDialog.h"
#include "toolkit/Services.h"

bool MainWindow::AskURL(const QString& url)
{
    MessageDialog dialog;
    dialog.SetIcon(1);
    dialog.ActionButton().SetCaption(QStringLiteral("Show"));
    dialog.CancelButton().SetVisible(true);
    dialog.AlternateActionButton().SetVisible(true);
    dialog.AlternateActionButton().SetCaption(QStringLiteral("Copy URL"));
    dialog.SetMessage(QStringLiteral(
        "This website contains no forms, but it has a subframe. Do you want to load this frame instead?"));
    dialog.SetExplanation(url);

    const MessageDialogButton* chosen = dialog.ShowModal();
    if (chosen == &dialog.ActionButton()) {
        // Selecting the tab shows the Website controls again through Tabs_Change.
        Tabs()->SetValue(0);
        web()->LoadURL(url);
        return true;
    }
    if (chosen == &dialog.AlternateActionButton()) {
        Clipboard clipboard;
        clipboard.SetText(url);
        clipboard.Close();
        return true;
    }
    return false;
}
