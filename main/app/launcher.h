#pragma once

#include "app/launcher_fields.h"
#include "app/mod_list_model.h"
#include "app/mod_set_values.h"
#include "app/platform_services.h"
#include "app/view_values.h"
#include "core/mods/mod_list.h"
#include "core/mods/mods_refresh.h"
#include "core/mods/save_slots.h"
#include "core/window/window_state.h"

#include <QFuture>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <chrono>
#include <filesystem>
#include <optional>

class QFont;
class QTimer;

namespace kelvane {

class GameRun;
struct RestoredMods;
class ModsWatcher;
class SetupRun;
class UpdateTask;

// The window's state and every action a user can take. All fields change on the main thread only, each
// announced by its signal; long work (a setup run, a game, an update) reports back by changing them. The
// fields it stores are those of LauncherFields; these follow the objects that run the setup, the game
// and the mod list. The base is named in full so that QML's tools, reading moc's description, find it.
class Launcher : public kelvane::LauncherFields {
    Q_OBJECT
    Q_PROPERTY(qint64 step READ step NOTIFY stepChanged)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)
    Q_PROPERTY(bool playing READ playing NOTIFY playingChanged)
    Q_PROPERTY(QVariantList mods READ modsValue NOTIFY modsChanged)

    // What the views read beside the fields.
    Q_PROPERTY(QUrl savesURL READ savesURL CONSTANT)
    Q_PROPERTY(QUrl logsURL READ logsURL CONSTANT)
    Q_PROPERTY(QUrl modsURL READ modsURL CONSTANT)
    Q_PROPERTY(QStringList stepTexts READ stepTexts CONSTANT)
    Q_PROPERTY(kelvane::ModListModel* modList READ modList CONSTANT)
    // Whether the mods refresh themselves when Mods or Mods.ini change; the window sets it while open.
    Q_PROPERTY(bool watchMods READ watchMods WRITE setWatchMods NOTIFY watchModsChanged)
    // A mod archive is being unpacked.
    Q_PROPERTY(bool addingMod READ addingMod NOTIFY addingModChanged)
    // While the update package downloads: the bytes received and the total the server announced, or -1
    // without one (and while anything else of the update runs).
    Q_PROPERTY(qint64 downloadReceived READ downloadReceived NOTIFY downloadProgressChanged)
    Q_PROPERTY(qint64 downloadTotal READ downloadTotal NOTIFY downloadProgressChanged)

public:
    // A launcher acting for the bundle at bundle: its runtime folder, Info.plist values and the place
    // an update replaces. Nothing means running outside a bundle.
    Launcher(PlatformServices& services, std::optional<std::filesystem::path> bundle, QObject* parent = nullptr);
    ~Launcher() override;

    qint64 step() const;
    double progress() const;
    bool running() const;
    bool playing() const;
    const std::vector<Mod>& mods() const { return m_modList->mods(); }
    // mods as QML reads it.
    QVariantList modsValue() const;
    // The installed game's folders that the buttons open, as local-file links.
    QUrl savesURL() const;
    QUrl logsURL() const;
    QUrl modsURL() const;
    // The setup phases' texts, in the order of their numbers in step.
    QStringList stepTexts() const;
    // The mods as the list model that holds them and their rows' actions, changed row by row.
    ModListModel* modList() const { return m_modList; }
    bool watchMods() const { return m_watchMods; }
    // Watching happens only while this is set and the game is installed, and waits while a game runs.
    void setWatchMods(bool watch);
    bool addingMod() const { return m_addingMod; }
    qint64 downloadReceived() const;
    qint64 downloadTotal() const;
    // The header's "Kelvane" with the bundle's KelvaneVersion after it; read from Info.plist on every call.
    Q_INVOKABLE QString headerTitle() const;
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
    // loadMods with the folder walk on the thread pool, for the refresh button: the window keeps
    // painting while a large Mods folder is read.
    Q_INVOKABLE void loadModsAside();
    Q_INVOKABLE void setMod(const QString& name, bool on);
    Q_INVOKABLE void moveMod(const QString& name, qint64 by);
    Q_INVOKABLE void saveMods();
    Q_INVOKABLE void updateModsNotice();
    Q_INVOKABLE void updateStartMaps();
    // Unpacks a .zip or .7z into a new, switched-off mod off the main thread, one archive after another,
    // then reloads the mods; a failure is the error line.
    Q_INVOKABLE void addMod(const QUrl& archive);
    // The open panel for mod archives; each chosen one is added.
    Q_INVOKABLE void chooseMod();
    // Moves the folders of a mod unpacked one level too deep up into it, then reloads the mods.
    Q_INVOKABLE void fixMod(const QString& name);

    // Maintenance.
    Q_INVOKABLE void resetSettings();
    Q_INVOKABLE void resetPad();
    // How many gamepad bindings the settings hold; the menu offers the reset only when there are some.
    Q_INVOKABLE qint64 gamepadBindings() const;
    Q_INVOKABLE void removeGame();

    // Updating.
    Q_INVOKABLE void checkForUpdate(bool manual);
    Q_INVOKABLE void updateLauncher();
    // Stops the update while it downloads, removes what was downloaded and leaves the release offered;
    // the verification that follows the download is not stopped.
    Q_INVOKABLE void cancelUpdate();
    // The release on offer is not offered again by the automatic checks, on this or a later start; a newer
    // one is. The bar goes until then.
    Q_INVOKABLE void skipUpdate();
    // The release's notes in a panel, with the update, the skip and a way to decide later.
    Q_INVOKABLE void whatsNew();
    // Whether the window asks the feed by itself when it first shows; kept across starts.
    Q_PROPERTY(bool automaticChecks READ automaticChecks NOTIFY automaticChecksChanged)
    bool automaticChecks() const;
    Q_INVOKABLE void setAutomaticChecks(bool on);
    // Whether this launcher can replace its own bundle; a package's or a system-wide install cannot, and
    // the bar then says where the update comes from instead of offering it.
    Q_PROPERTY(bool updateReplaceable READ updateReplaceable CONSTANT)
    bool updateReplaceable() const;

    // What quitting does with a setup tool still running: ask it to terminate and wait for it. A tool that
    // ignores the request is killed once grace has passed, so quitting never hangs.
    void stopSetupOnQuit(std::chrono::milliseconds grace = std::chrono::seconds(10));

    // The views. What the window shows and starts, decided here so that its views only draw and forward.
    Q_PROPERTY(bool setup READ setup NOTIFY viewChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY viewChanged)
    Q_PROPERTY(kelvane::tones::Tone statusTone READ statusTone NOTIFY viewChanged)
    Q_PROPERTY(QString updateOffer READ updateOffer NOTIFY updateOfferChanged)
    Q_PROPERTY(bool updateAllowed READ updateAllowed NOTIFY viewChanged)
    Q_PROPERTY(QString updateHelp READ updateHelp NOTIFY viewChanged)
    // The setup card rather than the installed game.
    bool setup() const;
    QString statusText() const;
    tones::Tone statusTone() const;
    // The update bar's line: the newer release on offer, or what its update is doing; empty while there is
    // none.
    QString updateOffer() const;
    bool updateAllowed() const;
    QString updateHelp() const;
    // The installed edition's label, and any edition's; no edition has the label of "".
    Q_PROPERTY(kelvane::EditionChipLabel editionChip READ editionChip NOTIFY editionChanged)
    EditionChipLabel editionChip() const;
    Q_INVOKABLE kelvane::EditionChipLabel editionLabel(const QString& edition) const;
    // The local files and folders among dragged or dropped locations, in order; the rest are not ours.
    Q_INVOKABLE QList<QUrl> fileLocations(const QList<QUrl>& locations) const;
    // Opens a web page in the browser; other kinds of link (a file, another program's scheme) are refused,
    // as links come from the release feed and the setup tool.
    Q_INVOKABLE void openLink(const QUrl& link);
    // The window is about to show for the first time: the mods, which decide its height, are loaded, and
    // from then on reloaded whenever the game is installed or removed. Later calls do nothing.
    Q_INVOKABLE void showing();
    // The window is about to be built: the walk of the mod folders that showing needs starts now on the
    // thread pool, so that it overlaps the loading of the views. showing takes what it found, unless a list
    // was taken meanwhile. Does nothing once showing has run.
    void scanModsAhead();
    // The window has drawn its first frame (showing, if it has not been): the silent update check, whose
    // network start-up would otherwise delay that frame, and the clearing of what killed installs left.
    // Later calls do nothing.
    Q_INVOKABLE void shown();
    // The about panel: the application's name, its version and the credits.
    Q_INVOKABLE void about();

    // The setup card: the inputs' last path components, the input button's label, the four phases, and
    // which of the phases, the bar and the supported-editions note are shown.
    Q_PROPERTY(QStringList inputNames READ inputNames NOTIFY inputsChanged)
    Q_PROPERTY(QString chooseLabel READ chooseLabel NOTIFY inputsChanged)
    Q_PROPERTY(QList<kelvane::PhaseRow> phases READ phases NOTIFY phasesChanged)
    Q_PROPERTY(bool phasesShown READ phasesShown NOTIFY phasesChanged)
    Q_PROPERTY(bool progressShown READ progressShown NOTIFY phasesChanged)
    // progress as the bar draws it: announced at most once a frame, however fast the tool reports.
    Q_PROPERTY(double shownProgress READ progress NOTIFY shownProgressChanged)
    // The footer: the main action's labels and states, and the start-map picker's entries, the first
    // standing for the normal start; the chosen entry's index reads and writes startMap.
    Q_PROPERTY(QString installLabel READ installLabel NOTIFY viewChanged)
    Q_PROPERTY(bool installAllowed READ installAllowed NOTIFY viewChanged)
    Q_PROPERTY(QString installHelp READ installHelp NOTIFY viewChanged)
    Q_PROPERTY(QString playLabel READ playLabel NOTIFY viewChanged)
    Q_PROPERTY(bool playAllowed READ playAllowed NOTIFY viewChanged)
    Q_PROPERTY(QStringList startMapChoices READ startMapChoices NOTIFY startMapsChanged)
    Q_PROPERTY(int startMapChoice READ startMapChoice WRITE setStartMapChoice NOTIFY startMapChoiceChanged)
    QStringList inputNames() const;
    QString chooseLabel() const;
    QList<PhaseRow> phases() const;
    bool phasesShown() const;
    bool progressShown() const;
    QString installLabel() const;
    bool installAllowed() const;
    QString installHelp() const;
    QString playLabel() const;
    bool playAllowed() const;
    QStringList startMapChoices() const;
    int startMapChoice() const;
    void setStartMapChoice(int choice);
    // A name cut in its middle to fit width in font, its extension kept whole so the kind stays visible.
    Q_INVOKABLE QString shortenedName(const QString& name, const QFont& font, qreal width) const;
    // The "More" menu's entries in order; counts the gamepad bindings now, without changing the settings.
    Q_INVOKABLE QList<kelvane::MenuChoice> menuEntries() const;
    // Runs the menu entry with that key, when the menu would offer it enabled now.
    Q_INVOKABLE void chooseMenuEntry(const QString& key);

    // The mod tools' views: whether adding and fixing mods can be used now, the Add Mod button's help, the
    // notice's rows, and the update bar while an update runs.
    Q_PROPERTY(bool modToolsAllowed READ modToolsAllowed NOTIFY viewChanged)
    Q_PROPERTY(QString addModHelp READ addModHelp CONSTANT)
    Q_PROPERTY(QList<kelvane::NoticeRow> noticeRows READ noticeRows NOTIFY noticeRowsChanged)
    Q_PROPERTY(kelvane::UpdateDownload updateDownload READ updateDownload NOTIFY updateDownloadChanged)
    bool modToolsAllowed() const;
    QString addModHelp() const;
    QList<NoticeRow> noticeRows() const;
    UpdateDownload updateDownload() const;
    // The mod archives (.zip and .7z files on this computer) among dropped locations, in order; empty
    // while no mod can be added, so the drop then falls through to the window as a game input.
    Q_INVOKABLE QList<QUrl> modArchives(const QList<QUrl>& locations) const;

    // Mod sets: a save slot's mods, the last set that played and the player's own sets. Each is switched
    // on as a switch in the window is saved (one write of Mods.ini, then the refresh that follows it), and
    // none can be used while the game runs or without an installed game.
    Q_PROPERTY(bool modSetsAllowed READ modSetsAllowed NOTIFY viewChanged)
    // The notice lines' slot controls, in notice order.
    Q_PROPERTY(QList<kelvane::SlotModsChoice> slotModsChoices READ slotModsChoices NOTIFY slotModsChoicesChanged)
    // After a game that ended with an error, while the switched-on mods differ from the last set that
    // played: the error banner's offer to go back to it. It goes with the error, or once the mods change.
    Q_PROPERTY(bool lastGoodOffered READ lastGoodOffered NOTIFY lastGoodOfferedChanged)
    Q_PROPERTY(QString lastGoodText READ lastGoodText CONSTANT)
    // The saved sets, sorted by name as the mod list sorts names.
    Q_PROPERTY(QList<kelvane::ModSetEntry> modSets READ modSets NOTIFY modSetsChanged)
    enum class ModSetSave {
        Saved, // or a failure, told on the error banner
        NameUsed, // a set has that name (ignoring case): ask, then save again with replace
        Refused, // no game, or it is running
    };
    Q_ENUM(ModSetSave)
    bool modSetsAllowed() const;
    const QList<SlotModsChoice>& slotModsChoices() const { return m_slotModsChoices; }
    bool lastGoodOffered() const { return m_lastGoodOffer.has_value(); }
    QString lastGoodText() const;
    const QList<ModSetEntry>& modSets() const { return m_modSets; }
    // Switches on exactly the mods the slot was saved with; a slot naming a mod whose folder is gone
    // changes nothing and says so in the warning banner. A legacy slot switches every mod off.
    Q_INVOKABLE void useSlotMods(int slot);
    // Switches on the last set that played, as useSlotMods does.
    Q_INVOKABLE void useLastGoodMods();
    Q_INVOKABLE bool modSetNameUsed(const QString& name) const;
    // Saves the switched-on mods as a set; a name already used is replaced only with replace.
    Q_INVOKABLE kelvane::Launcher::ModSetSave saveModSet(const QString& name, bool replace = false);
    // Switches on the set's mods; those whose folders are gone are named in the warning banner.
    Q_INVOKABLE void useModSet(const QString& name);
    // Moves the set's file to the Trash.
    Q_INVOKABLE void deleteModSet(const QString& name);
    // The window's way to the two above: asks the set's name, and before replacing a set of that name.
    Q_INVOKABLE void saveCurrentModSet();
    // Asks before deleting the set.
    Q_INVOKABLE void confirmDeleteModSet(const QString& name);

signals:
    void slotModsChoicesChanged();
    void lastGoodOfferedChanged();
    void modSetsChanged();

public:
signals:
    // Any of the window's values above may have changed.
    void viewChanged();
    void phasesChanged();
    void shownProgressChanged();
    void startMapChoiceChanged();
    void updateDownloadChanged();
    void updateOfferChanged();
    void automaticChecksChanged();
    // The fields.
    void stepChanged();
    void progressChanged();
    void runningChanged();
    void playingChanged();
    void modsChanged();
    void watchModsChanged();
    void addingModChanged();
    void downloadProgressChanged();

private:
    void setMods(std::vector<Mod> mods);
    void takeModsRefresh(ModsRefresh refresh);
    // loadMods, from the walk started ahead when there is one.
    void takeModsAhead();
    // The row of the first mod named name among the first among rows, or -1.
    int modRow(const QString& name, size_t among) const;
    void refreshModsNotice(const ModsRefresh& refresh);
    static QStringList slotLines(const SlotGroups& groups);
    QString missingText() const;
    void refreshStartMaps(std::vector<StartMap> maps);
    void addNextMod();
    void noteModsSeen();
    static QString translocatedText();
    std::filesystem::path runtimeFolder() const;
    bool translocated() const;
    // What the maintenance commands do once their question is answered.
    void moveSettingsToTrash();
    void removePadBindings();
    void moveGameToTrash(bool all);
    void followSetup();
    void followGame();
    void followUpdate();
    void announceViewChanges();
    WindowState windowState() const;
    // The mod sets' side: following the mods, the notice and the game's end, and switching a set on.
    void followModSets();
    void refreshSlotModsChoices();
    void refreshModSets();
    void dropStaleLastGoodOffer();
    void gameEnded(const std::optional<QString>& failure);
    void switchOnOnly(RestoredMods restored);
    void warnAboutModSet(const QString& line);

    PlatformServices& m_services;
    std::optional<std::filesystem::path> m_bundle;
    SetupRun* m_setup;
    GameRun* m_game;
    UpdateTask* m_update;
    // The warning this launcher gave about the launch log, taken back once the log can be written again.
    std::optional<QString> m_launchLogWarning;

    ModListModel* m_modList; // the mods
    bool m_watchMods = false;
    ModsWatcher* m_modsWatcher = nullptr; // made when watching is first asked for
    bool m_addingMod = false;
    QList<QUrl> m_modArchives; // waiting to be added
    bool m_showing = false;
    bool m_shown = false;
    QTimer* m_progressFrame = nullptr; // coalesces progress for the bar
    quint64 m_modsGeneration = 0; // counts the lists taken, so a slower walk never overwrites a newer one
    std::optional<QFuture<ModsRefresh>> m_modsAhead; // the walk scanModsAhead started, while showing has not taken it
    quint64 m_modsAheadGeneration = 0; // the lists taken when it started
    QList<SlotModsChoice> m_slotModsChoices;
    QList<ModSetEntry> m_modSets;
    std::vector<std::string> m_playedMods; // the switched-on mods the running game started with
    // The offer stands for this error banner and these switched-on mods.
    struct LastGoodOffer {
        QString error;
        std::vector<std::string> enabled;
    };
    std::optional<LastGoodOffer> m_lastGoodOffer;
    std::optional<QString> m_modSetWarning; // taken back once a set is switched on in full
};

} // namespace kelvane
