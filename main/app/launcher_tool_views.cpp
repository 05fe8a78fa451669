/*
 * Turns launcher state into values ready to draw: notice lines with their fix and help text, the
 * download's fraction and size text, and the archives found among given locations. The methods are
 * const and only read fields. One rule, modToolsAllowed, also decides whether modArchives accepts
 * anything at all.
 */
#include "app/launcher.h"
#include "app/qt_conversions.h"
#include "app/update_task.h"
#include "app/window_texts.h"
#include "core/mods/mod_install.h"
#include "core/window/window_cards.h"

#include <QFileInfo>
#include <QLocale>

// What the window shows of the mod tools and of the update's download, decided here so that its views
// only draw and forward.
namespace kelvane {

bool Launcher::modToolsAllowed() const { return kelvane::modToolsAllowed(windowState()); }

QString Launcher::addModHelp() const
{
    return tr("Unpack a mod's %1 archive into the Mods folder").arg(archiveKinds());
}

QList<NoticeRow> Launcher::noticeRows() const
{
    QList<NoticeRow> rows;
    for (const NoticeLine& line : m_notice) {
        NoticeRow row { toQString(line.text), line.fix.has_value(), {}, {} };
        // A line without a fix, such as the ones about save slots, keeps both texts empty.
        if (line.fix) {
            row.fix = toQString(*line.fix);
            row.help = tr("Move the folders inside %1 up into the mod").arg(row.fix);
        }
        rows << row;
    }
    return rows;
}

UpdateDownload Launcher::updateDownload() const
{
    bool cancellable = m_updating && m_update->transferring();
    qint64 received = m_update->received();
    qint64 total = m_update->total();
    // Without a positive total there is nothing to divide by, so a transfer may be cancellable and
    // still have no fraction. With 5,000,000 of 20,000,000 bytes received the fraction is 0.25.
    if (!cancellable || total <= 0)
        return { cancellable, false, 0.0, {} };
    QLocale locale;
    return { true, true, double(received) / double(total),
        tr("%1 of %2")
            .arg(locale.formattedDataSize(received, 1, QLocale::DataSizeSIFormat),
                locale.formattedDataSize(total, 1, QLocale::DataSizeSIFormat)) };
}

QList<QUrl> Launcher::modArchives(const QList<QUrl>& locations) const
{
    QList<QUrl> archives;
    if (!modToolsAllowed())
        return archives;
    for (const QUrl& location : locations) {
        // Only the part after the last dot counts, in lower case: "Pack.tar.GZ" is looked up as
        // "gz".
        std::string suffix = QFileInfo(location.toLocalFile()).suffix().toLower().toStdString();
        bool archive
            = std::find(modArchiveExtensions.begin(), modArchiveExtensions.end(), suffix) != modArchiveExtensions.end();
        if (location.isLocalFile() && archive)
            archives << location;
    }
    return archives;
}

} // namespace kelvane
