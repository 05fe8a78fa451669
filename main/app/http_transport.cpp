#include "app/http_transport.h"

#include "core/update/releases.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <memory>

namespace kelvane {

namespace {

// Qt files some statuses (400, 407, 418) outside its content and server errors, so any error that came
// with a status and not from the connection is a status only.
bool transportFailed(const QNetworkReply& reply)
{
    QNetworkReply::NetworkError error = reply.error();
    if (error == QNetworkReply::NoError)
        return false;
    bool connectionError = error < QNetworkReply::ProxyConnectionRefusedError;
    return connectionError || !reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
}

// An answer of 400 or more is the server refusing, whatever page it sends along: its reason and number,
// so the user reads a missing file as missing rather than as a download that failed its checks.
std::optional<QString> refusal(const QNetworkReply& reply)
{
    int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 400)
        return std::nullopt;
    QString reason = reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString().trimmed();
    return reason.isEmpty() ? QStringLiteral("HTTP %1").arg(status)
                            : QStringLiteral("%1 (HTTP %2)").arg(reason).arg(status);
}

// A short write leaves no reason behind; writing on until a call fails gives the device its reason.
bool writeAll(QIODevice& sink, const QByteArray& bytes)
{
    for (qint64 done = 0; done < bytes.size();) {
        qint64 written = sink.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

// A feed is the largest answer the launcher keeps in memory, so its limit is every such answer's.
constexpr qint64 maximumBodyBytes = static_cast<qint64>(maximumFeedBytes);

// Memory that takes a body up to the limit and refuses the write that would pass it.
class BodyBuffer final : public QIODevice {
public:
    BodyBuffer() { open(QIODevice::WriteOnly); }
    QByteArray bytes;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override
    {
        if (bytes.size() + length > maximumBodyBytes) {
            setErrorString(QCoreApplication::translate("kelvane::Launcher", "The answer is larger than %1 MiB")
                               .arg(maximumBodyBytes >> 20));
            return -1;
        }
        bytes.append(data, length);
        return length;
    }
};

} // namespace

HttpTransport::HttpTransport(QObject* parent)
    : QObject(parent)
{
}

QPointer<QNetworkReply> HttpTransport::read(
    const QUrl& location, std::function<void(const QByteArray&, std::optional<QString>)> done)
{
    auto buffer = std::make_shared<BodyBuffer>();
    return download(
        location, *buffer, [buffer, done](std::optional<QString> failure) { done(buffer->bytes, failure); });
}

QPointer<QNetworkReply> HttpTransport::download(
    const QUrl& location, QIODevice& sink, std::function<void(std::optional<QString>)> done, Progress progress)
{
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    QNetworkRequest request(location);
    request.setTransferTimeout(static_cast<int>(m_timeout.count()));
    QNetworkReply* reply = m_network->get(request);
    if (progress)
        connect(reply, &QNetworkReply::downloadProgress, this, progress);
    auto writeFailed = std::make_shared<bool>(false);
    connect(reply, &QNetworkReply::readyRead, this, [reply, &sink, writeFailed] {
        if (*writeFailed)
            return;
        if (!writeAll(sink, reply->readAll())) {
            *writeFailed = true;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, [reply, &sink, done, writeFailed] {
        reply->deleteLater();
        bool written = !*writeFailed && writeAll(sink, reply->isOpen() ? reply->readAll() : QByteArray());
        std::optional<QString> refused = written ? refusal(*reply) : std::nullopt;
        if (transportFailed(*reply) || !written || refused) {
            QString reason = !written ? sink.errorString() : refused ? *refused : reply->errorString();
            //: %1 is the reason
            done(QCoreApplication::translate("kelvane::Launcher", "Download failed: %1").arg(reason));
            return;
        }
        done(std::nullopt);
    });
    return reply;
}

} // namespace kelvane
