/*
 * Finds Default.ini by comparing listed names without regard to case, reads it within a size limit
 * and turns its search paths into a table from extension to folder. fileTypeTable runs these steps
 * in order and gives nothing as soon as one fails. Within the table the first entry for an
 * extension stands.
 */
#include "core/game/file_types.h"

#include "core/files/files.h"
#include "core/files/text_file.h"
#include "core/text/lines.h"
#include "core/text/unicode_text.h"

#include <algorithm>

namespace kelvane {

namespace {

// The game's Default.ini is some tens of kilobytes; a file far larger is not the game's, and gives no table.
constexpr std::size_t gameIniLimit = 1024 * 1024;

// Only text is folded, so lowerPrefix must already be in lower case.
bool startsWithIgnoringAsciiCase(std::string_view text, std::string_view lowerPrefix)
{
    if (text.size() < lowerPrefix.size())
        return false;
    for (size_t index = 0; index < lowerPrefix.size(); ++index) {
        char character = text[index];
        if (character >= 'A' && character <= 'Z')
            character = static_cast<char>(character - 'A' + 'a');
        if (character != lowerPrefix[index])
            return false;
    }
    return true;
}

// Empty pieces are kept, so "a//b" gives three parts and an empty text one. The parts are views
// and must not outlive the text.
std::vector<std::string_view> splitAt(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

} // namespace

FileTypeTable parseFileTypeTable(std::string_view latin1)
{
    // Entered before any line is read, so a path for ".int" in the file cannot replace it.
    FileTypeTable table { { ".int", "System" } };
    std::string text = utf8FromLatin1(latin1);
    bool inside = false;
    for (std::string_view line : Lines(text, LineBreaks::newlines)) {
        line = trimmedSpacesAndTabs(line);
        if (line.starts_with('[')) {
            // Any other heading ends the section, and a repeated [Core.System] opens it again.
            inside = equalIgnoringCase(line, "[Core.System]");
            continue;
        }
        // No character outside ASCII lower-cases to one of "paths=", so an ASCII test of the first six bytes
        // is the same as testing the lower-cased line.
        if (!inside || !startsWithIgnoringAsciiCase(line, "paths="))
            continue;
        std::string path(line.substr(6));
        std::replace(path.begin(), path.end(), '\\', '/');
        std::vector<std::string_view> parts = splitAt(path, '/');
        if (parts.size() != 3 || parts[0] != ".." || !parts[2].starts_with("*."))
            continue;
        // Drops the asterisk and keeps the dot.
        std::string extension = lowercased(parts[2].substr(1));
        if (table.contains(extension) || lowercased(parts[1]) == "save")
            continue;
        // The folder keeps the spelling of the file; only the extension is lower-cased.
        table.emplace(std::move(extension), std::string(parts[1]));
    }
    return table;
}

std::optional<std::filesystem::path> child(const std::filesystem::path& folder, std::string_view name, bool isDirectory)
{
    for (const DirectoryEntry& entry : directoryEntries(folder)) {
        // The path is built from the entry's own spelling, so it also opens where the file system
        // tells case apart.
        if (entry.isDirectory == isDirectory && equalIgnoringCase(entry.name, name))
            return folder / entry.name;
    }
    return std::nullopt;
}

std::optional<FileTypeTable> fileTypeTable(const std::filesystem::path& game)
{
    auto system = child(game, "System", true);
    if (!system)
        return std::nullopt;
    auto ini = child(*system, "Default.ini", false);
    if (!ini) {
        // Folder "0" is tried only when System itself holds no Default.ini.
        if (auto numbered = child(*system, "0", true))
            ini = child(*numbered, "Default.ini", false);
    }
    if (!ini)
        return std::nullopt;
    auto text = readSmallFile(*ini, gameIniLimit);
    if (!text)
        return std::nullopt;
    return parseFileTypeTable(*text);
}

} // namespace kelvane
