#include "app/release_notes.h"

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <vector>

namespace kelvane {

namespace {

bool webLink(const QString& href)
{
    QUrl link(href);
    return link.isValid() && (link.scheme() == QLatin1String("https") || link.scheme() == QLatin1String("http"));
}

} // namespace

QString releaseNotesText(const QString& markdown)
{
    QTextDocument document;
    // The feed's author writes the notes; HTML in them could name images or styles to load, so it is read
    // as the text it is.
    document.setMarkdown(markdown,
        QTextDocument::MarkdownFeatures(QTextDocument::MarkdownDialectGitHub | QTextDocument::MarkdownNoHTML));

    struct Fragment {
        int position;
        int length;
        QTextCharFormat format;
    };
    std::vector<Fragment> fragments;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto piece = block.begin(); !piece.atEnd(); ++piece) {
            QTextFragment fragment = piece.fragment();
            if (fragment.charFormat().isImageFormat() || fragment.charFormat().isAnchor())
                fragments.push_back({ fragment.position(), fragment.length(), fragment.charFormat() });
        }
    }
    // From the end, so that removing an image does not move the fragments still to be changed.
    for (auto fragment = fragments.rbegin(); fragment != fragments.rend(); ++fragment) {
        QTextCursor cursor(&document);
        cursor.setPosition(fragment->position);
        cursor.setPosition(fragment->position + fragment->length, QTextCursor::KeepAnchor);
        if (fragment->format.isImageFormat()) {
            cursor.removeSelectedText();
            continue;
        }
        QTextCharFormat format = fragment->format;
        // The palette's blue is written into each link; without it the view's own link colour holds.
        format.clearForeground();
        if (!webLink(format.anchorHref())) {
            format.setAnchor(false);
            format.clearProperty(QTextFormat::AnchorHref);
            format.setFontUnderline(false);
        }
        cursor.setCharFormat(format);
    }

    // The document's default font would be written on the body and win over the view's.
    static const QRegularExpression bodyStyle(QStringLiteral("<body style=\"[^\"]*\">"));
    return document.toHtml().replace(bodyStyle, QStringLiteral("<body>"));
}

} // namespace kelvane
