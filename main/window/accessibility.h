#pragma once

namespace kelvane {

// Closes what Qt Quick 6.4 leaves open for screen readers, once for every item: a disabled control is
// reported disabled (and announced when that changes), a menu button and a picker say they open a popup,
// a picker's text is its chosen entry, and every place is reported in the screen's pixels.
void installAccessibility();

} // namespace kelvane
