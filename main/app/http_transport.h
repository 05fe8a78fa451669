#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <chrono>
#include <functional>
#include <optional>

class QIODevice;
class QNetworkAccessManager;
class QNetworkReply;

namespace kelvane {

// The launcher's one way onto the network: plain GET requests that give up once a transfer has stayed
// silent for the timeout. A request fails when it brought no complete answer or the server answered with
// a status of 400 or more; its failure reads "Download failed: " followed by the reason, and whatever
// body arrived still comes with it.
class HttpTransport final : public QObject {
public:
    explicit HttpTransport(QObject* parent = nullptr);

    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }

    // The bytes received so far and the total the server announced, -1 when it announced none.
    using Progress = std::function<void(qint64 received, qint64 total)>;

    // Each transfer returns its reply while it runs; aborting it stops the transfer, which then fails.

    // The answer at location, kept in memory. A body larger than the feed's limit stops the transfer and
    // fails. Whatever arrived before a failure comes with it.
    QPointer<QNetworkReply> read(
        const QUrl& location, std::function<void(const QByteArray& body, std::optional<QString> failure)> done);

    // The answer at location, written to sink as it arrives so that a large package never sits in memory
    // whole. A write that fails stops the transfer, and the failure gives the sink's reason, not the
    // cancelled transfer's.
    QPointer<QNetworkReply> download(const QUrl& location, QIODevice& sink,
        std::function<void(std::optional<QString> failure)> done, Progress progress = {});

private:
    QNetworkAccessManager* m_network = nullptr;
    std::chrono::milliseconds m_timeout { std::chrono::seconds(60) };
};

} // namespace kelvane
