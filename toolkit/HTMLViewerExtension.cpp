#include "toolkit/HTMLViewerExtension.h"

#include "toolkit/HTMLViewer.h"

bool IERunJavaScriptTWK(HTMLViewer& ref, const QString& JavaScript)
{
    return ref.RunScriptReadingTitle(JavaScript);
}

QString IETitleTWK(HTMLViewer& ref)
{
    return ref.DocumentTitle();
}

QString IEHTMLTextTWK(HTMLViewer& ref)
{
    return ref.DocumentHTML();
}
