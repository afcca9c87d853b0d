// The script bridge: every value read from the page comes through here, as
// the page's title after the expression was assigned to it.

#include "window/MainWindow.h"

#include "toolkit/HTMLViewerExtension.h"

QString MainWindow::JS(const QString& expression)
{
    HTMLViewer* view = web();
    if (!view)
        throw NilObjectException();
    if (!IERunJavaScriptTWK(*view, QStringLiteral("document.title=") + expression))
        return QString();
    view = web();
    if (!view)
        throw NilObjectException();
    return IETitleTWK(*view);
}
