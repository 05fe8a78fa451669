#pragma once

#include <string>
#include <vector>

namespace kelvane {

// Starts the executable at exactly this path (no shell, no search of PATH) with the arguments, its standard
// output and error going to the null device and everything else inherited, and waits for it. The child's
// exit status, or -1 when it cannot be started at all. A child ended by a signal gives that signal's number.
int run(const std::string& executable, const std::vector<std::string>& arguments);

} // namespace kelvane
