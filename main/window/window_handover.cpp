#include "window_handover.h"

#include "core/game/locations.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <memory>
#include <unistd.h>

namespace kelvane {

namespace {

// One location per line, then an empty line; the window answers with this once it has them.
constexpr QByteArrayView taken = "taken\n";
// Long enough for a window busy painting a large mod list, short enough that a hung one does not keep
// the player from a window of their own.
constexpr int answerMilliseconds = 5000;
// The most a later start may send: each location is a path, and no start names thousands of files.
constexpr qint64 maximumRequestBytes = 1 << 20;

} // namespace

QString WindowHandover::socketPath()
{
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::tempPath();
    QByteArray game
        = QCryptographicHash::hash(QByteArray::fromStdString(dataURL().string()), QCryptographicHash::Sha256)
              .toHex()
              .left(16);
    return QStringLiteral("%1/kelvane-launcher-%2-%3").arg(folder).arg(::getuid()).arg(QString::fromLatin1(game));
}

bool WindowHandover::handTo(const QString& socket, const QList<QUrl>& files)
{
    // In a shared temporary folder someone else may have put a socket at this name to collect the paths.
    QFileInfo owner(socket);
    if (!owner.exists() || owner.ownerId() != ::getuid())
        return false;
    QLocalSocket connection;
    connection.connectToServer(socket);
    if (!connection.waitForConnected(answerMilliseconds))
        return false;
    QByteArray request;
    for (const QUrl& file : files)
        request += file.toEncoded() + '\n';
    connection.write(request + '\n');
    QByteArray answer;
    while (answer.size() < taken.size() && connection.waitForReadyRead(answerMilliseconds))
        answer += connection.readAll();
    return answer == taken;
}

bool WindowHandover::listen(const QString& socket)
{
    // Reaching here, nobody answered at socket: what is there was left by a launcher that is gone.
    QLocalServer::removeServer(socket);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &WindowHandover::take);
    return m_server->listen(socket);
}

void WindowHandover::take()
{
    while (QLocalSocket* connection = m_server->nextPendingConnection()) {
        connect(connection, &QLocalSocket::disconnected, connection, &QObject::deleteLater);
        auto request = std::make_shared<QByteArray>();
        connect(connection, &QLocalSocket::readyRead, this, [this, connection, request] {
            *request += connection->readAll();
            if (request->size() > maximumRequestBytes) {
                connection->abort();
                return;
            }
            if (!request->endsWith("\n\n") && *request != "\n")
                return;
            QList<QUrl> files;
            for (const QByteArray& line : request->split('\n')) {
                QUrl file = QUrl::fromEncoded(line, QUrl::StrictMode);
                if (!line.isEmpty() && file.isLocalFile())
                    files << file;
            }
            request->clear();
            connection->write(taken.data(), taken.size());
            connection->disconnectFromServer();
            emit handedOver(files);
        });
    }
}

} // namespace kelvane
