#pragma once

#include "temporary_folder.h"

#include <QCoreApplication>
#include <QMetaProperty>
#include <QObject>
#include <QStringList>
#include <QTest>
#include <QUrl>
#include <filesystem>
#include <string>

namespace kelvane::testing {

// The locations are fixed on first use for the life of the process, so each test executable chooses a
// temporary home (and a temporary folder for work files) before anything asks for one.
TemporaryFolder& testHome();

// The built stand-in sibling programs.
std::filesystem::path standIn(const char* name);

// A launcher bundle in a temporary folder: its Info.plist and runtime folder, filled with the stand-ins
// or with scripts a test writes in their place.
class TestBundle {
public:
    explicit TestBundle(const std::string& version = "1.0.0", const std::string& updateKey = "");
    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path runtime() const { return m_path / "Contents" / "Resources" / "Kelvane-x64"; }
    void useStandIns() const;
    // Writes an executable script under the sibling's name.
    void script(const char* name, const std::string& body) const;

private:
    TemporaryFolder m_folder;
    std::filesystem::path m_path;
};

// The whole of a file (empty when it cannot be read), and a file written with its folders.
std::string readText(const std::filesystem::path& file);
void writeText(const std::filesystem::path& file, const std::string& text);

// Removes the installed game and the launch log between cases.
void removeGameData();

// A made-up game copy made by the project's own script.
std::filesystem::path makeSampleGame(const std::filesystem::path& folder, const std::string& edition = "");

// Records every announced field change as "field=value", in order.
class FieldLog : public QObject {
    Q_OBJECT
public:
    explicit FieldLog(QObject* watched);
    QStringList entries;
    QStringList of(const QString& field) const;

public slots:
    void changed();

private:
    QObject* m_watched;
};

QString describe(const QVariant& value);

} // namespace kelvane::testing

#define KELVANE_APP_TEST_MAIN(TestClass)                                                                               \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        kelvane::testing::testHome();                                                                                  \
        QCoreApplication application(argc, argv);                                                                      \
        TestClass test;                                                                                                \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
