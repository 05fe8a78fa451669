#include "core/update/platform_update.h"

#include "core/system/process_run.h"

#include <cerrno>
#include <fcntl.h>

namespace kelvane::platform {

// Its status does not matter: a bundle without the mark, or a system without the tool, is fine.
void clearQuarantine(const std::filesystem::path& bundle)
{
    run("/usr/bin/xattr", { "-dr", "com.apple.quarantine", bundle.string() });
}

} // namespace kelvane::platform

#if defined(__APPLE__)

namespace kelvane::platform {

bool unpackPackage(const std::filesystem::path& package, const std::filesystem::path& folder, std::uint64_t)
{
    return run("/usr/bin/ditto", { "-x", "-k", package.string(), folder.string() }) == 0;
}

bool codeSignatureIsIntact(const std::filesystem::path& bundle)
{
    return run("/usr/bin/codesign", { "--verify", "--deep", "--strict", bundle.string() }) == 0;
}

} // namespace kelvane::platform

#else

#include "core/files/archive_extraction.h"
#include "core/files/file_descriptor.h"
#include "core/files/files.h"
#include "core/system/platform.h"
#include "core/update/bundle_seal.h"

#include <limits>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace kelvane::platform {

namespace {

// Whether the system, resolving every link on the way, reaches an existing item at path without leaving
// the folder open as root.
bool reachesBeneath(int root, const std::string& path)
{
    open_how how {};
    how.flags = O_PATH | O_CLOEXEC;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    int item = static_cast<int>(::syscall(SYS_openat2, root, path.c_str(), &how, sizeof how));
    if (item < 0)
        return false;
    ::close(item);
    return true;
}

// Judged on the unpacked tree rather than on the text of each target: a chain of links can lead out
// where every single target looks as if it stays inside.
bool linksStayInside(const std::filesystem::path& folder)
{
    std::error_code error;
    for (const auto& top : directoryEntries(folder, error)) {
        if (top.isRegularFile)
            continue;
        if (!top.isDirectory)
            return false;
        auto topPath = folder / top.name;
        int root = ::open(topPath.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (root < 0)
            return false;
        std::vector<std::string> folders { "" };
        bool inside = true;
        while (inside && !folders.empty()) {
            std::string relative = std::move(folders.back());
            folders.pop_back();
            std::error_code listing;
            for (const auto& entry : directoryEntries(topPath / relative, listing)) {
                std::string path = relative.empty() ? entry.name : relative + "/" + entry.name;
                if (entry.isDirectory)
                    folders.push_back(std::move(path));
                else if (!entry.isRegularFile && !reachesBeneath(root, path))
                    inside = false;
            }
            inside = inside && !listing;
        }
        ::close(root);
        if (!inside)
            return false;
    }
    return !error;
}

} // namespace

bool unpackPackage(
    const std::filesystem::path& package, const std::filesystem::path& folder, std::uint64_t maximumBytes)
{
    ArchivePolicy policy;
    policy.tree = "the update";
    policy.links = true;
    policy.ownPermissions = true;
    policy.uniqueNames = true;
    policy.limits = { maximumBytes, std::numeric_limits<std::size_t>::max() };
    auto opened = openArchive(package, policy);
    if (std::holds_alternative<Failure>(opened))
        return false;
    FileDescriptor source(std::get<int>(opened));
    FileDescriptor destination(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (destination.value < 0 || extractArchive(source.value, destination.value, policy))
        return false;
    return linksStayInside(folder);
}

bool codeSignatureIsIntact(const std::filesystem::path& bundle) { return sealIsIntact(bundle); }

} // namespace kelvane::platform

#endif
