/*
 * Declares the word rules and runs of game removal and the pad reset.
 */
#pragma once

#include "modes/mode_table.h"

namespace kelvane::modes {

bool removeGameAccepts(Words words);
int removeGame(Words words);

bool padResetAccepts(Words words);
int padReset(Words words);

} // namespace kelvane::modes
