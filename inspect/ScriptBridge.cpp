// The script bridge: every value read from the page comes through here, as
// the page's title after the expression was assigned to it.

#include "window/MainWindow.h"

#include "toolkit/HTMLViewerExtension.h"

QString MainWindow::JS(const QString& expression)
{
    // The accessor raises NilObjectException when the window has no web view.
    if (!IERunJavaScriptTWK(*web(), QStringLiteral("document.title=") + expression))
        return QString();
    return IETitleTWK(*web());
}
