/*
 * Reads the launcher's values from an Info.plist through one helper, readInfoPlist, which gives
 * nothing when the file cannot be read or parsed. version and updateKey share a single cached
 * result, while the functions that take a path open the file themselves.
 */
#include "core/update/bundle_info.h"

#include "core/files/files.h"
#include "core/files/property_list.h"
#include "core/game/locations.h"
#include "core/text/text.h"

namespace kelvane {

namespace {

const BundleInfo& runningBundleInfo()
{
    // A local static is initialized once even when several threads arrive together, so the
    // references handed out by version and updateKey keep referring to the same object.
    static const BundleInfo info = [] {
        auto bundle = bundleURL();
        return bundle ? readBundleInfo(*bundle / "Contents" / "Info.plist") : BundleInfo {};
    }();
    return info;
}

std::optional<PropertyList> readInfoPlist(const std::filesystem::path& infoPlist)
{
    auto bytes = readFile(infoPlist, 1 << 20);
    return bytes ? PropertyList::parse(*bytes) : std::nullopt;
}

} // namespace

BundleInfo readBundleInfo(const std::filesystem::path& infoPlist)
{
    BundleInfo info;
    auto list = readInfoPlist(infoPlist);
    if (!list)
        return info;
    // The two keys are independent: when one is missing, its default stays and the other is still
    // read.
    if (auto value = list->dictionaryString("KelvaneVersion"))
        info.version = *value;
    if (auto value = list->dictionaryString("KelvaneUpdateKey"))
        info.updateKey = decodeBase64(*value);
    return info;
}

std::optional<std::string> bundleVersion(const std::filesystem::path& infoPlist)
{
    auto list = readInfoPlist(infoPlist);
    return list ? list->dictionaryString("KelvaneVersion") : std::nullopt;
}

std::string headerTitle(const std::filesystem::path& infoPlist)
{
    std::optional<std::string> version = bundleVersion(infoPlist);
    return version ? "Kelvane " + *version : "Kelvane";
}

const std::string& version() { return runningBundleInfo().version; }

const std::optional<std::string>& updateKey() { return runningBundleInfo().updateKey; }

} // namespace kelvane
