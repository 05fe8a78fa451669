#pragma once

#include <QFileDialog>
#include <QStringList>

namespace kelvane::chooser {

// The chooser the helper's arguments (see chooser_protocol.h) ask for, in the window's dark colours and
// kept above the window they name; nothing for arguments that ask for no chooser.
QFileDialog* makeChooser(const QStringList& arguments);

} // namespace kelvane::chooser
