/*
 * Checks that the mod list model turns each change into small row signals and that its rows show
 * the right controls. Lists are written as short words and built by modsFrom. ViewedRows plays the
 * part of a list view: it keeps its own copy of the rows, updates it from signals alone, and is
 * then compared with what the model gives when read afresh, so an unannounced change shows up as a
 * difference. The cases cover whole new lists, playing and overrides, the actions on a row, and a
 * list of a thousand mods driven through the launcher.
 */
#include "app/launcher.h"
#include "app/mod_list_model.h"
#include "app_fixture.h"
#include "core/game/locations.h"
#include "recording_services.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

using namespace kelvane;
using namespace kelvane::testing;

namespace {

// "A" on, "a" would be another name; written "A+" on, "A-" off, "A!" on with its folder gone.
std::vector<Mod> modsFrom(const QString& text)
{
    std::vector<Mod> mods;
    // The last character is the mark and the rest is the name. "A!" counts as on because only "-"
    // means off, so it gives the name A, enabled and missing.
    for (const QString& word : text.split(' ', Qt::SkipEmptyParts))
        mods.push_back({ word.chopped(1).toStdString(), !word.endsWith('-'), word.endsWith('!') });
    return mods;
}

// What a list view holds: the rows as it last read them, refreshed only by the model's signals. After
// the model has announced a change, the view shows what the model holds only if every changed row was
// announced.
class ViewedRows : public QObject {
public:
    // The rows are read once here and afterwards only when a signal names them. The view therefore
    // has to be made before the change under test.
    explicit ViewedRows(const ModListModel& model)
        : m_model(model)
    {
        rows.resize(model.rowCount());
        reread(0, model.rowCount());
        connect(&model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
            // Empty rows are put in first so that the later rows shift to their new places, then
            // just the new ones are read.
            rows.insert(first, last - first + 1, QString());
            reread(first, last + 1);
        });
        connect(&model, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int first, int last) { rows.remove(first, last - first + 1); });
        connect(&model, &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex&, int first, int, const QModelIndex&, int before) {
                // The signal gives the target as a row before the move, while QList::move wants
                // the final index. Moving row 0 before row 3 in A B C D gives B C A D, so the
                // final index is 2. The end of the moved range is ignored, so this copy follows
                // moves of one row at a time.
                rows.move(first, before > first ? before - 1 : before);
            });
        connect(&model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& first, const QModelIndex& last) { reread(first.row(), last.row() + 1); });
        // The rows are not read again on a reset. It is only counted, so a model that rebuilds
        // itself cannot pass as one that changes in place.
        connect(&model, &QAbstractItemModel::modelReset, this, [this] { ++resets; });
    }

    QStringList rows;
    int resets = 0;

    // Every row's roles as the model gives them now.
    QStringList current() const
    {
        QStringList all;
        for (int row = 0; row < m_model.rowCount(); ++row)
            all << describeRow(row);
        return all;
    }

private:
    // The row as the table reads it, then the rest of what a row shows.
    QString describeRow(int row) const
    {
        return describe(row, { "name", "enabled", "missing", "position" }) + " " + shown(row);
    }
    QString describe(int row, std::initializer_list<const char*> roles) const
    {
        QModelIndex index = m_model.index(row);
        // Roles are looked up by the names the model publishes, so a wrong name in roleNames shows
        // up as an empty value.
        QHash<int, QByteArray> names = m_model.roleNames();
        QStringList values;
        for (const char* role : roles)
            values << m_model.data(index, names.key(role)).toString();
        return values.join(' ');
    }

public:
    // Switch usable, arrows shown, up and down dimmed, up and down enabled, as letters (S, A, ^, v, U, D)
    // or "-"; then the override note and the accessible name and description.
    QString shown(int row) const
    {
        // Each flag has a fixed place, with "O" for the override note as the seventh. The top row
        // of several that are on reads "SA^--D-": switch usable, arrows shown, up dimmed, down
        // enabled.
        QModelIndex index = m_model.index(row);
        QString flags;
        for (auto [role, letter] :
            std::initializer_list<std::pair<int, char>> { { ModListModel::SwitchUsableRole, 'S' },
                { ModListModel::ArrowsShownRole, 'A' }, { ModListModel::UpDimmedRole, '^' },
                { ModListModel::DownDimmedRole, 'v' }, { ModListModel::UpEnabledRole, 'U' },
                { ModListModel::DownEnabledRole, 'D' }, { ModListModel::OverrideShownRole, 'O' } })
            flags += m_model.data(index, role).toBool() ? QChar(letter) : QChar('-');
        return QStringList { flags, m_model.data(index, ModListModel::OverrideTextRole).toString(),
            m_model.data(index, ModListModel::AccessibleNameRole).toString(),
            m_model.data(index, ModListModel::AccessibleDescriptionRole).toString() }
            .join('|');
    }

private:
    // end is one past the last row, while the model's signals name the last row itself; the
    // callers add the 1.
    void reread(int first, int end)
    {
        for (int row = first; row < end; ++row)
            rows[row] = describeRow(row);
    }

    // A reference only, so the model has to outlive the view.
    const ModListModel& m_model;
};

struct Counts {
    int moves = 0, inserts = 0, removals = 0;
};

} // namespace

class ModRowsTest : public QObject {
    Q_OBJECT

private slots:
    void init() { removeGameData(); }

    // Each change is made of the fewest row moves, insertions and removals, and a view that follows the
    // signals ends up showing exactly the new list.
    void aNewListIsTakenInPlace_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("moves");
        QTest::addColumn<int>("inserts");
        QTest::addColumn<int>("removals");
        struct Change {
            const char* title;
            const char* from;
            const char* to;
            int moves, inserts, removals;
        };
        // The numbers count signals, not rows: "first load" adds three adjacent rows with one
        // insertion. Rows that keep their order among themselves stay put. "swapped far" keeps B
        // and C and moves A and D; "reversed" can keep only one row of four and needs three moves.
        // In "mixed" B, C and D stay, A is removed, F is inserted and E moves to the top.
        for (const Change& change : {
                 Change { "first load", "", "A+ B+ C-", 0, 1, 0 },
                 Change { "all gone", "A+ B+ C-", "", 0, 0, 1 },
                 Change { "same list", "A+ B-", "A+ B-", 0, 0, 0 },
                 Change { "switched on", "A+ B- C- D-", "A+ D+ B- C-", 1, 0, 0 },
                 Change { "switched off", "A+ B+ C+ D-", "B+ C+ A- D-", 1, 0, 0 },
                 Change { "off at the end stays", "A+ B+ C-", "A+ B- C-", 0, 0, 0 },
                 Change { "swapped far", "A+ B+ C+ D+", "D+ B+ C+ A+", 2, 0, 0 },
                 Change { "last to first", "A+ B+ C+", "C+ A+ B+", 1, 0, 0 },
                 Change { "reversed", "A+ B+ C+ D+", "D+ C+ B+ A+", 3, 0, 0 },
                 Change { "one folder replaced", "A- B- C-", "A- X- C-", 0, 1, 1 },
                 Change { "folder gone", "A+ B-", "A! B-", 0, 0, 0 },
                 Change { "name twice", "A+ A+ B-", "A+ B+ A+", 1, 0, 0 },
                 // The first of two equal names is matched with the first, so the second one goes.
                 Change { "twice, one dropped", "A+ B+ A+", "B+ A+", 1, 0, 1 },
                 Change { "mixed", "A+ B+ C- D- E-", "E+ B+ F- C- D-", 1, 1, 1 },
             })
            QTest::newRow(change.title) << QString(change.from) << QString(change.to) << change.moves << change.inserts
                                        << change.removals;
    }

    void aNewListIsTakenInPlace()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, moves);
        QFETCH(int, inserts);
        QFETCH(int, removals);
        ModListModel model;
        // Checks the model's own consistency at each signal and reports a breach as a failure of
        // this test.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The starting list is set before the view and the spies exist, so only the signals of the
        // second setMods are counted.
        model.setMods(modsFrom(from));
        ViewedRows view(model);
        QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy count(&model, &ModListModel::enabledCountChanged);
        int enabledBefore = model.enabledCount();

        model.setMods(modsFrom(to));
        QVERIFY(model.mods() == modsFrom(to));
        // Also catches rows that were neither moved nor added but whose position or arrows changed
        // because of their neighbours.
        QCOMPARE(view.rows, view.current());
        QCOMPARE(view.resets, 0);
        QCOMPARE(moved.size(), moves);
        QCOMPARE(inserted.size(), inserts);
        QCOMPARE(removed.size(), removals);
        int enabled = static_cast<int>(
            std::count_if(model.mods().begin(), model.mods().end(), [](const Mod& mod) { return mod.enabled; }));
        QCOMPARE(model.enabledCount(), enabled);
        // The signal is for a changed number, not a changed list. "switched on" goes from 1 to 2
        // and announces it once; "swapped far" stays at 4 and announces nothing.
        QCOMPARE(count.size(), enabled == enabledBefore ? 0 : 1);
    }

    void theRolesOfARow()
    {
        ModListModel model;
        model.setMods(modsFrom("A+ Gone! B- C-"));
        // Position counts only the mods that are on, and is -1 for the others. Gone is the last
        // one on, so its down arrow is dimmed even though two rows follow it. A missing folder
        // leaves its switch and arrows usable.
        QCOMPARE(ViewedRows(model).current(),
            QStringList({ "A true false 0 SA^--D-||A|", "Gone true true 1 SA-vU--||Gone|",
                "B false false -1 S-^v---||B|", "C false false -1 S-^v---||C|" }));
        QCOMPARE(model.enabledCount(), 2);
    }

    // What a row shows while the game plays, and of the overrides; each change is announced for the rows
    // it touches.
    void playingAndOverridesReachTheRows()
    {
        ModListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setMods(modsFrom("A+ B+ C+ D-"));
        ViewedRows view(model);
        model.setPlaying(true);
        QCOMPARE(view.rows, view.current());
        // While the game plays the switch and both arrows are disabled. The arrows of a mod that
        // is on remain shown, and B's are not dimmed, since it is neither first nor last.
        QCOMPARE(view.shown(1), QStringLiteral("-A-----||B|"));
        QCOMPARE(view.shown(3), QStringLiteral("--^v---||D|"));
        model.setPlaying(false);
        QCOMPARE(view.shown(1), QStringLiteral("SA--UD-||B|"));

        // Each entry holds the overridden mod, the number of files, and the mods that override it.
        // The count chooses between "file" and "files", and two names are joined with "and".
        model.setOverrides({ { "A", 1, { "C" } }, { "B", 3, { "C", "D" } }, { "D", 2, { "A" } } });
        QCOMPARE(view.rows, view.current());
        QCOMPARE(view.shown(0), QStringLiteral("SA^--DO|overridden: 1 file|A|Overridden by C"));
        QCOMPARE(view.shown(1), QStringLiteral("SA--UDO|overridden: 3 files|B|Overridden by C and D"));
        // A mod that is off shows no note, whatever it would override.
        QCOMPARE(view.shown(3), QStringLiteral("S-^v---||D|"));
        // An empty list must take the old notes away, and announce the rows that had them.
        model.setOverrides({});
        QCOMPARE(view.rows, view.current());
        QCOMPARE(view.shown(1), QStringLiteral("SA--UD-||B|"));
    }

    // The rows' actions change the list only as their controls offer it, and each change taken is
    // announced as an edit to be saved.
    void rowActionsAsTheRowsOfferThem_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("playing");
        QTest::addColumn<QString>("after");
        // An empty last column means that the action is refused and nothing may change. Row 3 is
        // D, the only mod that is off; switched on, it joins the end of those that are on. A
        // switched off goes behind B and C but before D.
        QTest::newRow("switch on") << "on" << 3 << false << "A+ B+ C+ D+";
        QTest::newRow("switch off") << "off" << 0 << false << "B+ C+ A- D-";
        QTest::newRow("switch while playing") << "on" << 3 << true << "";
        QTest::newRow("switch past the end") << "on" << 4 << false << "";
        QTest::newRow("up") << "up" << 1 << false << "B+ A+ C+ D-";
        QTest::newRow("up from the top") << "up" << 0 << false << "";
        QTest::newRow("down") << "down" << 1 << false << "A+ C+ B+ D-";
        // Row 3 exists below C but is off, so the last mod that is on has nowhere to go.
        QTest::newRow("down from the last on") << "down" << 2 << false << "";
        QTest::newRow("down while playing") << "down" << 0 << true << "";
        QTest::newRow("up on a mod that is off") << "up" << 3 << false << "";
        // Row 4 above is one past the end and -1 is what a view gives for no row; both have to be
        // ignored.
        QTest::newRow("no row") << "down" << -1 << false << "";
    }

    void rowActionsAsTheRowsOfferThem()
    {
        QFETCH(QString, action);
        QFETCH(int, row);
        QFETCH(bool, playing);
        QFETCH(QString, after);
        ModListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setMods(modsFrom("A+ B+ C+ D-"));
        // Set before the view and the spies, so that the rows it changes are not taken for effects
        // of the action.
        model.setPlaying(playing);
        ViewedRows view(model);
        QSignalSpy edited(&model, &ModListModel::edited);
        QSignalSpy changed(&model, &ModListModel::modsChanged);
        if (action == "on" || action == "off")
            model.switchMod(row, action == "on");
        else if (action == "up")
            model.moveUp(row);
        else
            model.moveDown(row);
        QVERIFY(model.mods() == modsFrom(after.isEmpty() ? "A+ B+ C+ D-" : after));
        // A refused action must stay silent, as an edited signal would ask for an unchanged list
        // to be saved.
        QCOMPARE(edited.size(), after.isEmpty() ? 0 : 1);
        QCOMPARE(changed.size(), after.isEmpty() ? 0 : 1);
        QCOMPARE(view.rows, view.current());
    }

    // One click in a long list changes the rows it touches; the list is never rebuilt.
    void oneSwitchInAThousandMods()
    {
        std::string ini = "[Mods]\n";
        for (int number = 0; number < 1000; ++number) {
            // Padded to four digits, so that sorting by name gives the order of the numbers:
            // Mod0099 comes before Mod0100.
            QString name = QStringLiteral("Mod%1").arg(number, 4, 10, QChar('0'));
            std::filesystem::create_directories(gameURL() / "Mods" / name.toStdString() / "System");
            // Only the first 500 are named in the ini; the others are known by their folders alone
            // and load as off.
            if (number < 500)
                ini += "Enabled=" + name.toStdString() + "\n";
        }
        writeText(modsIniURL(), ini);
        RecordingServices services;
        Launcher launcher(services, std::nullopt);
        launcher.loadMods();
        ModListModel& model = *launcher.modList();
        QCOMPARE(model.rowCount(), 1000);
        QCOMPARE(model.enabledCount(), 500);
        ViewedRows view(model);
        // Resets and layout changes are the two ways to replace a whole list without row signals,
        // so both are watched.
        QSignalSpy resets(&model, &QAbstractItemModel::modelAboutToBeReset);
        QSignalSpy layouts(&model, &QAbstractItemModel::layoutAboutToBeChanged);
        QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy field(&launcher, &Launcher::modsChanged);

        launcher.setMod("Mod0100", false);
        QCOMPARE(field.size(), 1);
        QCOMPARE(moved.size(), 1);
        // Besides the move itself, the mods that were on behind Mod0100 each go up one position,
        // which has to be announced as changed data.
        QVERIFY(!changed.isEmpty());
        QCOMPARE(resets.size() + layouts.size() + inserted.size() + removed.size(), 0);
        QCOMPARE(model.enabledCount(), 499);
        QVERIFY(model.mods() == launcher.mods());
        QCOMPARE(view.rows, view.current());

        // With 499 mods on, Mod0700 joins them at position 499, and the move by -1 takes it to
        // 498. Each call adds one move and one field change to those already counted, which makes
        // three of each.
        launcher.setMod("Mod0700", true);
        launcher.moveMod("Mod0700", -1);
        QCOMPARE(field.size(), 3);
        QCOMPARE(moved.size(), 3);
        QCOMPARE(resets.size() + layouts.size() + inserted.size() + removed.size(), 0);
        QVERIFY(model.mods() == launcher.mods());
        QCOMPARE(view.rows, view.current());
        // One mod that is on follows it in row 499, so neither arrow is dimmed and both are
        // enabled.
        QCOMPARE(view.rows[498], QStringLiteral("Mod0700 true false 498 SA--UD-||Mod0700|"));
    }
};

KELVANE_APP_TEST_MAIN(ModRowsTest)
#include "mod_rows_test.moc"
