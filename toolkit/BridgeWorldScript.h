#pragma once
// The page-side half of the bridge: the script that the viewer installs in
// its own script world of every document, and the names of what it defines.

#include <QString>

// The title writer, the views through which a run reads the forms' own
// properties, and the run function named below.
QString BridgeWorldScript();
// The function of that world that runs a script text as a whole and answers
// with the text that it last wrote to the title, in a pair as
// HTMLViewer::EvaluateScript's runs do.
inline constexpr char kBridgeRun[] = "runReadingTitle";
