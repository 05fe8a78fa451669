#include "app/http_transport.h"

#include "app/qt_conversions.h"
#include "core/system/platform.h"
#include "core/update/releases.h"
#include "fetch/fetch_records.h"

#include <QCoreApplication>
#include <QProcess>
#include <algorithm>
#include <memory>

namespace kelvane {

namespace {

// The reason is Qt's, the system's or the helper's own wording, handed on as it came.
QString failed(const QString& reason)
{
    //: %1 is the reason
    return QCoreApplication::translate("kelvane::Launcher", "Download failed: %1").arg(reason);
}

QString stoppedUnexpectedly()
{
    //: The reason in "Download failed: %1" when the download's helper ended without finishing
    return QCoreApplication::translate("kelvane::Launcher", "the transfer stopped unexpectedly");
}

// A short write leaves no reason behind; writing on until a call fails gives the device its reason.
bool writeAll(QIODevice& sink, const char* bytes, qint64 size)
{
    for (qint64 done = 0; done < size;) {
        qint64 written = sink.write(bytes + done, size - done);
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

// The helper ships beside the executable that runs this code, whichever bundle the launcher serves.
QString fetchProgram()
{
    std::optional<std::filesystem::path> executable = platform::executablePath();
    return executable ? toQString(executable->parent_path() / fetch::programName) : QString();
}

} // namespace

HttpTransport::HttpTransport(QObject* parent)
    : QObject(parent)
{
}

QPointer<HttpTransfer> HttpTransport::read(
    const QUrl& location, std::function<void(const QByteArray&, std::optional<QString>)> done)
{
    auto buffer = std::make_shared<BodyBuffer>();
    return download(
        location, *buffer, [buffer, done](std::optional<QString> failure) { done(buffer->bytes, failure); });
}

QPointer<HttpTransfer> HttpTransport::download(
    const QUrl& location, QIODevice& sink, std::function<void(std::optional<QString>)> done, Progress progress)
{
    auto* transfer = new HttpTransfer(sink, std::move(done), std::move(progress), this);
    QPointer<HttpTransfer> handle(transfer);
    transfer->start(location, m_timeout);
    return handle;
}

HttpTransfer::HttpTransfer(QIODevice& sink, std::function<void(std::optional<QString>)> done,
    HttpTransport::Progress progress, QObject* parent)
    : QObject(parent)
    , m_helper(new QProcess(this))
    , m_sink(sink)
    , m_done(std::move(done))
    , m_progress(std::move(progress))
{
}

// A launcher that goes away takes its transfers with it, without a word to the callers it is leaving.
HttpTransfer::~HttpTransfer()
{
    m_helper->disconnect(this);
    if (m_helper->state() != QProcess::NotRunning) {
        m_helper->kill();
        m_helper->waitForFinished();
    }
}

void HttpTransfer::start(const QUrl& location, std::chrono::milliseconds timeout)
{
    // What the helper has to say beyond its records (Qt's warnings) belongs with this process's own.
    m_helper->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    connect(m_helper, &QProcess::readyReadStandardOutput, this, &HttpTransfer::takeRecords);
    connect(m_helper, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            finish(failed(m_helper->errorString()));
    });
    connect(m_helper, &QProcess::finished, this, [this](int, QProcess::ExitStatus) {
        takeRecords();
        finish(failed(stoppedUnexpectedly()));
        deleteLater();
    });
    m_helper->start(fetchProgram(), { QString::number(timeout.count()), QString::fromLatin1(location.toEncoded()) },
        QIODevice::ReadWrite);
}

void HttpTransfer::abort() { finish(failed(QStringLiteral("Operation canceled"))); }

void HttpTransfer::takeRecords()
{
    m_pending += m_helper->readAllStandardOutput();
    qsizetype at = 0;
    while (!m_finished && at < m_pending.size()) {
        if (m_bodyLeft > 0) {
            qint64 piece = std::min<qint64>(m_bodyLeft, m_pending.size() - at);
            if (!writeAll(m_sink, m_pending.constData() + at, piece)) {
                finish(failed(m_sink.errorString()));
                break;
            }
            m_bodyLeft -= piece;
            at += piece;
            continue;
        }
        qsizetype end = m_pending.indexOf('\n', at);
        if (end < 0)
            break;
        QByteArray record = m_pending.mid(at, end - at);
        at = end + 1;
        if (!takeRecord(record))
            finish(failed(stoppedUnexpectedly()));
    }
    m_pending.remove(0, at);
}

bool HttpTransfer::takeRecord(const QByteArray& record)
{
    if (record.isEmpty())
        return false;
    QByteArray fields = record.mid(2);
    switch (record.front()) {
    case fetch::bodyRecord: {
        bool number = false;
        m_bodyLeft = fields.toLongLong(&number);
        return number && m_bodyLeft > 0;
    }
    case fetch::progressRecord: {
        QList<QByteArray> figures = fields.split(' ');
        if (figures.size() != 2)
            return false;
        if (m_progress)
            m_progress(figures[0].toLongLong(), figures[1].toLongLong());
        return true;
    }
    case fetch::failureRecord:
        finish(failed(QString::fromUtf8(fields)));
        return true;
    case fetch::endRecord:
        finish(std::nullopt);
        return true;
    }
    return false;
}

void HttpTransfer::finish(std::optional<QString> failure)
{
    if (m_finished)
        return;
    m_finished = true;
    // Nothing more of this transfer is wanted; a helper still at work is stopped rather than waited for.
    disconnect(m_helper, &QProcess::readyReadStandardOutput, this, nullptr);
    if (m_helper->state() == QProcess::NotRunning)
        deleteLater();
    else if (failure)
        m_helper->kill();
    std::function<void(std::optional<QString>)> done = std::move(m_done);
    done(std::move(failure));
}

} // namespace kelvane
