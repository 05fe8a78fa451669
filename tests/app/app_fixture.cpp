#include "app_fixture.h"

#include "core/game/locations.h"

#include <QProcess>
#include <cstdlib>
#include <fstream>

namespace kelvane::testing {

TemporaryFolder& testHome()
{
    static TemporaryFolder home;
    // The static initializer runs on the first call only; later calls just return the same folder.
    static bool ready = [] {
        ::setenv("HOME", home.path().c_str(), 1);
        // Made before TMPDIR names it, since functions such as mkdtemp do not create the parent
        // folder.
        std::filesystem::create_directories(home.path() / "tmp");
        ::setenv("TMPDIR", (home.path() / "tmp").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (home.path() / ".local" / "share").c_str(), 1);
        ::setenv("XDG_STATE_HOME", (home.path() / ".local" / "state").c_str(), 1);
        ::setenv("no_proxy", "127.0.0.1", 1);
        return true;
    }();
    (void)ready;
    return home;
}

std::filesystem::path standIn(const char* name)
{
    return std::filesystem::path(KELVANE_BUNDLE_PATH) / "Contents" / "Resources" / "Kelvane-x64" / name;
}

TestBundle::TestBundle(const std::string& version, const std::string& updateKey)
    : m_path(m_folder.path() / "Kelvane Launcher.app")
{
    // Without a key the whole entry is left out, so the plist has no such key instead of an empty
    // one.
    std::string keyEntry = updateKey.empty() ? "" : "<key>KelvaneUpdateKey</key><string>" + updateKey + "</string>";
    m_folder.write("Kelvane Launcher.app/Contents/Info.plist",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
        "<key>CFBundleIdentifier</key><string>org.kelvane.launcher</string>"
        "<key>KelvaneVersion</key><string>"
            + version + "</string>" + keyEntry + "</dict></plist>\n");
    std::filesystem::create_directories(runtime());
}

void TestBundle::useStandIns() const
{
    for (const char* name : { "KV1Setup", "Kelvane" }) {
        // create_symlink throws when the name is taken, so an earlier script or link goes first.
        std::filesystem::remove(runtime() / name);
        std::filesystem::create_symlink(standIn(name), runtime() / name);
    }
}

void TestBundle::script(const char* name, const std::string& body) const
{
    std::filesystem::path file = runtime() / name;
    std::filesystem::remove(file);
    std::ofstream(file) << "#!/bin/sh\n" << body << "\n";
    // A newly written file has no execute permission. The stream above is a temporary, so the
    // script is already complete and closed here.
    std::filesystem::permissions(file, std::filesystem::perms::owner_all);
}

std::string readText(const std::filesystem::path& file)
{
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeText(const std::filesystem::path& file, const std::string& text)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

void removeGameData()
{
    std::error_code error;
    std::filesystem::remove_all(dataURL(), error);
    std::filesystem::remove_all(launchLogURL().parent_path(), error);
}

std::filesystem::path makeSampleGame(const std::filesystem::path& folder, const std::string& edition)
{
    QStringList arguments { QString::fromStdString(folder.string()) };
    if (!edition.empty())
        arguments << "--edition" << QString::fromStdString(edition);
    QProcess script;
    script.start(QStringLiteral(KELVANE_SOURCE_PATH "/scripts/make-sample-game"), arguments);
    // -1 waits without a time limit, so the script has ended before the folder is returned.
    script.waitForFinished(-1);
    return folder;
}

FieldLog::FieldLog(QObject* watched)
    : m_watched(watched)
{
    const QMetaObject* meta = watched->metaObject();
    QMetaMethod slot = metaObject()->method(metaObject()->indexOfSlot("changed()"));
    // Several values may share one signal; each signal is heard once and logs every value it announces.
    // The watched object's properties include those of its own bases, all but QObject's.
    for (int index = QObject::staticMetaObject.propertyCount(); index < meta->propertyCount(); ++index) {
        if (meta->property(index).hasNotifySignal())
            connect(watched, meta->property(index).notifySignal(), this, slot, Qt::UniqueConnection);
    }
}

QStringList FieldLog::of(const QString& field) const
{
    QStringList values;
    for (const QString& entry : entries) {
        // The equals sign keeps longer names out: "map" matches "map=a" and yields "a", but not
        // "mapName=b".
        if (entry.startsWith(field + "="))
            values << entry.mid(field.size() + 1);
    }
    return values;
}

void FieldLog::changed()
{
    const QMetaObject* meta = m_watched->metaObject();
    for (int index = QObject::staticMetaObject.propertyCount(); index < meta->propertyCount(); ++index) {
        QMetaProperty property = meta->property(index);
        // A signal shared by two properties adds two entries, even if only one value changed.
        // Values are read when the slot runs.
        if (property.notifySignalIndex() == senderSignalIndex())
            entries << QString::fromLatin1(property.name()) + "=" + describe(property.read(m_watched));
    }
}

QString describe(const QVariant& value)
{
    // Tested first, as an invalid value would otherwise end up as an empty string below.
    if (!value.isValid() || value.isNull())
        return QStringLiteral("absent");
    if (value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList
        || value.canConvert<QVariantList>()) {
        // Strings and URLs stay plain text, whatever list conversion they offer.
        if (value.typeId() != QMetaType::QString && value.typeId() != QMetaType::QUrl) {
            QStringList items;
            for (const QVariant& item : value.toList())
                items << describe(item);
            return "[" + items.join(", ") + "]";
        }
    }
    if (value.typeId() == QMetaType::QVariantMap) {
        QStringList items;
        // QVariantMap is sorted by key, so the text does not depend on insertion order: b=[2, 3]
        // and a=1 give "{a:1 b:[2, 3]}".
        const QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            items << it.key() + ":" + describe(it.value());
        return "{" + items.join(" ") + "}";
    }
    if (value.typeId() == QMetaType::QUrl)
        return value.toUrl().toString();
    return value.toString();
}

} // namespace kelvane::testing
