/*
 * Test helpers around an HTMLViewer. LoadAndWait starts a load and waits for the engine's
 * loadFinished. PageValue evaluates an expression in the page's main script world and waits for
 * its answer. ShownViewer gives a viewer already on screen at 640 by 400, and FixtureUrl builds
 * the file URL of a file under the QB_FIXTURES folder.
 */
#include "support/PageLoad.h"

#include "toolkit/HTMLViewer.h"

#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

#include <memory>
#include <optional>

QString FixtureUrl(const QString& name)
{
    return QUrl::fromLocalFile(QStringLiteral(QB_FIXTURES "/") + name).toString();
}

bool LoadAndWait(HTMLViewer& view, const QString& url, int timeoutMs)
{
    // The spy is made before LoadURL, so a load that finishes at once is still caught.
    QSignalSpy finished(view.View()->page(), &QWebEnginePage::loadFinished);
    view.LoadURL(url);
    // Passes only when a loadFinished arrives in time and the last one reports success.
    return finished.wait(timeoutMs) && finished.last().value(0).toBool();
}

std::unique_ptr<HTMLViewer> ShownViewer()
{
    auto viewer = std::make_unique<HTMLViewer>();
    viewer->Widget()->resize(640, 400);
    viewer->Widget()->show();
    return viewer;
}

QString PageTitle(HTMLViewer& view)
{
    return PageValue(view, QStringLiteral("document.title"));
}

QString PageValue(HTMLViewer& view, const QString& expression)
{
    // Shared: an answer later than the wait must find something to write to.
    const auto answer = std::make_shared<std::optional<QString>>();
    view.View()->page()->runJavaScript(expression, QWebEngineScript::MainWorld,
                                       [answer](const QVariant& value) { *answer = value.toString(); });
    (void)QTest::qWaitFor([answer] { return answer->has_value(); }, 20000);
    return answer->value_or(QStringLiteral("<no answer>"));
}

QString AnswerText(const std::optional<QVariant>& answer)
{
    return answer ? answer->toString() : QStringLiteral("<nothing>");
}
