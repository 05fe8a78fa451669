#pragma once

#include "app/mod_list_model.h"
#include "app/platform_services.h"
#include "core/mod_list.h"
#include "core/releases.h"
#include "core/start_maps.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>

class QProcess;

namespace kelvane {

class HttpTransport;
class LineReader;
struct SetupLine;

// The window's state and every action a user can take. All fields change on the main thread only, each
// announced by its signal; long work (a setup run, a game, an update) reports back by changing them.
class Launcher : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<QUrl> inputs READ inputs NOTIFY inputsChanged)
    Q_PROPERTY(qint64 step READ step NOTIFY stepChanged)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(QVariant error READ errorValue NOTIFY errorChanged)
    Q_PROPERTY(QVariant warning READ warningValue NOTIFY warningChanged)
    Q_PROPERTY(QVariant report READ reportValue NOTIFY reportChanged)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)
    Q_PROPERTY(bool playing READ playing NOTIFY playingChanged)
    Q_PROPERTY(bool installed READ installed NOTIFY installedChanged)
    Q_PROPERTY(QVariant edition READ editionValue NOTIFY editionChanged)
    Q_PROPERTY(QVariantList mods READ modsValue NOTIFY modsChanged)
    Q_PROPERTY(QVariantList startMaps READ startMapsValue NOTIFY startMapsChanged)
    Q_PROPERTY(QVariant startMap READ startMapValue WRITE setStartMapValue NOTIFY startMapChanged)
    Q_PROPERTY(QStringList modsNotice READ modsNotice NOTIFY modsNoticeChanged)
    Q_PROPERTY(QVariant newer READ newerValue NOTIFY newerChanged)
    Q_PROPERTY(bool updating READ updating NOTIFY updatingChanged)

    // What the views read beside the fields.
    Q_PROPERTY(QUrl savesURL READ savesURL CONSTANT)
    Q_PROPERTY(QUrl logsURL READ logsURL CONSTANT)
    Q_PROPERTY(QUrl modsURL READ modsURL CONSTANT)
    Q_PROPERTY(QStringList stepTexts READ stepTexts CONSTANT)
    Q_PROPERTY(QStringList startMapLabels READ startMapLabels NOTIFY startMapsChanged)
    Q_PROPERTY(kelvane::ModListModel* modList READ modList CONSTANT)

public:
    // The launcher of the running bundle, asking the desktop through Qt; what the window creates.
    explicit Launcher(QObject* parent = nullptr);
    // A launcher acting for the bundle at bundle: its runtime folder, Info.plist values and the place
    // an update replaces. Nothing means running outside a bundle.
    Launcher(PlatformServices& services, std::optional<std::filesystem::path> bundle, QObject* parent = nullptr);
    ~Launcher() override;

    const QList<QUrl>& inputs() const { return m_inputs; }
    qint64 step() const { return m_step; }
    double progress() const { return m_progress; }
    const std::optional<QString>& error() const { return m_error; }
    const std::optional<QString>& warning() const { return m_warning; }
    const std::optional<QUrl>& report() const { return m_report; }
    bool running() const { return m_running; }
    bool playing() const { return m_playing; }
    bool installed() const { return m_installed; }
    const std::optional<QString>& edition() const { return m_edition; }
    const QStringList& modsNotice() const { return m_modsNotice; }
    const std::optional<QString>& startMap() const { return m_startMap; }
    const std::vector<Mod>& mods() const { return m_mods; }
    const std::vector<StartMap>& startMaps() const { return m_startMaps; }
    const std::optional<Release>& newer() const { return m_newer; }
    bool updating() const { return m_updating; }

    QVariant errorValue() const;
    QVariant warningValue() const;
    QVariant reportValue() const;
    QVariant editionValue() const;
    QVariantList modsValue() const;
    QVariantList startMapsValue() const;
    QVariant startMapValue() const;
    void setStartMapValue(const QVariant& map);
    QVariant newerValue() const;

    // The installed game's folders that the buttons open, as local-file links.
    QUrl savesURL() const;
    QUrl logsURL() const;
    QUrl modsURL() const;
    // The setup phases' texts, in the order of their numbers in step.
    QStringList stepTexts() const;
    // The labels of startMaps, in the same order.
    QStringList startMapLabels() const;
    // The mods as a list model that follows mods, changed row by row.
    ModListModel* modList() const { return m_modList; }

    // " " and the bundle's KelvaneVersion, or "" without one; read from Info.plist on every call.
    Q_INVOKABLE QString versionText() const;
    // The game's title for an edition string; null or undefined stand for no edition.
    Q_INVOKABLE QString gameTitle(const QVariant& edition) const;
    // The about panel's credits for the installed edition.
    Q_INVOKABLE QString credits() const;

    // How long the feed and the downloads may stay silent before they count as failed.
    void setNetworkTimeout(std::chrono::milliseconds timeout);

    // Setup.
    Q_INVOKABLE void add(const QList<QUrl>& locations);
    Q_INVOKABLE void choose();
    Q_INVOKABLE void clearInputs();
    Q_INVOKABLE bool unquarantine();
    Q_INVOKABLE void install();
    Q_INVOKABLE void handle(const QString& line);

    // Playing.
    Q_INVOKABLE void play();
    Q_INVOKABLE void open(const QUrl& folder);

    // Mods.
    Q_INVOKABLE void loadMods();
    Q_INVOKABLE void setMod(const QString& name, bool on);
    Q_INVOKABLE void moveMod(const QString& name, qint64 by);
    Q_INVOKABLE void saveMods();
    Q_INVOKABLE void updateModsNotice();
    Q_INVOKABLE void updateStartMaps();

    // Maintenance.
    Q_INVOKABLE void resetSettings();
    Q_INVOKABLE void resetPad();
    // How many gamepad bindings the settings hold; the menu offers the reset only when there are some.
    Q_INVOKABLE qint64 gamepadBindings() const;
    Q_INVOKABLE void removeGame();

    // Updating.
    Q_INVOKABLE void checkForUpdate(bool manual);
    Q_INVOKABLE void updateLauncher();

    // What the window shows and starts, decided here so that its views only draw and forward.
    Q_PROPERTY(bool setup READ setup NOTIFY viewChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY viewChanged)
    Q_PROPERTY(QString statusColour READ statusColour NOTIFY viewChanged)
    Q_PROPERTY(QString updateOffer READ updateOffer NOTIFY newerChanged)
    Q_PROPERTY(bool updateAllowed READ updateAllowed NOTIFY viewChanged)
    Q_PROPERTY(QString updateHelp READ updateHelp NOTIFY viewChanged)
    // The setup card rather than the installed game.
    bool setup() const;
    QString statusText() const;
    // The name of the theme colour the status is drawn in.
    QString statusColour() const;
    // The update bar's line for the newer release; empty while there is none.
    QString updateOffer() const;
    bool updateAllowed() const;
    QString updateHelp() const;
    // An edition's label: "name", and the chip's "word" and "colour" (a theme colour's name).
    Q_INVOKABLE QVariantMap editionLabel(const QString& edition) const;
    // The local files and folders among dragged or dropped locations, in order; the rest are not ours.
    Q_INVOKABLE QList<QUrl> fileLocations(const QList<QUrl>& locations) const;
    // Opens a web page in the browser; other kinds of link (a file, another program's scheme) are refused,
    // as links come from the release feed and the setup tool.
    Q_INVOKABLE void openLink(const QUrl& link);
    // The window's first showing: the silent update check, then the mods; from then on the mods are
    // reloaded whenever the game is installed or removed. Later calls do nothing.
    Q_INVOKABLE void shown();
    // The about panel: the application's name, its version and the credits.
    Q_INVOKABLE void about();

signals:
    // Any of the window's values above may have changed.
    void viewChanged();

signals:
    void inputsChanged();
    void stepChanged();
    void progressChanged();
    void errorChanged();
    void warningChanged();
    void reportChanged();
    void runningChanged();
    void playingChanged();
    void installedChanged();
    void editionChanged();
    void modsChanged();
    void startMapsChanged();
    void startMapChanged();
    void modsNoticeChanged();
    void newerChanged();
    void updatingChanged();

private:
    // Stores a field's new value and announces it, but only when it really changed.
    template <typename Value> void assign(Value& field, Value value, void (Launcher::*changed)())
    {
        if (field == value)
            return;
        field = std::move(value);
        emit(this->*changed)();
    }

    void setInputs(QList<QUrl> inputs);
    void setStep(qint64 step);
    void setProgress(double progress);
    void setError(std::optional<QString> error);
    void setWarning(std::optional<QString> warning);
    void setReport(std::optional<QUrl> report);
    void setRunning(bool running);
    void setPlaying(bool playing);
    void setInstalled(bool installed);
    void setEdition(std::optional<QString> edition);
    void setStartMap(std::optional<QString> map);
    void setModsNotice(QStringList notice);
    void setUpdating(bool updating);
    void setMods(std::vector<Mod> mods);
    void setStartMaps(std::vector<StartMap> maps);
    void setNewer(std::optional<Release> release);
    void refreshModsNotice(const std::vector<std::string>& misplaced);
    void refreshStartMaps(std::vector<StartMap> maps);
    void downloadPackage(Release release, std::string signature);
    void verifyPackage(Release release, std::string signature, std::filesystem::path package);
    void finishUpdate(std::optional<QString> failure);

    static QString translocatedText();
    std::filesystem::path runtimeFolder() const;
    bool translocated() const;
    void readSetupOutput();
    void apply(const SetupLine& line);
    void setupFinished(int status);
    void gameFinished(int status);
    void keepGameRunning();
    void announceViewChanges();

    PlatformServices& m_services;
    std::optional<std::filesystem::path> m_bundle;
    std::string m_version;
    std::optional<std::string> m_updateKey;
    std::unique_ptr<LineReader> m_setupReader;
    HttpTransport* m_http;
    QProcess* m_setup = nullptr;
    QProcess* m_game = nullptr;

    QList<QUrl> m_inputs;
    qint64 m_step = -1;
    double m_progress = 0;
    std::optional<QString> m_error;
    std::optional<QString> m_warning;
    std::optional<QUrl> m_report;
    bool m_running = false;
    bool m_playing = false;
    bool m_installed = false;
    std::optional<QString> m_edition;
    std::vector<Mod> m_mods;
    ModListModel* m_modList; // the rows of m_mods, for the views
    std::vector<StartMap> m_startMaps;
    std::optional<QString> m_startMap;
    QStringList m_modsNotice;
    std::optional<Release> m_newer;
    bool m_updating = false;
    bool m_shown = false;
};

// The setup tool of the latest run, kept for quitting; its object is owned by the launcher that ran it.
QPointer<QProcess>& currentSetup();

// What quitting does with a setup tool still running: ask it to terminate and wait for it. A tool that
// ignores the request is killed once grace has passed, so quitting never hangs.
void stopSetupOnQuit(std::chrono::milliseconds grace = std::chrono::seconds(10));

} // namespace kelvane
