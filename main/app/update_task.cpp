/*
 * Finds a newer release and replaces the running bundle with it. check reads the feed and emits
 * found; start then leads through the signature, the package download, verification, installation
 * and relaunch, each step starting the next from its completion handler. Transfers report back
 * through callbacks, while verification and bundle replacement run on worker threads and return
 * through a watcher. Failures and cancellation end in finish, which goes back to Idle; success
 * ends in relaunch, which leaves the state at Relaunching and quits. m_transfer is set only while
 * something is being fetched, so that is when abort has an effect.
 */
#include "app/update_task.h"

#include "app/http_transport.h"
#include "app/platform.h"
#include "app/platform_services.h"
#include "app/qt_conversions.h"
#include "app/window_texts.h"
#include "core/game/locations.h"
#include "core/update/platform_update.h"
#include "core/update/update_verification.h"

#include <QCoreApplication>
#include <QDir>
#include <QFutureWatcher>
#include <QProcess>
#include <QTemporaryFile>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>
#include <unistd.h>

namespace kelvane {

// The package test comes first, so a packaged bundle counts as the package's even when its folder
// is writable. Without a bundle neither branch runs and m_owner keeps its initial value.
UpdateTask::UpdateTask(PlatformServices& services, std::optional<std::filesystem::path> bundle, std::string version,
    std::optional<std::string> key, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_bundle(std::move(bundle))
    , m_version(std::move(version))
    , m_key(std::move(key))
    , m_http(new HttpTransport(this))
{
    // Replacing the bundle swaps it with the new one inside its folder, so that folder must be writable;
    // a package's bundle is dpkg's to replace whatever the rights say.
    if (m_bundle && platform::installedByPackage(*m_bundle))
        m_owner = Owner::Package;
    else if (m_bundle && ::access(m_bundle->parent_path().c_str(), W_OK) != 0)
        m_owner = Owner::System;
}

void UpdateTask::setTimeout(std::chrono::milliseconds timeout) { m_http->setTimeout(timeout); }

// An automatic check stays silent unless it finds a release that was not skipped. A manual one
// also offers a skipped release, and says so when there is nothing newer or the feed could not be
// decoded.
void UpdateTask::check(bool manual)
{
    // Only the body counts: neither a failed transfer nor a refusing status is looked at.
    auto answer = [this, manual](const QByteArray& body) {
        Q_ASSERT(QThread::currentThread() == thread());
        std::optional<ReleaseFeed> feed = decodeFeed(toStringView(body));
        std::optional<Release> newer = feed ? pick(*feed, m_version) : std::nullopt;
        if (newer && !manual && m_settings.skippedVersion() == toQString(newer->version))
            return;
        if (newer)
            emit found(*newer);
        else if (manual)
            m_services.inform(feed
                    ? QCoreApplication::translate("kelvane::Launcher", "Kelvane Launcher %1 is up to date.")
                          .arg(toQString(m_version))
                    : QCoreApplication::translate("kelvane::Launcher", "Could not check for updates."));
    };
    std::optional<std::string> feed = releases();
    if (!feed) {
        // With no feed address the check goes through the same answer with an empty body. It is
        // queued so that the caller gets no reply before check has returned.
        QMetaObject::invokeMethod(
            this, [answer] { answer({}); }, Qt::QueuedConnection);
        return;
    }
    m_http->read(toUrl(*feed), [answer](const QByteArray& body, std::optional<QString>) { answer(body); });
}

std::optional<QString> UpdateTask::skip(const Release& release)
{
    return m_settings.setSkippedVersion(toQString(release.version));
}

// The later steps dereference the zip link, the signature link and the key without testing them
// again, so start must keep this check ahead of them.
bool UpdateTask::verifiable(const Release& release) const { return release.zip && release.sig && m_key; }

void UpdateTask::start(const Release& release)
{
    if (m_state != State::Idle || m_owner != Owner::User || !verifiable(release))
        return;
    // Set before the bundle is tested, so that a failure there still shows as a change away from
    // Idle and back.
    setState(State::FetchingSignature);
    if (!m_bundle) {
        finish(QCoreApplication::translate(
            "kelvane::Launcher", "Could not update: this Launcher is not running from its application bundle."));
        return;
    }
    m_cancelled = false;
    // The signature is fetched before the package, so a release whose signature cannot be had
    // costs no large download.
    setTransfer(
        m_http->read(toUrl(*release.sig), [this, release](const QByteArray& signature, std::optional<QString> failure) {
            setTransfer(nullptr);
            // Tested before failure, because an aborted transfer may report one and a cancellation
            // should end without a message.
            if (m_cancelled)
                finish(std::nullopt);
            else if (failure)
                finish(failure);
            else
                downloadPackage(release, signature.toStdString());
        }));
}

void UpdateTask::abort()
{
    if (!m_transfer)
        return;
    // Set before aborting, so that the transfer's callback finds it however soon it runs. The
    // callback does the finishing, not this method.
    m_cancelled = true;
    m_transfer->abort();
}

void UpdateTask::setState(State state)
{
    if (state == m_state)
        return;
    m_state = state;
    emit stateChanged(state);
}

void UpdateTask::setProgress(qint64 received, qint64 total)
{
    if (received == m_received && total == m_total)
        return;
    m_received = received;
    m_total = total;
    emit progressChanged();
}

void UpdateTask::setTransfer(HttpTransfer* transfer)
{
    m_transfer = transfer;
    emit transferChanged();
}

void UpdateTask::downloadPackage(Release release, std::string signature)
{
    setState(State::Downloading);
    // Removed with the task while it downloads, so quitting mid-download leaves no part of a package behind.
    auto* package = new QTemporaryFile(QDir::tempPath() + QStringLiteral("/kelvane-update-XXXXXX.zip"), this);
    if (!package->open()) {
        package->deleteLater();
        finish(QCoreApplication::translate("kelvane::Launcher", "Could not update: no temporary folder."));
        return;
    }
    // Any negative total becomes -1, the same value the resets use for an unknown size, so
    // setProgress sees no change between two unknown totals.
    auto progress = [this](qint64 received, qint64 total) { setProgress(received, total < 0 ? -1 : total); };
    setTransfer(m_http->download(
        toUrl(*release.zip), *package,
        [this, package, release, signature](std::optional<QString> failure) {
            setTransfer(nullptr);
            setProgress(0, -1);
            std::filesystem::path path = toPath(package->fileName());
            // From here the file must outlive its object, since verification reads it by path. It
            // is flushed while still open so that a failed last write is noticed, and with
            // automatic removal off each way onward has to delete it by hand. deleteLater keeps
            // the object alive for errorString below.
            bool flushed = package->flush();
            package->setAutoRemove(false);
            package->close();
            package->deleteLater();
            if (!failure && !flushed)
                failure = QCoreApplication::translate("kelvane::Launcher", "Download failed: %1")
                              .arg(package->errorString());
            if (failure || m_cancelled) {
                std::error_code ignored;
                std::filesystem::remove(path, ignored);
                // A cancellation wins over a failure, so the user who stopped the download sees no
                // error.
                finish(m_cancelled ? std::nullopt : failure);
                return;
            }
            verifyPackage(release, signature, path);
        },
        progress));
}

void UpdateTask::verifyPackage(Release release, std::string signature, std::filesystem::path package)
{
    setState(State::Verifying);
    auto* watcher = new QFutureWatcher<VerifiedApp>(this);
    // Connected before setFuture, so a result that is ready at once is not missed. The watcher
    // belongs to the task: if the task goes first, this handler never runs.
    connect(watcher, &QFutureWatcher<VerifiedApp>::finished, this, [this, watcher, package] {
        watcher->deleteLater();
        VerifiedApp result = watcher->result();
        std::error_code ignored;
        std::filesystem::remove(package, ignored); // still there only when the key was refused
        if (auto* failure = std::get_if<UpdateError>(&result))
            finish(translated(failure->sentence, failure->text));
        else
            install(std::get<std::filesystem::path>(result));
    });
    // Everything the worker needs is copied into it, so it touches no member of the task from
    // another thread.
    watcher->setFuture(QtConcurrent::run([package, signature, key = *m_key, version = release.version] {
        return verifiedApp(package, signature, key, version);
    }));
}

void UpdateTask::install(std::filesystem::path verified)
{
    setState(State::Installing);
    // Removing the old bundle can take a while on a slow disk, and the bar says meanwhile that it installs.
    auto* watcher = new QFutureWatcher<std::optional<Failure>>(this);
    connect(watcher, &QFutureWatcher<std::optional<Failure>>::finished, this, [this, watcher] {
        watcher->deleteLater();
        if (std::optional<Failure> failure = watcher->result())
            finish(QCoreApplication::translate("kelvane::Launcher", "Could not update: %1")
                       .arg(toQString(failure->reason)));
        else
            relaunch();
    });
    watcher->setFuture(QtConcurrent::run([bundle = *m_bundle, verified] {
        std::optional<Failure> failure = replaceBundle(bundle, verified);
        std::error_code ignored;
        // Runs whether or not the replacement worked, and takes the whole folder around verified:
        // for /tmp/a/New.app, all of /tmp/a goes. That folder must therefore hold nothing else
        // worth keeping.
        std::filesystem::remove_all(verified.parent_path(), ignored);
        return failure;
    }));
}

void UpdateTask::relaunch()
{
    setState(State::Relaunching);
    platform::Command relaunch = platform::relaunchCommand(*m_bundle);
    // Started detached, so the new launcher is not tied to this process and survives its quitting.
    QProcess::startDetached(relaunch.program, relaunch.arguments);
    m_services.quit();
}

// A failure of nothing means the update was cancelled. The state is Idle before finished is
// emitted, so a listener may call start again from its handler.
void UpdateTask::finish(std::optional<QString> failure)
{
    m_cancelled = false;
    setProgress(0, -1);
    setState(State::Idle);
    emit finished(failure);
}

} // namespace kelvane
