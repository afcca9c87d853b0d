/*
 * Sends each document operation to the viewer's DocumentReader while one is set, so that a scan
 * decides which answers count; without a reader, the viewer itself runs it.
 */
#include "toolkit/HTMLViewerExtension.h"

#include "toolkit/DocumentReader.h"
#include "toolkit/HTMLViewer.h"

bool IERunJavaScriptTWK(HTMLViewer& ref, const QString& JavaScript)
{
    if (DocumentReader* reader = ref.Reader())
        return reader->RunReadingTitle(JavaScript);
    return ref.RunScriptReadingTitle(JavaScript);
}

QString IETitleTWK(HTMLViewer& ref)
{
    return ref.DocumentTitle();
}

QString IEHTMLTextTWK(HTMLViewer& ref)
{
    if (DocumentReader* reader = ref.Reader())
        return reader->HTML();
    return ref.DocumentHTML();
}
