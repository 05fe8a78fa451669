#pragma once

#include <QString>

namespace kelvane {

// A release's notes, Markdown as the feed gives them, as rich text the window may show: headings, lists,
// emphasis, code and links. Nothing in it is fetched when it is drawn: images are left out and HTML in the
// Markdown stays text. Only links to web pages (http, https) stay links; others become their plain text.
// The text carries no font of its own, so it is drawn in the font of whatever shows it.
QString releaseNotesText(const QString& markdown);

} // namespace kelvane
