/*
 * Stores the launcher's fields and hands them to QML as variants, lists and maps. The setters pass
 * through assign, which stores the value before it emits, so a handler already reads the new one.
 * Only setNotice does its own comparison, because one stored list feeds two signals. The list and
 * map getters are built on every read from the stored fields.
 */
#include "app/launcher_fields.h"

#include "app/qt_conversions.h"

namespace kelvane {

// The starting values go straight into the fields without a signal, as nothing can be connected
// yet.
LauncherFields::LauncherFields(bool installed, std::optional<QString> edition, QObject* parent)
    : QObject(parent)
    , m_installed(installed)
    , m_edition(std::move(edition))
{
}

QStringList LauncherFields::modsNotice() const
{
    QStringList texts;
    for (const NoticeLine& line : m_notice)
        texts << toQString(line.text);
    return texts;
}

QVariant LauncherFields::errorValue() const { return toVariant(m_error); }
QVariant LauncherFields::warningValue() const { return toVariant(m_warning); }
QVariant LauncherFields::reportValue() const { return toVariant(m_report); }
QVariant LauncherFields::reportTextValue() const { return toVariant(m_reportText); }
QVariant LauncherFields::editionValue() const { return toVariant(m_edition); }
QVariant LauncherFields::startMapValue() const { return toVariant(m_startMap); }

QVariantList LauncherFields::startMapsValue() const
{
    QVariantList list;
    // The labels are made from the whole list at once and read by the same index below, so there
    // must be one for every map, in order.
    std::vector<std::string> labels = kelvane::startMapLabels(m_startMaps);
    for (size_t index = 0; index < m_startMaps.size(); ++index) {
        list << QVariantMap { { "mod", toQString(m_startMaps[index].mod) },
            { "map", toQString(m_startMaps[index].map) }, { "label", toQString(labels[index]) } };
    }
    return list;
}

void LauncherFields::setStartMapValue(const QVariant& map)
{
    // An undefined or null value from QML clears the chosen map instead of storing an empty name.
    setStartMap(map.isValid() && !map.isNull() ? std::optional<QString>(map.toString()) : std::nullopt);
}

QVariant LauncherFields::newerValue() const
{
    if (!m_newer)
        return {};
    return QVariantMap { { "version", toQString(m_newer->version) }, { "page", toUrl(m_newer->page) },
        { "zip", toUrlVariant(m_newer->zip) }, { "sig", toUrlVariant(m_newer->sig) } };
}

QStringList LauncherFields::startMapLabels() const { return toStringList(kelvane::startMapLabels(m_startMaps)); }

void LauncherFields::setInputs(QList<QUrl> inputs)
{
    assign(m_inputs, std::move(inputs), &LauncherFields::inputsChanged);
}

void LauncherFields::setError(std::optional<QString> error)
{
    assign(m_error, std::move(error), &LauncherFields::errorChanged);
}

void LauncherFields::setWarning(std::optional<QString> warning)
{
    assign(m_warning, std::move(warning), &LauncherFields::warningChanged);
}

void LauncherFields::setReport(std::optional<QUrl> report)
{
    assign(m_report, std::move(report), &LauncherFields::reportChanged);
}

void LauncherFields::setReportText(std::optional<QString> text)
{
    assign(m_reportText, std::move(text), &LauncherFields::reportTextChanged);
}

// Replaces the line shown before. Telling the same line twice in a row emits nothing the second
// time.
void LauncherFields::tell(const QString& line) { setReportText(line); }

void LauncherFields::setInstalled(bool installed) { assign(m_installed, installed, &LauncherFields::installedChanged); }

void LauncherFields::setEdition(std::optional<QString> edition)
{
    assign(m_edition, std::move(edition), &LauncherFields::editionChanged);
}

void LauncherFields::setStartMaps(std::vector<StartMap> maps)
{
    // Only the list changes here. m_startMap stays as it is even when its map is not in the new
    // list, and Launcher::startMapChoice() then gives 0.
    assign(m_startMaps, std::move(maps), &LauncherFields::startMapsChanged);
}

void LauncherFields::setStartMap(std::optional<QString> map)
{
    assign(m_startMap, std::move(map), &LauncherFields::startMapChanged);
}

// The field is the lines' texts; the rows also tell which mod a line's fix repairs.
void LauncherFields::setNotice(std::vector<NoticeLine> notice)
{
    if (notice == m_notice)
        return;
    // The old texts must be taken before the move, since modsNotice() reads m_notice.
    QStringList before = modsNotice();
    m_notice = std::move(notice);
    if (modsNotice() != before)
        emit modsNoticeChanged();
    // Reached on any change of the lines. If a line keeps its text but its fix now repairs another
    // mod, this is the only signal sent; if a text changed, modsNoticeChanged goes out first.
    emit noticeRowsChanged();
}

void LauncherFields::setNewer(std::optional<Release> release)
{
    assign(m_newer, std::move(release), &LauncherFields::newerChanged);
}

} // namespace kelvane
