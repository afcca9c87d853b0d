#include "support/PageLoad.h"

#include "toolkit/HTMLViewer.h"

#include <QSignalSpy>
#include <QUrl>
#include <QWebEnginePage>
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
