#pragma once
// Services of the desktop: the open-file dialog, the user's browser, the clipboard.

#include "toolkit/FolderItem.h"

#include <optional>

// Shows the open-file dialog; the chosen file, or nothing when the user
// cancels or the window is closing.
// `filter` names file types; the empty text allows every file.
std::optional<FolderItem> GetOpenFolderItem(const QString& filter);

// Opens `url` in the user's web browser.
void ShowURL(const QString& url);

class Clipboard {
public:
    QString Text() const;
    void SetText(const QString& text);
    void Close() {}
};
