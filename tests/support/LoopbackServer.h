#pragma once
// A tiny HTTP/1.1 server for tests, on 127.0.0.1 at a port the system picks.
//
//     LoopbackServer server;                       // listens at once
//     server.Serve("/page", "<p>hi</p>");          // 200, text/html
//     server.Serve("/gone", {404, "<p>no</p>"});
//     server.Serve("/csp", {200, body, {{"Content-Security-Policy", "script-src 'none'"}}});
//     view.load(server.Url("/page"));
//     QTRY_VERIFY(!server.RequestsFor("/page").isEmpty());
//     server.RequestsFor("/page").last().Header("User-Agent");
//
// Paths not served answer 404 with a short body. Every request is recorded
// (method, path, query, headers) in the order it arrived, whether served or
// not; request bodies are read and dropped. Each answer closes its connection. A response with `delayMs` set is
// sent that much later; `LoopbackServer::Never` holds the connection open
// without an answer until the server goes, which keeps a load pending for as
// long as a test needs. A response with a `rest` sends its body at once and
// the rest later, which keeps a page being parsed. It runs on the thread's
// event loop, so tests wait with QTRY_* or a QSignalSpy.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>

class QTcpServer;
class QTcpSocket;

class LoopbackServer : public QObject {
    Q_OBJECT
public:
    static constexpr int Never = -1;

    struct Response {
        int status = 200;
        QByteArray body;
        // Extra headers, sent as given (Content-Type may be overridden here).
        QList<QPair<QByteArray, QByteArray>> headers;
        // Milliseconds before the answer goes out; Never for no answer at all.
        int delayMs = 0;
        // Sent `restDelayMs` after the body, as the end of the same answer:
        // a page that arrives in two parts. Content-Length counts both.
        QByteArray rest = {};
        int restDelayMs = 0;
    };

    struct Request {
        QByteArray method;
        QString path;  // decoded path, without the query
        QString query; // without the '?'
        QList<QPair<QByteArray, QByteArray>> headers;
        // The value of the first header named `name` (any case), or empty.
        QByteArray Header(const QByteArray& name) const;
    };

    // Starts listening at once; check IsListening().
    explicit LoopbackServer(QObject* parent = nullptr);
    ~LoopbackServer() override;

    bool IsListening() const;
    quint16 Port() const;
    // http://127.0.0.1:<port><path>
    QUrl Url(const QString& path = QStringLiteral("/")) const;

    // Answers requests for `path` (exact match, query ignored) with `response`;
    // a later call for the same path replaces the earlier one.
    void Serve(const QString& path, const Response& response);
    // Answers with status 200 and `body` as UTF-8 HTML.
    void Serve(const QString& path, const QByteArray& body);

    QList<Request> Requests() const { return requests_; }
    QList<Request> RequestsFor(const QString& path) const;
    void ClearRequests() { requests_.clear(); }

signals:
    // Emitted for every complete request, once it is recorded.
    void requestReceived(const QString& path);

private:
    void Accept();
    void ReadFrom(QTcpSocket* socket);
    void Answer(QTcpSocket* socket, const Request& request);

    QTcpServer* server_;
    QHash<QString, Response> routes_;
    QHash<QTcpSocket*, QByteArray> heads_; // requests still arriving
    QList<Request> requests_;
};
