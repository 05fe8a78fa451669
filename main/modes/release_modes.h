/*
 * Declares the mode that picks a release from a feed file.
 */
#pragma once

#include "modes/mode_table.h"

namespace kelvane::modes {

bool pickReleaseAccepts(Words words);
int pickRelease(Words words);

} // namespace kelvane::modes
