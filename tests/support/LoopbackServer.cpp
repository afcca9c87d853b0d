/*
 * Serves HTTP on the loopback address through a QTcpServer. Accept wires each new socket to
 * ReadFrom and gives it an empty buffer in heads_. ReadFrom gathers bytes until the blank line
 * that ends the head, parses it into a Request, appends it to requests_ and emits requestReceived.
 * Answer then finds the route and writes the reply, at once or from timers. Once a socket's head
 * is complete it leaves heads_, so any later bytes on it, such as a request body, are read and
 * thrown away.
 */
#include "support/LoopbackServer.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {
const char* reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 304: return "Not Modified";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    // A status missing from this table still gets a reason phrase, so the status line stays well
    // formed.
    default: return "Status";
    }
}

// Requests bigger than this are cut off; tests never send such.
constexpr qsizetype kMaxHead = 64 * 1024;
} // namespace

QByteArray LoopbackServer::Request::Header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

LoopbackServer::LoopbackServer(QObject* parent)
    : QObject(parent)
    , server_(new QTcpServer(this))
{
    connect(server_, &QTcpServer::newConnection, this, &LoopbackServer::Accept);
    // Port 0 lets the system choose a free port; a failed listen shows only through IsListening.
    server_->listen(QHostAddress::LocalHost, 0);
}

LoopbackServer::~LoopbackServer() = default;

bool LoopbackServer::IsListening() const { return server_->isListening(); }
quint16 LoopbackServer::Port() const { return server_->serverPort(); }

QUrl LoopbackServer::Url(const QString& path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(Port()).arg(path));
}

void LoopbackServer::Serve(const QString& path, const Response& response)
{
    // insert replaces any earlier route for the same path.
    routes_.insert(path, response);
}

void LoopbackServer::Serve(const QString& path, const QByteArray& body)
{
    Response r;
    r.body = body;
    Serve(path, r);
}

QList<LoopbackServer::Request> LoopbackServer::RequestsFor(const QString& path) const
{
    QList<Request> found;
    for (const Request& r : requests_) {
        if (r.path == path)
            found << r;
    }
    return found;
}

void LoopbackServer::Accept()
{
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        // Sockets are children of the server, so a held connection ends with it.
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { ReadFrom(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            heads_.remove(socket);
            socket->deleteLater();
        });
        // The empty entry marks this socket as still waiting for its request head.
        heads_.insert(socket, {});
    }
}

void LoopbackServer::ReadFrom(QTcpSocket* socket)
{
    // One request per connection: gather its head, then answer once.
    const auto pending = heads_.find(socket);
    // A socket missing from heads_ has already had its head parsed, so whatever else arrives on it
    // is drained and ignored.
    if (pending == heads_.end()) {
        socket->readAll();
        return;
    }
    *pending += socket->readAll();
    const QByteArray head = *pending;
    const qsizetype end = head.indexOf("\r\n\r\n");
    // No blank line yet means the head is incomplete, so this waits for more; past kMaxHead the
    // connection is aborted and never recorded.
    if (end < 0) {
        if (head.size() > kMaxHead) {
            heads_.erase(pending);
            socket->abort();
        }
        return;
    }
    // Removed before answering, so a second request on the same connection only ever gets drained.
    heads_.erase(pending);

    // Splitting on '\n' and trimming each line also strips the '\r'; a header line with no colon,
    // or one that starts with a colon, is skipped.
    const QList<QByteArray> lines = head.left(end).split('\n');
    Request request;
    const QList<QByteArray> start = lines.value(0).trimmed().split(' ');
    request.method = start.value(0);
    const QByteArray target = start.value(1);
    const qsizetype q = target.indexOf('?');
    // Only the path is percent-decoded; the query stays raw. "/a%20b?x=1" gives path "/a b" and
    // query "x=1". A start line with no target gives an empty path.
    request.path = QUrl::fromPercentEncoding(q < 0 ? target : target.left(q));
    request.query = q < 0 ? QString() : QString::fromLatin1(target.mid(q + 1));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            request.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    requests_.append(request);
    // The request is recorded before the signal, so a slot that reads Requests() already sees it.
    emit requestReceived(request.path);
    Answer(socket, request);
}

void LoopbackServer::Answer(QTcpSocket* socket, const Request& request)
{
    Response response;
    const auto it = routes_.constFind(request.path);
    if (it != routes_.constEnd()) {
        response = *it;
    } else {
        response.status = 404;
        response.body = "<!DOCTYPE html><title>Not Found</title><p>Not Found</p>";
    }
    // With Never nothing is written and nothing times out; the socket stays open as a child of the
    // server until the peer disconnects or the server is destroyed.
    if (response.delayMs == Never)
        return;

    QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) + "\r\n";
    bool hasType = false;
    for (const auto& [key, value] : response.headers) {
        hasType = hasType || key.compare("Content-Type", Qt::CaseInsensitive) == 0;
        out += key + ": " + value + "\r\n";
    }
    if (!hasType)
        out += "Content-Type: text/html; charset=utf-8\r\n";
    // The length counts both parts even for HEAD, where neither is sent: a body of 10 bytes and a
    // rest of 5 give "Content-Length: 15".
    out += "Content-Length: " + QByteArray::number(response.body.size() + response.rest.size()) + "\r\n";
    out += "Cache-Control: no-store\r\nConnection: close\r\n\r\n";
    if (request.method != "HEAD")
        out += response.body;

    const bool headOnly = request.method == "HEAD";
    // The QPointer lets a delayed send skip a socket that has been deleted since. For HEAD the
    // rest is cleared as well, so the connection closes right after the head.
    auto send = [socket = QPointer<QTcpSocket>(socket), out, rest = headOnly ? QByteArray() : response.rest,
                 restDelay = response.restDelayMs] {
        if (!socket)
            return;
        socket->write(out);
        if (rest.isEmpty()) {
            socket->disconnectFromHost();
            return;
        }
        // The flush pushes the first part onto the wire before the timer, so the client sees a
        // partial page.
        socket->flush();
        // The socket is the timer's context, so the timer is cancelled if the socket goes away
        // first.
        QTimer::singleShot(restDelay, socket, [socket, rest] {
            if (!socket)
                return;
            socket->write(rest);
            socket->disconnectFromHost();
        });
    };
    if (response.delayMs > 0)
        QTimer::singleShot(response.delayMs, socket, send);
    else
        send();
}
