#include "app/launcher_settings.h"

#include "app/platform.h"
#include "app/qt_conversions.h"

#include <QCoreApplication>
#include <QSettings>
#include <memory>

namespace kelvane {

namespace {

const QString automaticChecksKey = QStringLiteral("updates/automaticChecks");
const QString skippedVersionKey = QStringLiteral("updates/skippedVersion");

std::unique_ptr<QSettings> open(const std::optional<std::filesystem::path>& file)
{
    if (file)
        return std::make_unique<QSettings>(toQString(*file), QSettings::IniFormat);
    return platform::nativeLauncherSettings();
}

} // namespace

LauncherSettings::LauncherSettings()
    : m_file(platform::launcherSettingsFile())
{
    load();
}

LauncherSettings::LauncherSettings(std::filesystem::path file)
    : m_file(std::move(file))
{
    load();
}

void LauncherSettings::load()
{
    std::unique_ptr<QSettings> settings = open(m_file);
    // A file QSettings could not read or parse (a folder in its place is one it cannot read) may have
    // been cut anywhere: no part of it is trusted.
    if (settings->status() != QSettings::NoError)
        return;
    QString automatic = settings->value(automaticChecksKey).toString();
    if (automatic == QLatin1String("false"))
        m_automaticChecks = false;
    QString skipped = settings->value(skippedVersionKey).toString();
    if (!skipped.isEmpty())
        m_skippedVersion = skipped;
}

std::optional<QString> LauncherSettings::setAutomaticChecks(bool on)
{
    m_automaticChecks = on;
    return save();
}

std::optional<QString> LauncherSettings::setSkippedVersion(const std::optional<QString>& version)
{
    m_skippedVersion = version && !version->isEmpty() ? version : std::nullopt;
    return save();
}

std::optional<QString> LauncherSettings::save() const
{
    auto write = [this](QSettings& settings) {
        // Whatever else a damaged or foreign file held is not carried over.
        settings.clear();
        settings.setValue(automaticChecksKey, m_automaticChecks);
        if (m_skippedVersion)
            settings.setValue(skippedVersionKey, *m_skippedVersion);
        settings.sync();
        return settings.status() == QSettings::NoError;
    };
    auto failed = [](const std::filesystem::path& path, const std::string& reason) {
        return QCoreApplication::translate("kelvane::Launcher", "Could not save the launcher's settings in %1: %2.")
            .arg(toQString(path), QString::fromStdString(reason));
    };
    if (!m_file) {
        std::unique_ptr<QSettings> settings = platform::nativeLauncherSettings();
        if (!write(*settings))
            return QCoreApplication::translate("kelvane::Launcher", "Could not save the launcher's settings.");
        return std::nullopt;
    }

    // QSettings would rewrite the file where it is, and refuses to when the old one cannot be read; a new
    // file renamed over it replaces whatever stood there, whole, in one step.
    const std::filesystem::path& file = *m_file;
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (error)
        return failed(file.parent_path(), error.message());
    std::filesystem::path fresh = file;
    fresh += ".new";
    // What a write killed midway left is not read back into this one.
    std::filesystem::remove(fresh, error);
    bool written = false;
    {
        QSettings settings(toQString(fresh), QSettings::IniFormat);
        written = write(settings);
    }
    if (written)
        std::filesystem::rename(fresh, file, error);
    if (!written || error) {
        std::error_code ignored;
        std::filesystem::remove(fresh, ignored);
        return failed(file, written ? error.message() : std::string("the new file could not be written"));
    }
    return std::nullopt;
}

} // namespace kelvane
