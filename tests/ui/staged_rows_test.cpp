#include "ui/models/staged_rows.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTest>
#include <functional>

using namespace kelvane;

namespace {

QStringList numbers(int count)
{
    QStringList names;
    for (int number = 0; number < count; ++number)
        names << QString::number(number);
    return names;
}

QStringList shown(const QAbstractItemModel& model)
{
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row)
        names << model.data(model.index(row, 0)).toString();
    return names;
}

// Fills an empty list the way the mod list is filled: rows inserted into it, then their values.
void fill(QStringListModel& source, int count)
{
    source.insertRows(0, count);
    for (int row = 0; row < count; ++row)
        source.setData(source.index(row), QString::number(row));
}

} // namespace

class StagedRowsTest : public QObject {
    Q_OBJECT

private slots:
    // A list filled from empty shows its first stage, then more on each request, in the source's order.
    void aFillIsShownInStages()
    {
        QStringListModel source;
        StagedRows staged;
        QAbstractItemModelTester tester(&staged, QAbstractItemModelTester::FailureReportingMode::Fatal);
        staged.setFirstStage(3);
        staged.setSource(&source);
        QVERIFY(staged.complete());
        QSignalSpy completed(&staged, &StagedRows::completeChanged);
        fill(source, 10);
        QCOMPARE(staged.total(), 10);
        QCOMPARE(shown(staged), numbers(3));
        QVERIFY(!staged.complete());
        staged.showMore(4);
        QCOMPARE(shown(staged), numbers(7));
        staged.showMore(100);
        QCOMPARE(shown(staged), numbers(10));
        QVERIFY(staged.complete());
        QCOMPARE(completed.count(), 2);
    }

    // A source that already has its rows when it is taken is staged as well.
    void aFullSourceIsStagedWhenTaken()
    {
        QStringListModel source(numbers(10));
        StagedRows staged;
        QAbstractItemModelTester tester(&staged, QAbstractItemModelTester::FailureReportingMode::Fatal);
        staged.setFirstStage(4);
        staged.setSource(&source);
        QCOMPARE(shown(staged), numbers(4));
        // A taller first stage asked for later is shown at once.
        staged.setFirstStage(6);
        QCOMPARE(shown(staged), numbers(6));
        staged.setFirstStage(2);
        QCOMPARE(shown(staged), numbers(6));
    }

    // Any change to the rows while some are not shown yet shows them all first, then passes on as it is.
    void aChangeShowsEveryRowFirst_data()
    {
        QTest::addColumn<std::function<void(QStringListModel&)>>("change");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("insert among the shown") << std::function([](QStringListModel& source) {
            source.insertRows(1, 1);
            source.setData(source.index(1), QStringLiteral("new"));
        }) << QStringList { "0", "new", "1", "2", "3", "4", "5" };
        QTest::newRow("insert after the last") << std::function([](QStringListModel& source) {
            source.insertRows(6, 1);
            source.setData(source.index(6), QStringLiteral("new"));
        }) << QStringList { "0", "1", "2", "3", "4", "5", "new" };
        QTest::newRow("remove one not shown")
            << std::function([](QStringListModel& source) { source.removeRows(4, 1); })
            << QStringList { "0", "1", "2", "3", "5" };
        QTest::newRow("remove every row")
            << std::function([](QStringListModel& source) { source.removeRows(0, 6); }) << QStringList {};
        QTest::newRow("move one not shown to the top")
            << std::function([](QStringListModel& source) { source.moveRows({}, 5, 1, {}, 0); })
            << QStringList { "5", "0", "1", "2", "3", "4" };
        QTest::newRow("move a shown one to the end")
            << std::function([](QStringListModel& source) { source.moveRows({}, 0, 1, {}, 6); })
            << QStringList { "1", "2", "3", "4", "5", "0" };
    }

    void aChangeShowsEveryRowFirst()
    {
        QFETCH(std::function<void(QStringListModel&)>, change);
        QFETCH(QStringList, after);
        QStringListModel source(numbers(6));
        StagedRows staged;
        QAbstractItemModelTester tester(&staged, QAbstractItemModelTester::FailureReportingMode::Fatal);
        staged.setFirstStage(2);
        staged.setSource(&source);
        change(source);
        QCOMPARE(shown(staged), after);
        QCOMPARE(staged.total(), after.size());
        QVERIFY(staged.complete());
    }

    // A value changes where it is seen; a row not shown yet is read when it is.
    void valuesChangeOnlyWhereShown()
    {
        QStringListModel source(numbers(6));
        StagedRows staged;
        staged.setFirstStage(3);
        staged.setSource(&source);
        QSignalSpy changed(&staged, &QAbstractItemModel::dataChanged);
        source.setData(source.index(4), QStringLiteral("four"));
        QCOMPARE(changed.count(), 0);
        source.setData(source.index(1), QStringLiteral("one"));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toModelIndex().row(), 1);
        staged.showMore(3);
        QCOMPARE(shown(staged), (QStringList { "0", "one", "2", "3", "four", "5" }));
    }

    // A source rebuilt whole starts again from its first stage; one that goes away leaves no rows.
    void aResetRestagesAndALostSourceEmpties()
    {
        auto source = std::make_unique<QStringListModel>(numbers(3));
        StagedRows staged;
        QAbstractItemModelTester tester(&staged, QAbstractItemModelTester::FailureReportingMode::Fatal);
        staged.setFirstStage(2);
        staged.setSource(source.get());
        staged.showMore(1);
        source->setStringList(numbers(5));
        QCOMPARE(shown(staged), numbers(2));
        QCOMPARE(staged.total(), 5);
        source.reset();
        QCOMPARE(staged.rowCount(), 0);
        QCOMPARE(staged.total(), 0);
        QVERIFY(!staged.source());
    }
};

QTEST_GUILESS_MAIN(StagedRowsTest)
#include "staged_rows_test.moc"
