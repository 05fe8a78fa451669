#pragma once

#include "core/text/window_text.h"

#include <QString>
#include <QStringList>
#include <string>
#include <string_view>

// The core's texts in the window's language: the app layer translates them where it hands them to a view.
namespace kelvane {

// A fixed text the core marks for the launcher; unchanged when no translation is loaded.
QString translated(std::string_view text);

// A sentence translated whole, its arguments filled in; english is its own text, which a counting
// sentence keeps as counted does.
QString translated(const Sentence& sentence, const std::string& english);

// A text with %n in the window's language. The sources hold no English forms of their own ("%n file(s)"):
// without a translation that knows them, as in a bundle missing kelvane_en.qm, the english given stands.
QString counted(const char* context, const char* source, int count, const QString& english);

// The source with each %1…%9 replaced by its argument in one pass, so that an argument's own "%2"
// stays as it is.
QString filled(const QString& source, const QStringList& arguments);

// Items as a sentence lists them: "A", "A and B", "A, B and C", in the window's language.
QString listed(const QStringList& items);

// The kinds of archive a mod may come in, as a sentence offers them: ".zip or .7z".
QString archiveKinds();

} // namespace kelvane
