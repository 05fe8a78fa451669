#include "app/launcher.h"
#include "app/platform.h"
#include "core/update_verification.h"

#include <QBuffer>
#include <QDir>
#include <QFutureWatcher>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTemporaryFile>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

namespace kelvane {

namespace {

// An answer with an error status still carries a body, and that body is what counts; only a request that
// brought no complete answer at all has failed. Qt files some statuses (400, 407, 418) outside its content
// and server errors, so any error that came with a status and not from the connection is a status only.
bool transportFailed(const QNetworkReply& reply)
{
    QNetworkReply::NetworkError error = reply.error();
    if (error == QNetworkReply::NoError)
        return false;
    bool connectionError = error < QNetworkReply::ProxyConnectionRefusedError;
    return connectionError || !reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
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

QUrl toUrl(const std::string& text) { return QUrl(QString::fromStdString(text)); }

QVariant optionalUrl(const std::optional<std::string>& text) { return text ? QVariant(toUrl(*text)) : QVariant(); }

} // namespace

QVariant Launcher::newerValue() const
{
    if (!m_newer)
        return {};
    return QVariantMap { { "version", QString::fromStdString(m_newer->version) }, { "page", toUrl(m_newer->page) },
        { "zip", optionalUrl(m_newer->zip) }, { "sig", optionalUrl(m_newer->sig) } };
}

void Launcher::setNewer(std::optional<Release> release)
{
    assign(m_newer, std::move(release), &Launcher::newerChanged);
}

void Launcher::checkForUpdate(bool manual)
{
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    auto answer = [this, manual](const QByteArray& body) {
        Q_ASSERT(QThread::currentThread() == thread());
        std::optional<ReleaseFeed> feed
            = decodeFeed(std::string_view(body.constData(), static_cast<size_t>(body.size())));
        std::optional<Release> found = feed ? pick(*feed, m_version) : std::nullopt;
        if (found)
            setNewer(std::move(found));
        else if (manual)
            m_services.inform(feed
                    ? QStringLiteral("Kelvane Launcher %1 is up to date.").arg(QString::fromStdString(m_version))
                    : QStringLiteral("Could not check for updates."));
    };
    std::optional<std::string> feed = releases();
    if (!feed) {
        QMetaObject::invokeMethod(
            this, [answer] { answer({}); }, Qt::QueuedConnection);
        return;
    }
    QNetworkRequest request(toUrl(*feed));
    request.setTransferTimeout(static_cast<int>(m_networkTimeout.count()));
    QNetworkReply* reply = m_network->get(request);
    connect(reply, &QNetworkReply::finished, this, [reply, answer] {
        reply->deleteLater();
        answer(reply->isOpen() ? reply->readAll() : QByteArray());
    });
}

void Launcher::fetch(const QUrl& location, QIODevice* sink, std::function<void(std::optional<QString>)> done)
{
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    QNetworkRequest request(location);
    request.setTransferTimeout(static_cast<int>(m_networkTimeout.count()));
    QNetworkReply* reply = m_network->get(request);
    // Written as it arrives, so a large package never sits in memory whole. A write that fails stops the
    // download, and the file's reason is the one to show, not the cancelled transfer.
    auto writeFailed = std::make_shared<bool>(false);
    connect(reply, &QNetworkReply::readyRead, this, [reply, sink, writeFailed] {
        QByteArray chunk = reply->readAll();
        if (!writeAll(*sink, chunk)) {
            *writeFailed = true;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, [reply, sink, done, writeFailed] {
        reply->deleteLater();
        QByteArray rest = reply->isOpen() ? reply->readAll() : QByteArray();
        bool written = !*writeFailed && writeAll(*sink, rest);
        if (transportFailed(*reply) || !written) {
            QString reason = written ? reply->errorString() : sink->errorString();
            done(QStringLiteral("Download failed: ") + reason);
            return;
        }
        done(std::nullopt);
    });
}

void Launcher::updateLauncher()
{
    if (!m_newer || m_playing || m_running)
        return;
    const Release release = *m_newer;
    if (!release.zip || !release.sig || !m_updateKey) {
        setError(QStringLiteral("This update can't be verified automatically. Download it from the release page."));
        m_services.open(toUrl(release.page));
        return;
    }
    if (translocated()) {
        setError(translocatedText());
        return;
    }
    setUpdating(true);
    setError(std::nullopt);
    if (!m_bundle) {
        finishUpdate(QStringLiteral("Could not update: this Launcher is not running from its application bundle."));
        return;
    }
    auto* signature = new QBuffer(this);
    signature->open(QIODevice::WriteOnly);
    fetch(toUrl(*release.sig), signature, [this, signature, release](std::optional<QString> failure) {
        signature->deleteLater();
        if (failure) {
            finishUpdate(failure);
            return;
        }
        downloadPackage(release, signature->data().toStdString());
    });
}

void Launcher::downloadPackage(Release release, std::string signature)
{
    auto* package = new QTemporaryFile(QDir::tempPath() + QStringLiteral("/kelvane-update-XXXXXX.zip"), this);
    package->setAutoRemove(false);
    if (!package->open()) {
        package->deleteLater();
        finishUpdate(QStringLiteral("Could not update: no temporary folder."));
        return;
    }
    fetch(toUrl(*release.zip), package, [this, package, release, signature](std::optional<QString> failure) {
        std::filesystem::path path = package->fileName().toStdString();
        bool flushed = package->flush();
        package->close();
        package->deleteLater();
        if (!failure && !flushed)
            failure = QStringLiteral("Download failed: ") + package->errorString();
        if (failure) {
            std::error_code ignored;
            std::filesystem::remove(path, ignored);
            finishUpdate(failure);
            return;
        }
        verifyPackage(release, signature, path);
    });
}

void Launcher::verifyPackage(Release release, std::string signature, std::filesystem::path package)
{
    auto* watcher = new QFutureWatcher<VerifiedApp>(this);
    std::string key = *m_updateKey;
    std::filesystem::path bundle = *m_bundle;
    connect(watcher, &QFutureWatcher<VerifiedApp>::finished, this, [this, watcher, package, bundle] {
        watcher->deleteLater();
        VerifiedApp result = watcher->result();
        std::error_code ignored;
        std::filesystem::remove(package, ignored); // still there only when the key was refused
        if (auto* failure = std::get_if<UpdateError>(&result)) {
            finishUpdate(QString::fromStdString(failure->text));
            return;
        }
        const std::filesystem::path& verified = std::get<std::filesystem::path>(result);
        std::error_code error = replaceBundle(bundle, verified);
        std::filesystem::remove_all(verified.parent_path(), ignored);
        if (error) {
            finishUpdate(QStringLiteral("Could not update: ") + QString::fromStdString(error.message()));
            return;
        }
        platform::Command relaunch = platform::relaunchCommand(bundle);
        QProcess::startDetached(relaunch.program, relaunch.arguments);
        m_services.quit();
    });
    watcher->setFuture(QtConcurrent::run([package, signature, key, version = release.version] {
        return verifiedApp(package, signature, key, version);
    }));
}

void Launcher::finishUpdate(std::optional<QString> failure)
{
    setUpdating(false);
    setError(std::move(failure));
}

} // namespace kelvane
