#pragma once

#include <QString>
#include <filesystem>
#include <optional>

namespace kelvane {

// The launcher's own choices about updates, the only settings it keeps of its own. Read once, when the
// store is made: a missing, empty, unreadable or damaged file, a value of the wrong kind, or a folder in
// the file's place all mean the defaults (automatic checks on, no version skipped), and nothing is written
// until a choice changes. Each change then writes both choices as one new file that replaces the old one
// in one step, so a crash leaves the old file or the new one, never a mixture.
class LauncherSettings {
public:
    // The user's store: the INI file $XDG_CONFIG_HOME/Kelvane/Launcher.conf on Linux, the defaults domain
    // of the bundle identifier on macOS.
    LauncherSettings();
    // The INI file at file, for tests and tools.
    explicit LauncherSettings(std::filesystem::path file);

    bool automaticChecks() const { return m_automaticChecks; }
    // The release the user asked not to be offered again, if any.
    const std::optional<QString>& skippedVersion() const { return m_skippedVersion; }

    // Keep the choice and store it; the reason when it could not be stored (the choice still holds for
    // this store's life), nothing when it was.
    std::optional<QString> setAutomaticChecks(bool on);
    std::optional<QString> setSkippedVersion(const std::optional<QString>& version);

private:
    void load();
    std::optional<QString> save() const;

    std::optional<std::filesystem::path> m_file; // nothing: the platform's own store
    bool m_automaticChecks = true;
    std::optional<QString> m_skippedVersion;
};

} // namespace kelvane
