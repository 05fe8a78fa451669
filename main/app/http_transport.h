#pragma once

#include <QByteArray>
#include <QObject>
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
// silent for the timeout. An answer with an error status still carries a body, and that body is what
// counts; only a request that brought no complete answer has failed, and its failure reads
// "Download failed: " followed by the reason.
class HttpTransport final : public QObject {
public:
    explicit HttpTransport(QObject* parent = nullptr);

    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }

    // The answer at location, kept in memory. A body larger than the feed's limit stops the transfer and
    // fails. Whatever arrived before a failure comes with it.
    void read(const QUrl& location, std::function<void(const QByteArray& body, std::optional<QString> failure)> done);

    // The answer at location, written to sink as it arrives so that a large package never sits in memory
    // whole. A write that fails stops the transfer, and the failure gives the sink's reason, not the
    // cancelled transfer's.
    void download(const QUrl& location, QIODevice& sink, std::function<void(std::optional<QString> failure)> done);

private:
    QNetworkAccessManager* m_network = nullptr;
    std::chrono::milliseconds m_timeout { std::chrono::seconds(60) };
};

} // namespace kelvane
