/*
 * Declares the mode that turns an exit code and a launch log into an error banner.
 */
#pragma once

#include "modes/mode_table.h"

namespace kelvane::modes {

bool engineErrorAccepts(Words words);
int engineError(Words words);

} // namespace kelvane::modes
