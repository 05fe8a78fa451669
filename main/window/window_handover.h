#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

class QLocalServer;

namespace kelvane {

// One window per user and game. The first start listens on a local socket that only its user can reach;
// a later start hands its files to that window instead of opening a second one on the same game.
class WindowHandover final : public QObject {
    Q_OBJECT
public:
    // The socket for this user's game: in the user's runtime folder (the temporary folder without one),
    // named after the game's data folder, so launchers on other data folders keep their own windows.
    static QString socketPath();

    // Gives files to the window listening at socket, which then comes to the front; true once it took
    // them. A socket nobody answers on (left by a launcher that was killed) or that another user owns
    // gets nothing.
    static bool handTo(const QString& socket, const QList<QUrl>& files);

    // Listens at socket for later starts, in place of a socket left behind; false when it cannot.
    bool listen(const QString& socket);

signals:
    // A later start handed these files over (none when it was started without any).
    void handedOver(const QList<QUrl>& files);

private:
    void take();

    QLocalServer* m_server = nullptr;
};

} // namespace kelvane
