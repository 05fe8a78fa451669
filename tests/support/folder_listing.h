#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace kelvane::testing {

// The names directly in a folder, hidden ones included, sorted.
inline std::vector<std::string> names(const std::filesystem::path& folder)
{
    std::vector<std::string> found;
    for (const auto& item : std::filesystem::directory_iterator(folder))
        found.push_back(item.path().filename().string());
    std::sort(found.begin(), found.end());
    return found;
}

// Every path below the folder, hidden ones included, folders ending in "/", sorted.
inline std::vector<std::string> tree(const std::filesystem::path& folder)
{
    std::vector<std::string> paths;
    for (const auto& item : std::filesystem::recursive_directory_iterator(folder))
        paths.push_back(item.path().lexically_relative(folder).string() + (item.is_directory() ? "/" : ""));
    std::sort(paths.begin(), paths.end());
    return paths;
}

} // namespace kelvane::testing
