#pragma once
// Loading a page into a web view and waiting for the engine to finish it.

#include <QString>

class HTMLViewer;

// The file URL of a fixture under tests/fixtures.
QString FixtureUrl(const QString& name);
// Loads `url` and waits until the engine has finished the load; false when
// it did not finish in time, or not well.
bool LoadAndWait(HTMLViewer& view, const QString& url, int timeoutMs = 20000);
