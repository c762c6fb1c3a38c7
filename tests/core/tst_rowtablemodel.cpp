// The value-row model base: every change goes through the model's signals, and
// sorting is stable and carries selections with their rows.
#include "common/RowTableModel.h"

#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>
#include <QtTest>

namespace {

struct Unit {
    qint64 id;
    QString name;
    int points;
};

// The smallest model the base class allows: two columns over a plain value row. Sorting by the
// name column does nothing, as only column 1 has a comparison.
class UnitModel : public zorv::RowTableModel<Unit> {
public:
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex &index, int role) const override {
        if (!index.isValid() || role != Qt::DisplayRole)
            return {};
        const Unit &u = rowAt(index.row());
        return index.column() == 0 ? QVariant(u.name) : QVariant(u.points);
    }
    void sort(int column, Qt::SortOrder order) override {
        if (column == 1)
            sortRows(order, [](const Unit &a, const Unit &b) { return a.points < b.points; });
    }
};

QString ids(const UnitModel &m) {
    QStringList out;
    for (const Unit &u : m.rows())
        out << QString::number(u.id);
    return out.join(',');
}

} // namespace

class TestRowTableModel : public QObject {
    Q_OBJECT

private slots:
    void changesKeepTheModelConsistent() {
        UnitModel m;
        // The tester listens to the model's signals and fails the test as soon as a change is
        // announced wrongly, so it must exist before the first row is set.
        QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
        m.setRows({{1, "a", 10}, {2, "b", 20}, {3, "c", 30}});
        m.appendRow({4, "d", 40});
        m.insertRowAt(0, {5, "e", 50});
        QCOMPARE(ids(m), QString("5,1,2,3,4"));
        // The second argument is the row's final index, not the row to insert before as in Qt's
        // own move calls: with five rows, 4 is the last place.
        m.moveRowTo(0, 4); // down to the end
        QCOMPARE(ids(m), QString("1,2,3,4,5"));
        m.moveRowTo(3, 1); // up
        QCOMPARE(ids(m), QString("1,4,2,3,5"));
        m.removeRowAt(1);
        m.removeRowAt(99); // ignored
        m.replaceRow(0, {1, "a2", 11});
        QCOMPARE(ids(m), QString("1,2,3,5"));
        QCOMPARE(m.index(0, 0).data().toString(), QString("a2"));
        QCOMPARE(m.findRow([](const Unit &u) { return u.id == 3; }), 2);
        QCOMPARE(m.findRow([](const Unit &u) { return u.id == 9; }), -1);
    }

    void sortIsStableAndMovesPersistentIndexes() {
        UnitModel m;
        QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
        m.setRows({{1, "a", 20}, {2, "b", 10}, {3, "c", 20}, {4, "d", 10}});
        const QPersistentModelIndex third(m.index(2, 1)); // unit 3
        m.sort(1, Qt::AscendingOrder);
        // The points are 20, 10, 20, 10, so units 2 and 4 come first and 1 stays ahead of 3. The
        // persistent index follows unit 3 from row 2 to row 3.
        QCOMPARE(ids(m), QString("2,4,1,3"));
        QCOMPARE(third.row(), 3);
        QCOMPARE(third.column(), 1);
        // Descending keeps equal rows in their current order too.
        m.sort(1, Qt::DescendingOrder);
        // Simply reversing the ascending order 2,4,1,3 would give 3,1,4,2. The expected 1,3,2,4
        // keeps equal points in their order.
        QCOMPARE(ids(m), QString("1,3,2,4"));
        QCOMPARE(third.row(), 1);
    }
};

QTEST_GUILESS_MAIN(TestRowTableModel)
#include "tst_rowtablemodel.moc"
