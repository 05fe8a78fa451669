#pragma once

namespace kelvane {

// Qt Quick 6.4 tells screen readers that a disabled control is enabled. Once installed, every Qt Quick
// item reports its enabled state as it is, and announces when it changes.
void installAccessibility();

} // namespace kelvane
