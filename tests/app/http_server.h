#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

namespace kelvane::testing {

// A small HTTP server on 127.0.0.1 for feeds and downloads, with the failures a network can show.
class HttpServer : public QObject {
    Q_OBJECT
public:
    // Trickle sends the body a piece at a time, slowly enough to watch a download's progress. Paced sends
    // only the head and holds the body back for sendPiece, so a test decides when each piece arrives.
    enum class Behaviour { Answer, NeverAnswer, CutOffHalfway, Trickle, Paced };
    struct Route {
        int status = 200;
        QByteArray body;
        Behaviour behaviour = Behaviour::Answer;
        bool sized = true; // with a Content-Length; without one the end of the body is the closed connection
    };

    HttpServer();
    ~HttpServer() override;

    void serve(const QString& path, Route route) { m_routes.insert(path, std::move(route)); }
    void serve(const QString& path, int status, QByteArray body) { serve(path, Route { status, std::move(body) }); }
    QUrl url(const QString& path) const;
    int requests(const QString& path) const { return m_requests.value(path); }
    // Sends the next bytes of the body a Paced route holds back, and closes the connection after the last.
    // False when no such answer is waiting.
    bool sendPiece(qsizetype bytes);

private:
    void answer(QTcpSocket* socket);

    QTcpServer m_server;
    QHash<QString, Route> m_routes;
    QHash<QString, int> m_requests;
    QList<QPointer<QTcpSocket>> m_sockets;
    QPointer<QTcpSocket> m_paced;
    QByteArray m_heldBack;
};

} // namespace kelvane::testing
