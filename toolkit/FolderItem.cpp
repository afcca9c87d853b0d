#include "toolkit/FolderItem.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

QString FolderItem::URLPath() const
{
    return QString::fromUtf8(QUrl::fromLocalFile(path_).toEncoded());
}

bool FolderItem::Exists() const
{
    return !path_.isEmpty() && QFileInfo::exists(path_);
}

FolderItem FolderItem::Child(const QString& name) const
{
    return FolderItem(QDir(path_).filePath(name));
}

FolderItem SpecialFolder::Preferences()
{
    // A new account may have no configuration folder yet; the desktop's rule is
    // to make it on first use. Where that fails the folder stays missing, and
    // whoever writes there finds out.
    const QString path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (!path.isEmpty() && !QFileInfo::exists(path))
        QDir().mkpath(path);
    return FolderItem(path);
}
