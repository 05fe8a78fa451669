/*
 * Builds the launcher, gives the views their folders and texts, and takes a game setup from chosen
 * inputs to finished install. Inputs gather through add, install turns them into arguments for the
 * setup tool, and the tool's reports come back as signals of m_setup. followSetup turns those
 * signals into the launcher's fields, whose change signals the window follows. m_bundle decides
 * throughout whether paths lie inside the application bundle or come from the fallbacks used
 * outside one.
 */
#include "app/launcher.h"

#include "app/game_run.h"
#include "app/qt_conversions.h"
#include "app/setup_run.h"
#include "app/update_task.h"
#include "app/window_texts.h"
#include "core/game/game_title.h"
#include "core/game/install_marker.h"
#include "core/game/locations.h"
#include "core/game/setup_protocol.h"
#include "core/system/platform.h"
#include "core/update/bundle_info.h"
#include "core/update/platform_update.h"

namespace kelvane {

// The body reads m_bundle, not the bundle parameter, which has been moved from by then. The update
// task is made here rather than in the initializer list because it needs the version and key read
// from Info.plist; without a bundle both keep their defaults.
Launcher::Launcher(PlatformServices& services, std::optional<std::filesystem::path> bundle, QObject* parent)
    : LauncherFields(isInstalled(), toQString(installedEdition()), parent)
    , m_services(services)
    , m_bundle(std::move(bundle))
    , m_setup(new SetupRun(this))
    , m_game(new GameRun(this))
    , m_modList(new ModListModel(this))
{
    // A row's action changes the list first, so a slower walk of the folders is dropped, then saves it.
    connect(m_modList, &ModListModel::modsChanged, this, &Launcher::modsChanged);
    connect(m_modList, &ModListModel::edited, this, [this] {
        ++m_modsGeneration;
        saveMods();
    });
    BundleInfo info = m_bundle ? readBundleInfo(*m_bundle / "Contents" / "Info.plist") : BundleInfo {};
    m_update = new UpdateTask(services, m_bundle, info.version, info.updateKey, this);
    // These run last: followUpdate needs m_update, which is unset until the line above.
    followSetup();
    followGame();
    followUpdate();
    followModSets();
    announceViewChanges();
}

// The game run, going with the launcher, leaves a running game alone.
Launcher::~Launcher() = default;

// The kelvane:: prefix is needed in these three: unqualified, the name would find the member
// itself and recurse.
QUrl Launcher::savesURL() const { return toFileUrl(kelvane::savesURL()); }
QUrl Launcher::logsURL() const { return toFileUrl(kelvane::logsURL()); }
QUrl Launcher::modsURL() const { return toFileUrl(kelvane::modsURL()); }

QStringList Launcher::stepTexts() const
{
    QStringList texts;
    for (const SetupStep& step : steps)
        texts << toQString(step.text);
    return texts;
}

QString Launcher::headerTitle() const
{
    return toQString(m_bundle ? kelvane::headerTitle(*m_bundle / "Contents" / "Info.plist") : "Kelvane");
}

QString Launcher::gameTitle(const QVariant& edition) const
{
    // QML's undefined arrives as an invalid variant and its null as a valid but null one, so both
    // are tested.
    bool none = !edition.isValid() || edition.isNull();
    return toQString(kelvane::gameTitle(none ? std::nullopt : std::optional(edition.toString().toStdString())));
}

// Both values go into one arg call, so a "%2" inside the title is not taken for a placeholder.
QString Launcher::credits() const
{
    //: %1 is the game's title, untranslated; %2 a folder
    return tr("Kelvane runs %1 (PC, 2001) from your own copy of the game. No game files are included. Game data: %2")
        .arg(toQString(kelvane::gameTitle(toStdString(m_edition))), toQString(gameURL()));
}

QString Launcher::translocatedText()
{
    return tr("Move Kelvane Launcher to the Applications folder, open it from there and try again.");
}

std::filesystem::path Launcher::runtimeFolder() const
{
    return m_bundle ? *m_bundle / "Contents" / "Resources" / runtimeName : runtimeURL();
}

bool Launcher::translocated() const { return platform::isTranslocated(m_bundle ? *m_bundle : runtimeFolder()); }

// Appends to a copy and sets it once. The check runs against the growing copy, so repeats within
// one drop go too: with A held, adding B, A, B gives A, B.
void Launcher::add(const QList<QUrl>& locations)
{
    QList<QUrl> inputs = m_inputs;
    for (const QUrl& location : locations) {
        if (!inputs.contains(location))
            inputs.append(location);
    }
    setInputs(std::move(inputs));
    setError(std::nullopt);
    m_setup->clearStep();
}

void Launcher::choose()
{
    m_services.chooseItems(tr("The installed game folder, the game CD or its image (.iso, .bin/.cue, "
                              ".mdf), its installer, or a .zip of the game"),
        Choosable::FilesAndFolders, [this](const QList<QUrl>& chosen) {
            // An empty choice must not reach add, which would clear the error and the step even
            // with nothing to add.
            if (!chosen.isEmpty())
                add(chosen);
        });
}

void Launcher::clearInputs() { setInputs({}); }

bool Launcher::unquarantine()
{
    if (translocated()) {
        setError(translocatedText());
        return false;
    }
    platform::clearQuarantine(m_bundle ? *m_bundle : runtimeFolder());
    return true;
}

void Launcher::install()
{
    if (!installAllowed())
        return;
    if (!unquarantine())
        return;
    // Cleared only after unquarantine, so its message survives a refusal. A stale error left here
    // would also keep the exit handler in followSetup from reporting a new failure.
    setError(std::nullopt);
    setWarning(std::nullopt);
    setReport(std::nullopt);
    setReportText(std::nullopt);
    QStringList arguments { "--dest", toQString(gameURL()) };
    for (const QUrl& input : m_inputs)
        arguments << (input.isLocalFile() ? input.toLocalFile() : input.toString());
    m_setup->start(toQString(runtimeFolder() / "KV1Setup"), arguments);
}

void Launcher::handle(const QString& line) { m_setup->handle(line.toStdString()); }

void Launcher::stopSetupOnQuit(std::chrono::milliseconds grace) { m_setup->stop(grace); }

// These three keep no copy here; they read the setup run, and followSetup forwards its change
// signals.
qint64 Launcher::step() const { return m_setup->step(); }
double Launcher::progress() const { return m_setup->progress(); }
bool Launcher::running() const { return m_setup->state() == SetupRun::State::Running; }

// What the tool reports beyond its phases becomes the launcher's fields.
void Launcher::followSetup()
{
    connect(m_setup, &SetupRun::stateChanged, this, &Launcher::runningChanged);
    connect(m_setup, &SetupRun::stepChanged, this, &Launcher::stepChanged);
    connect(m_setup, &SetupRun::progressChanged, this, &Launcher::progressChanged);
    connect(m_setup, &SetupRun::errorReported, this, [this](const QString& message) {
        setError(message);
        // The edition is read again from the installation, as a setup that failed may have changed
        // it.
        setEdition(toQString(installedEdition()));
    });
    connect(m_setup, &SetupRun::warningReported, this, [this](const QString& message) { setWarning(message); });
    connect(m_setup, &SetupRun::reportOffered, this, [this](const std::optional<QUrl>& link) { setReport(link); });
    connect(m_setup, &SetupRun::editionFound, this, [this](const QString& edition) { setEdition(edition); });
    connect(m_setup, &SetupRun::completed, this, [this] {
        setInstalled(true);
        setInputs({});
    });
    connect(m_setup, &SetupRun::startFailed, this, [this](const QString& reason) { setError(reason); });
    connect(m_setup, &SetupRun::exited, this, [this](int status) {
        // An error already reported says more than an exit code, so it stays: status 3 shows
        // "(code 3)" only when m_error is empty.
        if (status != 0 && !m_error)
            setError(tr("The setup stopped unexpectedly (code %1).").arg(status));
    });
}

} // namespace kelvane
