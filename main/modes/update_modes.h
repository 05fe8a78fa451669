/*
 * Declares the mode that checks an update package against its signature, key and version.
 */
#pragma once

#include "modes/mode_table.h"

namespace kelvane::modes {

bool verifyUpdateAccepts(Words words);
int verifyUpdate(Words words);

} // namespace kelvane::modes
