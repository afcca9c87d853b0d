#include "toolkit/HTMLViewer.h"
// Placeholder until the web view lands.
#include <QWebEngineView>
#include <QWebEngineProfile>
HTMLViewer::HTMLViewer() : Control(new QWebEngineView), view_(static_cast<QWebEngineView*>(Widget())), profile_(nullptr), page_(nullptr) {}
HTMLViewer::~HTMLViewer() = default;
void HTMLViewer::LoadURL(const QString& url) { view_->load(QUrl(url)); }
QString HTMLViewer::UserAgent() const { return userAgent_; }
void HTMLViewer::SetUserAgent(const QString& a) { userAgent_ = a; }
bool HTMLViewer::HasDocument() const { return false; }
std::optional<QVariant> HTMLViewer::EvaluateScript(const QString&) const { return {}; }
bool HTMLViewer::EditClear_Action() { return false; }
bool HTMLViewer::EditCopy_Action() { return false; }
bool HTMLViewer::EditCut_Action() { return false; }
bool HTMLViewer::EditPaste_Action() { return false; }
bool HTMLViewer::EditSelectAll_Action() { return false; }
void HTMLViewer::EnableMenuItems(MenuItem&) {}
QWebEngineView* HTMLViewer::View() const { return view_; }
