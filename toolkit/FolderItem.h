#pragma once
// A file or folder on disk, by path.

#include <QString>

class FolderItem {
public:
    FolderItem() = default;
    explicit FolderItem(const QString& path) : path_(path) {}

    QString NativePath() const { return path_; }
    // The item's file URL, its path escaped as a URL needs.
    QString URLPath() const;
    bool Exists() const;
    // The item named `name` inside this folder.
    FolderItem Child(const QString& name) const;

private:
    QString path_;
};

namespace SpecialFolder {
// The per-user folder that holds preference files, made when it is missing.
FolderItem Preferences();
} // namespace SpecialFolder
