// The executable's two faces: a "--" first argument runs one command-line mode and exits; anything else
// opens the window, which lives in a module loaded only then, so the command-line face never loads Qt.

#include "core/system/platform.h"
#include "modes/mode_table.h"
#include "modes/output.h"

#include <cstdio>
#include <dlfcn.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

int runWindow(int argc, char** argv)
{
    auto executable = kelvane::platform::executablePath();
    std::string module = (executable ? executable->parent_path() / kelvane::platform::windowModuleName
                                     : std::filesystem::path(kelvane::platform::windowModuleName))
                             .string();
    struct stat status { };
    if (::stat(module.c_str(), &status) != 0) {
        std::fprintf(stderr, "the window module is missing: %s\n", module.c_str());
        return 1;
    }
    void* handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "the window module could not be loaded: %s\n", ::dlerror());
        return 1;
    }
    using WindowMain = int (*)(int, char**);
    auto windowMain = reinterpret_cast<WindowMain>(::dlsym(handle, "kelvaneWindowMain"));
    if (!windowMain) {
        std::fprintf(stderr, "the window module has no entry: %s\n", module.c_str());
        return 1;
    }
    return windowMain(argc, argv);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || std::string_view(argv[1]).substr(0, 2) != "--")
        return runWindow(argc, argv);

    std::vector<std::string> words(argv + 2, argv + argc);
    if (auto status = kelvane::modes::runMode(argv[1], words)) {
        std::fflush(stdout);
        return *status;
    }
    std::fwrite(kelvane::modes::usageText.data(), 1, kelvane::modes::usageText.size(), stderr);
    return kelvane::modes::usageStatus;
}
