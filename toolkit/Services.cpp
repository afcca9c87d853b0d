/*
 * Picks one existing file through Qt's own dialog, shown only when a BoxHold allows it and
 * parented to that hold's owner; hands addresses to the desktop; and reads or sets the application
 * clipboard's text.
 */
#include "toolkit/Services.h"

#include "toolkit/BoxHold.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QUrl>

std::optional<FolderItem> GetOpenFolderItem(const QString& filter)
{
    const BoxHold hold;
    if (!hold.MayOpen())
        return std::nullopt;
    // Qt's own dialog, so that it looks and behaves alike on every desktop.
    QFileDialog dialog(hold.Owner());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (!filter.isEmpty())
        dialog.setNameFilter(filter);
    // A rejected dialog and an empty selection both read as a cancel; ExistingFile mode lets only
    // one file be chosen, so the first is the answer.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return FolderItem(dialog.selectedFiles().constFirst());
}

void ShowURL(const QString& url)
{
    QDesktopServices::openUrl(QUrl(url));
}

QString Clipboard::Text() const
{
    return QGuiApplication::clipboard()->text();
}

void Clipboard::SetText(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}
