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
    return FolderItem(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}
