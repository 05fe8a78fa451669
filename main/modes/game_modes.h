/*
 * Declares the word rules and runs of the title and runtime path modes.
 */
#pragma once

#include "modes/mode_table.h"

namespace kelvane::modes {

bool gameTitleAccepts(Words words);
int gameTitle(Words words);

bool runtimePathAccepts(Words words);
int runtimePath(Words words);

} // namespace kelvane::modes
