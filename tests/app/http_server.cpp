#include "http_server.h"

namespace kelvane::testing {

HttpServer::HttpServer()
{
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
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    if (!request.contains("\r\n\r\n") || socket->property("answered").toBool())
        return;
    socket->setProperty("answered", true);
    QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
    QString path = words.size() > 1 ? QString::fromUtf8(words[1]) : QString();
    m_requests[path] += 1;
    Route route = m_routes.value(path, Route { 404, "<html><body>Not Found</body></html>" });
    if (route.behaviour == Behaviour::NeverAnswer)
        return;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(route.status)
        + " Status\r\nContent-Type: application/octet-stream\r\n"
        + "Content-Length: " + QByteArray::number(route.body.size()) + "\r\nConnection: close\r\n\r\n";
    if (route.behaviour == Behaviour::CutOffHalfway) {
        socket->write(head + route.body.left(route.body.size() / 2));
        socket->flush();
        socket->waitForBytesWritten(1000);
        socket->abort();
        return;
    }
    socket->write(head + route.body);
    socket->disconnectFromHost();
}

} // namespace kelvane::testing
