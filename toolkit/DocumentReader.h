#pragma once
// A reading of a viewer's document that takes over, while it lasts, the
// document operations that the scans rest on (HTMLViewerExtension): a scan
// (PageScan), which decides which answers it keeps.

#include <QString>

class DocumentReader {
public:
    // Runs `script` through the bridge and, when it keeps the answer, has the
    // viewer keep the text the script wrote to the title; false when the
    // script did not run or the answer is none to keep.
    virtual bool RunReadingTitle(const QString& script) = 0;
    // The document's HTML text; empty when there is none to keep.
    virtual QString HTML() = 0;

protected:
    ~DocumentReader() = default;
};
