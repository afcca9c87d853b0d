#pragma once
// Loading a page into a web view and waiting for the engine to finish it.

#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

class HTMLViewer;

// The file URL of a fixture under tests/fixtures.
QString FixtureUrl(const QString& name);
// Loads `url` and waits until the engine has finished the load; false when
// it did not finish in time, or not well.
bool LoadAndWait(HTMLViewer& view, const QString& url, int timeoutMs = 20000);

// A web view of its own, shown in a window of 640 x 400.
std::unique_ptr<HTMLViewer> ShownViewer();
// The document's title as the page's own scripts see it, or "<no answer>".
QString PageTitle(HTMLViewer& view);
// What `expression` gives, as text, in the page's own script world, or "<no answer>".
QString PageValue(HTMLViewer& view, const QString& expression);
// A script's answer as text, or "<nothing>" when there was none.
QString AnswerText(const std::optional<QVariant>& answer);
