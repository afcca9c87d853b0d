/*
 * Registers itself as the desktop URL handler for http and https, and adds each address opened to
 * the caller's list until it is destroyed.
 */
#include "support/UrlCatcher.h"

#include <QDesktopServices>

UrlCatcher::UrlCatcher(QStringList& opened)
    : opened_(opened)
{
    for (const char* scheme : {"http", "https"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
}

UrlCatcher::~UrlCatcher()
{
    for (const char* scheme : {"http", "https"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}
