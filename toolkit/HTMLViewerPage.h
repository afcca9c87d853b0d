#pragma once
// The web-engine policy of one HTMLViewer (private to the platform layer):
// which main-frame navigations go ahead, and how the engine's load reports
// become the viewer's events.

#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

class HTMLViewer;
class QWebEngineLoadingInfo;

class HTMLViewerPage : public QWebEnginePage {
public:
    HTMLViewerPage(HTMLViewer& viewer, QWebEngineProfile* profile, QObject* parent);
    ~HTMLViewerPage() override;

    bool HasDocument() const { return hasDocument_; }
    // Ends the page's renderer, then loads `url` once the engine has seen it
    // end; false when there is no renderer to end.
    bool LoadAfterEndingRenderer(const QUrl& url);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    void javaScriptAlert(const QUrl& origin, const QString& message) override;
    bool javaScriptConfirm(const QUrl& origin, const QString& message) override;
    bool javaScriptPrompt(const QUrl& origin, const QString& message, const QString& defaultValue,
                          QString* result) override;

private:
    void LoadingChanged(const QWebEngineLoadingInfo& info);
    void ProgressChanged(int progress);
    void Begin(const QUrl& url);
    void End();

    HTMLViewer& viewer_;
    // Between the start the engine reported and the end of that load.
    bool loading_ = false;
    bool hasDocument_ = false;
    // The navigation that progress reports belong to.
    QString current_;
    // A navigation CancelLoad refused; the engine still reports its start.
    QUrl refused_;
    // To load once the renderer being ended is gone.
    QUrl afterRenderer_;
};

// The viewer's widget. It deletes its page before its other children go, so
// that the page never outlives the profile it was made on.
class HTMLViewerView : public QWebEngineView {
public:
    HTMLViewerView() = default;
    ~HTMLViewerView() override;

    void Show(QWebEnginePage* page);

private:
    QPointer<QWebEnginePage> page_;
};
