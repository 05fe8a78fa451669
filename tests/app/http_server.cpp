/*
 * Answers HTTP requests on a loopback port from a table of routes, including slow, broken and
 * missing answers. Each connection gathers its request until the head is complete, then gets one
 * answer chosen by the route's behaviour. A Paced answer is finished by later sendPiece calls.
 * Sockets and timers work through signals, so the test must keep its event loop running.
 */
#include "http_server.h"

#include <QTimer>

namespace kelvane::testing {

HttpServer::HttpServer()
{
    // Port 0 lets the system choose a free port, which url reads back from the server.
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            m_sockets << socket;
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
        }
    });
}

HttpServer::~HttpServer()
{
    for (const QPointer<QTcpSocket>& socket : m_sockets) {
        if (socket)
            socket->abort();
    }
}

QUrl HttpServer::url(const QString& path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
}

void HttpServer::answer(QTcpSocket* socket)
{
    // A request may arrive in several reads, so its bytes are kept on the socket until the blank
    // line that ends the head.
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    if (!request.contains("\r\n\r\n") || socket->property("answered").toBool())
        return;
    socket->setProperty("answered", true);
    QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
    QString path = words.size() > 1 ? QString::fromUtf8(words[1]) : QString();
    // Counted before the behaviour is looked at, so a request that is never answered or has no
    // route still shows in requests.
    m_requests[path] += 1;
    Route route = m_routes.value(path, Route { 404, "<html><body>Not Found</body></html>" });
    if (route.behaviour == Behaviour::NeverAnswer)
        return;
    QByteArray length = route.sized ? "Content-Length: " + QByteArray::number(route.body.size()) + "\r\n" : "";
    static const QHash<int, QByteArray> reasons { { 200, "OK" }, { 400, "Bad Request" }, { 404, "Not Found" },
        { 418, "I'm a teapot" }, { 500, "Internal Server Error" } };
    QByteArray head = "HTTP/1.1 " + QByteArray::number(route.status) + " " + reasons.value(route.status, "Status")
        + "\r\nContent-Type: application/octet-stream\r\n" + length + "Connection: close\r\n\r\n";
    if (route.behaviour == Behaviour::Paced) {
        socket->write(head);
        m_paced = socket;
        m_heldBack = route.body;
        return;
    }
    if (route.behaviour == Behaviour::Trickle) {
        socket->write(head);
        auto* pieces = new QTimer(socket);
        // Sends 64 KiB every 20 ms: a body of 150000 bytes goes out as 65536, 65536 and 18928. The
        // timer belongs to the socket and goes with it.
        connect(pieces, &QTimer::timeout, socket, [socket, pieces, body = route.body, sent = qsizetype(0)]() mutable {
            constexpr qsizetype piece = 64 * 1024;
            socket->write(body.mid(sent, piece));
            sent += piece;
            if (sent < body.size())
                return;
            pieces->stop();
            socket->disconnectFromHost();
        });
        pieces->start(20);
        return;
    }
    if (route.behaviour == Behaviour::CutOffHalfway) {
        socket->write(head + route.body.left(route.body.size() / 2));
        socket->flush();
        // abort drops unsent bytes, so the first half is pushed out before it.
        socket->waitForBytesWritten(1000);
        socket->abort();
        return;
    }
    socket->write(head + route.body);
    socket->disconnectFromHost();
}

bool HttpServer::sendPiece(qsizetype bytes)
{
    if (!m_paced)
        return false;
    m_paced->write(m_heldBack.left(bytes));
    m_heldBack.remove(0, bytes);
    // Ten bytes held back and taken four at a time go out as 4, 4 and 2, and the third call closes
    // the connection.
    if (m_heldBack.isEmpty()) {
        m_paced->disconnectFromHost();
        m_paced = nullptr;
    }
    return true;
}

} // namespace kelvane::testing
