#include "toolkit/WebViewSurface.h"

#include <QOpenGLWidget>
#include <QWebEngineView>

void ReadyForWebViews(QWidget& window)
{
    if (window.findChildren<QWebEngineView*>().isEmpty() || window.findChild<QOpenGLWidget*>())
        return;
    // Never shown, so it never makes a GL context of its own.
    auto* marker = new QOpenGLWidget(&window);
    marker->hide();
}
