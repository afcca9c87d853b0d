#pragma once
// The three operations on a viewer's loaded document that the page scans rest
// on: run a script, read the title, read the HTML text. Each is one round
// trip to the page, bounded in time like every wait of the viewer.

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

// For the viewer, which installs it in its own script world of every
// document: the title writer, the views through which a run reads the forms'
// own properties, and the run function named below.
QString BridgeWorldScript();
// The function of that world that runs a script text as a whole and answers
// with the text that it last wrote to the title, in a pair as
// HTMLViewer::EvaluateScript's runs do.
inline constexpr char kBridgeRun[] = "runReadingTitle";
