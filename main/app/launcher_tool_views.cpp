#include "app/launcher.h"
#include "app/qt_conversions.h"
#include "app/update_task.h"
#include "core/mods/mod_list.h"

#include <QFileInfo>
#include <QLocale>

// What the window shows of the mod tools and of the update's download, decided here so that its views
// only draw and forward.
namespace kelvane {

bool Launcher::modToolsAllowed() const { return m_installed && !playing() && !m_addingMod; }

QVariantList Launcher::noticeRows() const
{
    QVariantList rows;
    for (qsizetype line = 0; line < m_modsNotice.size(); ++line) {
        QString fix = line < m_noticeFixes.size() ? m_noticeFixes[line] : QString();
        rows << QVariantMap { { "text", m_modsNotice[line] }, { "fix", fix },
            { "help",
                fix.isEmpty() ? QString() : QStringLiteral("Move the folders inside %1 up into the mod").arg(fix) } };
    }
    return rows;
}

QVariantMap Launcher::updateDownload() const
{
    bool cancellable = m_updating && m_update->transferring();
    qint64 received = m_update->received();
    qint64 total = m_update->total();
    bool determinate = cancellable && total > 0;
    QLocale locale;
    return { { "cancellable", cancellable }, { "determinate", determinate },
        { "fraction", determinate ? double(received) / double(total) : 0.0 },
        { "text",
            determinate ? QStringLiteral("%1 of %2")
                              .arg(locale.formattedDataSize(received, 1, QLocale::DataSizeSIFormat),
                                  locale.formattedDataSize(total, 1, QLocale::DataSizeSIFormat))
                        : QString() } };
}

QList<QUrl> Launcher::modArchives(const QList<QUrl>& locations) const
{
    QList<QUrl> archives;
    if (!modToolsAllowed())
        return archives;
    for (const QUrl& location : locations) {
        QString suffix = QFileInfo(location.toLocalFile()).suffix().toLower();
        if (location.isLocalFile() && (suffix == QLatin1String("zip") || suffix == QLatin1String("7z")))
            archives << location;
    }
    return archives;
}

QVariantMap Launcher::overrideNote(int overridden, const QStringList& winners, bool on) const
{
    if (!on || overridden <= 0)
        return { { "shown", false }, { "text", QString() }, { "help", QString() } };
    std::vector<std::string> names;
    for (const QString& winner : winners)
        names.push_back(winner.toStdString());
    return { { "shown", true },
        { "text",
            overridden == 1 ? QStringLiteral("overridden: 1 file")
                            : QStringLiteral("overridden: %1 files").arg(overridden) },
        { "help", QStringLiteral("Overridden by ") + toQString(joinedAsList(names)) } };
}

} // namespace kelvane
