#pragma once

#include "core/mods/mods_refresh.h"
#include "core/mods/start_maps.h"
#include "core/update/releases.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <optional>
#include <vector>

namespace kelvane {

// The launcher's fields that it stores, as its views and its own operations read them. Each changes on
// the main thread only and is announced by its signal, and only when it really changed, so a flood of
// equal lines costs no redraws. The fields that follow the setup, the game and the mod list are the
// Launcher's, read from the objects that run them.
class LauncherFields : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<QUrl> inputs READ inputs NOTIFY inputsChanged)
    Q_PROPERTY(QVariant error READ errorValue NOTIFY errorChanged)
    Q_PROPERTY(QVariant warning READ warningValue NOTIFY warningChanged)
    Q_PROPERTY(QVariant report READ reportValue NOTIFY reportChanged)
    Q_PROPERTY(QVariant reportText READ reportTextValue NOTIFY reportTextChanged)
    Q_PROPERTY(bool installed READ installed NOTIFY installedChanged)
    Q_PROPERTY(QVariant edition READ editionValue NOTIFY editionChanged)
    Q_PROPERTY(QVariantList startMaps READ startMapsValue NOTIFY startMapsChanged)
    Q_PROPERTY(QVariant startMap READ startMapValue WRITE setStartMapValue NOTIFY startMapChanged)
    Q_PROPERTY(QStringList modsNotice READ modsNotice NOTIFY modsNoticeChanged)
    Q_PROPERTY(QVariant newer READ newerValue NOTIFY newerChanged)
    Q_PROPERTY(bool updating READ updating NOTIFY updatingChanged)
    // Whether the optional fields hold a value.
    Q_PROPERTY(bool hasError READ hasError NOTIFY errorChanged)
    Q_PROPERTY(bool hasWarning READ hasWarning NOTIFY warningChanged)
    Q_PROPERTY(bool hasReport READ hasReport NOTIFY reportChanged)
    Q_PROPERTY(bool hasReportText READ hasReportText NOTIFY reportTextChanged)
    Q_PROPERTY(bool hasEdition READ hasEdition NOTIFY editionChanged)
    Q_PROPERTY(bool hasNewer READ hasNewer NOTIFY newerChanged)
    Q_PROPERTY(QStringList startMapLabels READ startMapLabels NOTIFY startMapsChanged)

public:
    const QList<QUrl>& inputs() const { return m_inputs; }
    const std::optional<QString>& error() const { return m_error; }
    const std::optional<QString>& warning() const { return m_warning; }
    const std::optional<QUrl>& report() const { return m_report; }
    // The report banner's line: what came of the player's own last action, a confirmation or a failure
    // that needs no alarm. Unlike report, which is the warning's link, it is a sentence of its own.
    const std::optional<QString>& reportText() const { return m_reportText; }
    bool installed() const { return m_installed; }
    const std::optional<QString>& edition() const { return m_edition; }
    const std::vector<StartMap>& startMaps() const { return m_startMaps; }
    const std::optional<QString>& startMap() const { return m_startMap; }
    // The notice's texts, and its lines, each with the mod its fix repairs.
    QStringList modsNotice() const;
    const std::vector<NoticeLine>& notice() const { return m_notice; }
    const std::optional<Release>& newer() const { return m_newer; }
    bool updating() const { return m_updating; }
    // The optional fields and the lists as QML reads them, null standing for none.
    QVariant errorValue() const;
    QVariant warningValue() const;
    QVariant reportValue() const;
    QVariant reportTextValue() const;
    QVariant editionValue() const;
    QVariantList startMapsValue() const;
    QVariant startMapValue() const;
    void setStartMapValue(const QVariant& map);
    QVariant newerValue() const;
    bool hasError() const { return m_error.has_value(); }
    bool hasWarning() const { return m_warning.has_value(); }
    bool hasReport() const { return m_report.has_value(); }
    bool hasReportText() const { return m_reportText.has_value(); }
    bool hasEdition() const { return m_edition.has_value(); }
    bool hasNewer() const { return m_newer.has_value(); }
    // The labels of startMaps, in the same order.
    QStringList startMapLabels() const;

signals:
    void inputsChanged();
    void errorChanged();
    void warningChanged();
    void reportChanged();
    void reportTextChanged();
    void installedChanged();
    void editionChanged();
    void startMapsChanged();
    void startMapChanged();
    void modsNoticeChanged();
    void newerChanged();
    void updatingChanged();
    // The notice's lines changed, their texts or the mods their fixes repair.
    void noticeRowsChanged();

protected:
    LauncherFields(bool installed, std::optional<QString> edition, QObject* parent);

    // Stores a field's new value and announces it, but only when it really changed.
    template <typename Value, typename Owner> void assign(Value& field, Value value, void (Owner::*changed)())
    {
        if (field == value)
            return;
        field = std::move(value);
        emit(static_cast<Owner*>(this)->*changed)();
    }

    void setInputs(QList<QUrl> inputs);
    void setError(std::optional<QString> error);
    void setWarning(std::optional<QString> warning);
    void setReport(std::optional<QUrl> report);
    void setReportText(std::optional<QString> text);
    // One line that answers the player's own action, in the report banner. The warning and its link stay:
    // they are about something else.
    void tell(const QString& line);
    void setInstalled(bool installed);
    void setEdition(std::optional<QString> edition);
    void setStartMaps(std::vector<StartMap> maps);
    void setStartMap(std::optional<QString> map);
    void setNotice(std::vector<NoticeLine> notice);
    void setNewer(std::optional<Release> release);

    QList<QUrl> m_inputs;
    std::optional<QString> m_error;
    std::optional<QString> m_warning;
    std::optional<QUrl> m_report;
    std::optional<QString> m_reportText;
    bool m_installed = false;
    std::optional<QString> m_edition;
    std::vector<StartMap> m_startMaps;
    std::optional<QString> m_startMap;
    std::vector<NoticeLine> m_notice;
    std::optional<Release> m_newer;
    bool m_updating = false; // whether the update task is past idle, announced when that flips
};

} // namespace kelvane
