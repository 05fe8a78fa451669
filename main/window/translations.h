#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <filesystem>

namespace kelvane {

// Puts the window in the first of `languages` (most wanted first, as the desktop lists them) that
// `folder` holds a readable kelvane_<language>.qm for, together with Qt's own texts (standard buttons, the
// file chooser) for that language, and makes it the default locale for numbers and sizes when the
// desktop's locale speaks another language. English, C or POSIX earlier in the list wins over any
// translation after it. A missing or damaged file counts as no translation for that language, silently;
// with none left the window stays English, the language of its source texts, with kelvane_en.qm for the
// English forms of the texts that count things. Returns the language chosen as its file names it ("ru",
// "de"), or an empty string for English. The language goes to the programs the window starts in
// KELVANE_WINDOW_LANGUAGE, unset for English. Needs the application.
inline constexpr char languageVariable[] = "KELVANE_WINDOW_LANGUAGE";

QString installTranslations(
    const std::filesystem::path& folder, const QStringList& languages = QLocale::system().uiLanguages());

} // namespace kelvane
