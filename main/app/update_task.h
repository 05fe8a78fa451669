#pragma once

#include "app/launcher_settings.h"
#include "core/update/releases.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace kelvane {

class HttpTransfer;
class HttpTransport;
class PlatformServices;

// The launcher's own update: the check against the release feed, and the replacement of the bundle by a
// newer release (its signature, then its package with progress, the verification on the thread pool,
// the swap and the relaunch). One update runs at a time; a failed or cancelled one leaves the task idle.
class UpdateTask final : public QObject {
    Q_OBJECT

public:
    enum class State {
        Idle,
        FetchingSignature,
        Downloading,
        Verifying,
        // The verified bundle takes the place of the running one.
        Installing,
        // The new bundle is in place and started; the application is asked to quit.
        Relaunching,
    };
    Q_ENUM(State)

    // Who may replace the bundle: the user, or only the package manager that installed it, or whoever
    // installed it for the whole system (its folder is not the user's to change).
    enum class Owner { User, Package, System };

    // An update of the bundle at bundle (nothing: running outside one) from version, checked against key.
    UpdateTask(PlatformServices& services, std::optional<std::filesystem::path> bundle, std::string version,
        std::optional<std::string> key, QObject* parent = nullptr);

    // How long the feed and the downloads may stay silent before they count as failed.
    void setTimeout(std::chrono::milliseconds timeout);

    // Reads the feed; a newer release is announced with found. A manual check also tells the user when
    // there is none or the feed could not be read; a silent one says nothing then, and keeps quiet about
    // the release the user chose to skip.
    void check(bool manual);

    Owner owner() const { return m_owner; }
    // The user's choices, kept across starts; a change returns the reason it could not be stored, if so.
    bool automaticChecks() const { return m_settings.automaticChecks(); }
    std::optional<QString> setAutomaticChecks(bool on) { return m_settings.setAutomaticChecks(on); }
    std::optional<QString> skip(const Release& release);

    // Whether release can be installed here: it names its package and signature and the bundle names
    // the key they are checked against.
    bool verifiable(const Release& release) const;
    // Installs release; refused unless idle and the bundle is the user's. The end of an update that does not quit is
    // announced with finished.
    void start(const Release& release);
    // Stops the signature or package transfer, removes what was downloaded and finishes without a failure;
    // the verification and what follows it are not stopped.
    void abort();

    State state() const { return m_state; }
    // A transfer is under way, so abort has something to stop.
    bool transferring() const { return !m_transfer.isNull(); }
    // While the package downloads: the bytes received and the total the server announced, or -1 without
    // one (and at any other time).
    qint64 received() const { return m_received; }
    qint64 total() const { return m_total; }

signals:
    void found(const kelvane::Release& release);
    void stateChanged(kelvane::UpdateTask::State state);
    void progressChanged();
    void transferChanged();
    // The update ended without quitting: with the reason it failed, or nothing when it was cancelled.
    void finished(const std::optional<QString>& failure);

private:
    void setState(State state);
    void setProgress(qint64 received, qint64 total);
    void setTransfer(HttpTransfer* transfer);
    void downloadPackage(Release release, std::string signature);
    void verifyPackage(Release release, std::string signature, std::filesystem::path package);
    void install(std::filesystem::path verified);
    void relaunch();
    void finish(std::optional<QString> failure);

    PlatformServices& m_services;
    std::optional<std::filesystem::path> m_bundle;
    std::string m_version;
    std::optional<std::string> m_key;
    HttpTransport* m_http;
    LauncherSettings m_settings;
    Owner m_owner = Owner::User;
    State m_state = State::Idle;
    qint64 m_received = 0;
    qint64 m_total = -1;
    QPointer<HttpTransfer> m_transfer;
    bool m_cancelled = false;
};

} // namespace kelvane
