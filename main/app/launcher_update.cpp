#include "app/http_transport.h"
#include "app/launcher.h"
#include "app/platform.h"
#include "app/qt_conversions.h"
#include "core/update_verification.h"

#include <QDir>
#include <QFutureWatcher>
#include <QNetworkReply>
#include <QProcess>
#include <QTemporaryFile>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

namespace kelvane {

namespace {

QVariant optionalUrl(const std::optional<std::string>& link) { return link ? QVariant(toUrl(*link)) : QVariant(); }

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

void Launcher::setNetworkTimeout(std::chrono::milliseconds timeout) { m_http->setTimeout(timeout); }

void Launcher::checkForUpdate(bool manual)
{
    // Only the body counts: neither a failed transfer nor the answer's status is looked at.
    auto answer = [this, manual](const QByteArray& body) {
        Q_ASSERT(QThread::currentThread() == thread());
        std::optional<ReleaseFeed> feed = decodeFeed(toStringView(body));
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
    m_http->read(toUrl(*feed), [answer](const QByteArray& body, std::optional<QString>) { answer(body); });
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
    m_updateCancelled = false;
    setUpdateTransfer(
        m_http->read(toUrl(*release.sig), [this, release](const QByteArray& signature, std::optional<QString> failure) {
            setUpdateTransfer(nullptr);
            if (m_updateCancelled)
                finishUpdate(std::nullopt);
            else if (failure)
                finishUpdate(failure);
            else
                downloadPackage(release, signature.toStdString());
        }));
}

void Launcher::cancelUpdate()
{
    if (!m_updateTransfer)
        return;
    m_updateCancelled = true;
    m_updateTransfer->abort();
}

void Launcher::setDownloadProgress(qint64 received, qint64 total)
{
    if (received == m_downloadReceived && total == m_downloadTotal)
        return;
    m_downloadReceived = received;
    m_downloadTotal = total;
    emit downloadProgressChanged();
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
    auto progress = [this](qint64 received, qint64 total) { setDownloadProgress(received, total < 0 ? -1 : total); };
    setUpdateTransfer(m_http->download(
        toUrl(*release.zip), *package,
        [this, package, release, signature](std::optional<QString> failure) {
            setUpdateTransfer(nullptr);
            setDownloadProgress(0, -1);
            std::filesystem::path path = toPath(package->fileName());
            bool flushed = package->flush();
            package->close();
            package->deleteLater();
            if (!failure && !flushed)
                failure = QStringLiteral("Download failed: ") + package->errorString();
            if (failure || m_updateCancelled) {
                std::error_code ignored;
                std::filesystem::remove(path, ignored);
                finishUpdate(m_updateCancelled ? std::nullopt : failure);
                return;
            }
            verifyPackage(release, signature, path);
        },
        progress));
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
        std::optional<Failure> failure = replaceBundle(bundle, verified);
        std::filesystem::remove_all(verified.parent_path(), ignored);
        if (failure) {
            finishUpdate(QString::fromStdString(failure->text));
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
    m_updateCancelled = false;
    setDownloadProgress(0, -1);
    setUpdating(false);
    setError(std::move(failure));
}

} // namespace kelvane
