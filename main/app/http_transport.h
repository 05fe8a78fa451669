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
class QProcess;

namespace kelvane {

class HttpTransfer;

// The launcher's one way onto the network: plain GET requests that give up once a transfer has stayed
// silent for the timeout. A request fails when it brought no complete answer or the server answered with
// a status of 400 or more; its failure reads "Download failed: " followed by the reason, and whatever
// body arrived still comes with it. Each request runs in the fetch helper beside the executable, so this
// process never starts a TLS back end; the answer is handed over as it arrives.
class HttpTransport final : public QObject {
public:
    explicit HttpTransport(QObject* parent = nullptr);

    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }

    // The bytes received so far and the total the server announced, -1 when it announced none.
    using Progress = std::function<void(qint64 received, qint64 total)>;

    // Each transfer returns its handle while it runs; aborting it stops the transfer, which then fails.

    // The answer at location, kept in memory. A body larger than the feed's limit stops the transfer and
    // fails. Whatever arrived before a failure comes with it.
    QPointer<HttpTransfer> read(
        const QUrl& location, std::function<void(const QByteArray& body, std::optional<QString> failure)> done);

    // The answer at location, written to sink as it arrives so that a large package never sits in memory
    // whole. A write that fails stops the transfer, and the failure gives the sink's reason, not the
    // cancelled transfer's.
    QPointer<HttpTransfer> download(const QUrl& location, QIODevice& sink,
        std::function<void(std::optional<QString> failure)> done, Progress progress = {});

private:
    std::chrono::milliseconds m_timeout { std::chrono::seconds(60) };
};

// One request under way in the fetch helper. It calls done exactly once; the helper is gone soon after.
class HttpTransfer final : public QObject {
    Q_OBJECT

public:
    ~HttpTransfer() override;

    // Stops the transfer now: done is called with a failure before this returns.
    void abort();

private:
    friend class HttpTransport;
    HttpTransfer(QIODevice& sink, std::function<void(std::optional<QString>)> done, HttpTransport::Progress progress,
        QObject* parent);
    void start(const QUrl& location, std::chrono::milliseconds timeout);
    void takeRecords();
    bool takeRecord(const QByteArray& record);
    void finish(std::optional<QString> failure);

    QProcess* m_helper;
    QIODevice& m_sink;
    std::function<void(std::optional<QString>)> m_done;
    HttpTransport::Progress m_progress;
    QByteArray m_pending; // output of the helper not yet taken
    qint64 m_bodyLeft = 0; // bytes of the current body record still to come
    bool m_finished = false;
};

} // namespace kelvane
