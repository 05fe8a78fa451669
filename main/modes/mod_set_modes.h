#pragma once

#include "modes/mode_table.h"

// Not in the usage text: the window's mod sets, from the command line.
namespace kelvane::modes {

bool useSlotModsAccepts(Words words);
int useSlotMods(Words words);

bool modSetAccepts(Words words);
int modSet(Words words);

bool modSetsAccepts(Words words);
int modSetsMode(Words words);

bool lastGoodModsAccepts(Words words);
int lastGoodModsMode(Words words);

} // namespace kelvane::modes
