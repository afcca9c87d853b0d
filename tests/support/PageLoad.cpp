#include "support/PageLoad.h"

#include "toolkit/HTMLViewer.h"

#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

QString FixtureUrl(const QString& name)
{
    return QUrl::fromLocalFile(QStringLiteral(QB_FIXTURES "/") + name).toString();
}

bool LoadAndWait(HTMLViewer& view, const QString& url, int timeoutMs)
{
    QSignalSpy finished(view.View()->page(), &QWebEnginePage::loadFinished);
    view.LoadURL(url);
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
    QString text = QStringLiteral("<no answer>");
    bool answered = false;
    view.View()->page()->runJavaScript(expression, QWebEngineScript::MainWorld, [&](const QVariant& value) {
        text = value.toString();
        answered = true;
    });
    (void)QTest::qWaitFor([&answered] { return answered; }, 20000);
    return text;
}

QString AnswerText(const std::optional<QVariant>& answer)
{
    return answer ? answer->toString() : QStringLiteral("<nothing>");
}
