#pragma once

#include "modes/mode_table.h"

namespace kelvane::modes {

bool modsIniAccepts(Words words);
int modsIni(Words words);

bool modsNoticeAccepts(Words words);
int modsNotice(Words words);

bool slotModsAccepts(Words words);
int slotModsMode(Words words);

bool modsCheckAccepts(Words words);
int modsCheck(Words words);

// Not in the usage text: the window's Fix for a mod unpacked one level too deep.
bool fixModAccepts(Words words);
int fixModMode(Words words);

bool startMapsAccepts(Words words);
int startMaps(Words words);

} // namespace kelvane::modes
