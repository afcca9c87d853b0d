#pragma once
// The three operations on a viewer's loaded document that the page scans rest
// on: run a script, read the title, read the HTML text. Each is one round
// trip to the page, bounded in time like every wait of the viewer. While a
// scan reads the document (the viewer's DocumentReader), the scan runs them
// and decides which answers count.

#include <QString>

class HTMLViewer;

// Runs `JavaScript` in the document loaded in `ref` and, in the same round
// trip, takes the text that it wrote to the document's title; true when the
// script ran.
bool IERunJavaScriptTWK(HTMLViewer& ref, const QString& JavaScript);
// That text, as the last successful run took it: exactly what the script
// assigned, converted to text by the page's script engine, whatever the page
// did to its title meanwhile. The engine's own title before any run.
QString IETitleTWK(HTMLViewer& ref);
// The document's HTML text; empty when the page gives none.
QString IEHTMLTextTWK(HTMLViewer& ref);
