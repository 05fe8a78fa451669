#include "app/launcher.h"

#include "app/http_transport.h"
#include "app/platform.h"
#include "app/qt_conversions.h"
#include "app/qt_platform_services.h"
#include "core/bundle_info.h"
#include "core/game_title.h"
#include "core/install_marker.h"
#include "core/line_reader.h"
#include "core/locations.h"
#include "core/process_run.h"
#include "core/setup_protocol.h"

#include <QProcess>

namespace kelvane {

QPointer<QProcess>& currentSetup()
{
    static QPointer<QProcess> process;
    return process;
}

void stopSetupOnQuit(std::chrono::milliseconds grace)
{
    QProcess* process = currentSetup();
    if (!process || process->state() == QProcess::NotRunning)
        return;
    process->terminate();
    if (process->waitForFinished(static_cast<int>(grace.count())))
        return;
    // The tool ignored the request. Quitting must still end, so it is stopped for good.
    process->kill();
    process->waitForFinished(5000);
}

Launcher::Launcher(QObject* parent)
    : Launcher(qtPlatformServices(), bundleURL(), parent)
{
}

Launcher::Launcher(PlatformServices& services, std::optional<std::filesystem::path> bundle, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_bundle(std::move(bundle))
    , m_http(new HttpTransport(this))
    , m_installed(isInstalled())
    , m_edition(toQString(installedEdition()))
    , m_modList(new ModListModel(this))
{
    BundleInfo info = m_bundle ? readBundleInfo(*m_bundle / "Contents" / "Info.plist") : BundleInfo {};
    m_version = info.version;
    m_updateKey = info.updateKey;
    announceViewChanges();
}

Launcher::~Launcher() { keepGameRunning(); }

QVariant Launcher::errorValue() const { return toVariant(m_error); }
QVariant Launcher::warningValue() const { return toVariant(m_warning); }
QVariant Launcher::reportValue() const { return toVariant(m_report); }
QVariant Launcher::editionValue() const { return toVariant(m_edition); }
QVariant Launcher::startMapValue() const { return toVariant(m_startMap); }

void Launcher::setStartMapValue(const QVariant& map)
{
    setStartMap(map.isValid() && !map.isNull() ? std::optional<QString>(map.toString()) : std::nullopt);
}

QUrl Launcher::savesURL() const { return toFileUrl(kelvane::savesURL()); }
QUrl Launcher::logsURL() const { return toFileUrl(kelvane::logsURL()); }
QUrl Launcher::modsURL() const { return toFileUrl(kelvane::modsURL()); }

QStringList Launcher::stepTexts() const
{
    QStringList texts;
    for (const SetupStep& step : steps)
        texts << QString::fromUtf8(step.text.data(), static_cast<qsizetype>(step.text.size()));
    return texts;
}

QString Launcher::versionText() const
{
    return m_bundle ? QString::fromStdString(kelvane::versionText(*m_bundle / "Contents" / "Info.plist")) : QString();
}

QString Launcher::gameTitle(const QVariant& edition) const
{
    bool none = !edition.isValid() || edition.isNull();
    return QString::fromStdString(
        kelvane::gameTitle(none ? std::nullopt : std::optional(edition.toString().toStdString())));
}

QString Launcher::credits() const
{
    return QString::fromStdString(kelvane::credits(toStdString(m_edition), gameURL()));
}

// Each setter announces only a real change, so a flood of equal lines costs no redraws.
void Launcher::setInputs(QList<QUrl> inputs) { assign(m_inputs, std::move(inputs), &Launcher::inputsChanged); }

void Launcher::setStep(qint64 step) { assign(m_step, step, &Launcher::stepChanged); }

void Launcher::setProgress(double progress) { assign(m_progress, progress, &Launcher::progressChanged); }

void Launcher::setError(std::optional<QString> error) { assign(m_error, std::move(error), &Launcher::errorChanged); }

void Launcher::setWarning(std::optional<QString> warning)
{
    assign(m_warning, std::move(warning), &Launcher::warningChanged);
}

void Launcher::setReport(std::optional<QUrl> report) { assign(m_report, std::move(report), &Launcher::reportChanged); }

void Launcher::setRunning(bool running) { assign(m_running, running, &Launcher::runningChanged); }

void Launcher::setPlaying(bool playing) { assign(m_playing, playing, &Launcher::playingChanged); }

void Launcher::setInstalled(bool installed) { assign(m_installed, installed, &Launcher::installedChanged); }

void Launcher::setEdition(std::optional<QString> edition)
{
    assign(m_edition, std::move(edition), &Launcher::editionChanged);
}

void Launcher::setStartMap(std::optional<QString> map)
{
    assign(m_startMap, std::move(map), &Launcher::startMapChanged);
}

void Launcher::setModsNotice(QStringList notice)
{
    assign(m_modsNotice, std::move(notice), &Launcher::modsNoticeChanged);
}

void Launcher::setUpdating(bool updating) { assign(m_updating, updating, &Launcher::updatingChanged); }

QString Launcher::translocatedText()
{
    return QStringLiteral("Move Kelvane Launcher to the Applications folder, open it from there and try again.");
}

std::filesystem::path Launcher::runtimeFolder() const
{
    return m_bundle ? *m_bundle / "Contents" / "Resources" / runtimeName : runtimeURL();
}

bool Launcher::translocated() const
{
    std::string path = (m_bundle ? *m_bundle : runtimeFolder()).string();
    return path.find("/AppTranslocation/") != std::string::npos;
}

void Launcher::add(const QList<QUrl>& locations)
{
    QList<QUrl> inputs = m_inputs;
    for (const QUrl& location : locations) {
        if (!inputs.contains(location))
            inputs.append(location);
    }
    setInputs(std::move(inputs));
    setError(std::nullopt);
    setStep(-1);
}

void Launcher::choose()
{
    QList<QUrl> chosen
        = m_services.chooseItems(QStringLiteral("The installed game folder, the game CD or its image (.iso, .bin/.cue, "
                                                ".mdf), its installer, or a .zip of the game"));
    if (!chosen.isEmpty())
        add(chosen);
}

void Launcher::clearInputs() { setInputs({}); }

bool Launcher::unquarantine()
{
    if (translocated()) {
        setError(translocatedText());
        return false;
    }
    // Its status and output do not matter: a bundle without the mark, or a system without the tool, is fine.
    run(platform::quarantineTool, platform::quarantineArguments(m_bundle ? *m_bundle : runtimeFolder()));
    return true;
}

void Launcher::install()
{
    if (m_inputs.isEmpty() || m_running || m_playing || m_updating)
        return;
    if (!unquarantine())
        return;
    setRunning(true);
    setError(std::nullopt);
    setWarning(std::nullopt);
    setReport(std::nullopt);
    setStep(0);
    setProgress(0);

    if (m_setup)
        m_setup->deleteLater();
    auto* process = new QProcess(this);
    m_setup = process;
    currentSetup() = process;
    QStringList arguments { "--dest", toQString(gameURL()) };
    for (const QUrl& input : m_inputs)
        arguments << (input.isLocalFile() ? input.toLocalFile() : input.toString());
    process->setProgram(toQString(runtimeFolder() / "KV1Setup"));
    process->setArguments(arguments);
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setChildProcessModifier(platform::enlargeOutputPipe);

    m_setupReader = std::make_unique<LineReader>([this](std::string_view line) { apply(readSetupLine(line)); });
    connect(process, &QProcess::readyReadStandardOutput, this, [this, process] {
        if (process == m_setup)
            readSetupOutput();
    });
    connect(process, &QProcess::finished, this, [this, process](int status) {
        if (process == m_setup)
            setupFinished(status);
    });
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError failure) {
        if (failure != QProcess::FailedToStart || process != m_setup)
            return;
        setError(process->errorString());
        setRunning(false);
    });
    process->start();
}

void Launcher::readSetupOutput()
{
    QByteArray bytes = m_setup->readAllStandardOutput();
    m_setupReader->feed(toStringView(bytes));
}

void Launcher::setupFinished(int status)
{
    setRunning(false);
    if (status != 0 && !m_error)
        setError(QStringLiteral("The setup stopped unexpectedly (code %1).").arg(status));
}

void Launcher::handle(const QString& line) { apply(readSetupLine(line.toStdString())); }

void Launcher::apply(const SetupLine& line)
{
    switch (line.kind) {
    case SetupLine::Kind::Ignored:
        break;
    case SetupLine::Kind::Step:
        setStep(line.step);
        setProgress(0);
        break;
    case SetupLine::Kind::Progress:
        setProgress(line.progress);
        break;
    case SetupLine::Kind::Error:
        setError(QString::fromStdString(line.text));
        setEdition(toQString(installedEdition()));
        break;
    case SetupLine::Kind::Warning:
        setWarning(QString::fromStdString(line.text));
        break;
    case SetupLine::Kind::Report: {
        QUrl link(QString::fromStdString(line.text), QUrl::StrictMode);
        setReport(link.isValid() ? std::optional<QUrl>(link) : std::nullopt);
        break;
    }
    case SetupLine::Kind::Edition:
        setEdition(QString::fromStdString(line.text));
        break;
    case SetupLine::Kind::Done:
        setStep(static_cast<qint64>(steps.size()));
        setInstalled(true);
        setInputs({});
        break;
    }
}

} // namespace kelvane
