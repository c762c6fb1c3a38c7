/*
 * Reads catalog figures into AvailUnit rows and shows them as a unit list with check boxes and an
 * optional count column. ReadAvailUnits supplies the rows for a year and a choice of armies, and
 * reload merges such rows with the current checks and counts; ReadFiguresById supplies rows
 * regardless of year and army, in the shape addOutside takes. setChecked and setCount emit
 * dataChanged alone, while setData also emits checkToggled, so code reacting to that signal can
 * call the setters without being triggered again.
 */
#include "AvailListModel.h"

#include "store/Database.h"
#include "store/KelvoPictureStuff.h"
#include "store/Statement.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QSet>
#include <QStringList>

namespace zorv::scenarios {

QList<AvailUnit> ReadAvailUnits(store::Database &catalog, int year, const QList<qint64> &armies,
                                store::DbError *error) {
    if (error)
        *error = {};
    QList<AvailUnit> out;
    if (armies.isEmpty())
        return out;
    // The year and the army ids are numbers of the program's own, written into the statement.
    QStringList ids;
    for (qint64 id : armies)
        ids << QString::number(id);
    const QString idList = ids.join(QLatin1Char(','));
    // An army's logo strings are the same on every row: they are read once per army
    // rather than carried through the sort with every figure.
    QHash<qint64, QPair<QString, QString>> logos;
    store::Statement army = catalog.prepare(
        QStringLiteral("SELECT rowid, ArmyPicture, ArmyPicMask FROM ArmyTable WHERE rowid IN (%1)").arg(idList));
    while (army.next())
        logos.insert(army.integer(0), {army.text(1), army.text(2)});
    // The inner joins drop a figure whose set or army row is missing; ReadFiguresById uses left
    // joins to keep it.
    store::Statement st = catalog.prepare(
        QStringLiteral("SELECT t1.FigureName, t1.rowid, t1.ItemTypeIndex, t2.SetName, t2.SetCount, t1.ArmyID, "
                       "t1.FigureCost FROM FigureTable t1, SetTable t2, ArmyTable t3 WHERE t1.HistoryYear<=%1 AND "
                       "t1.ArmyID IN (%2) AND t2.rowid=t1.SetID AND t3.rowid=t1.ArmyID ORDER BY t2.SetName, "
                       "t1.ItemTypeIndex")
            .arg(year)
            .arg(idList));
    while (st.next()) {
        AvailUnit u;
        u.figureId = st.integer(1);
        // The name goes in last: if it contained a marker such as %1, a later arg would replace
        // that part of it.
        u.text = QStringLiteral("(%1/%2) %3")
                     .arg(st.integer(2))
                     .arg(st.integer(4))
                     .arg(KelvoPictureStuff::B64ToString(st.text(0)));
        u.armyId = st.integer(5);
        u.cost = st.toInt(6);
        // An army without a logo entry leaves the strings empty; the unit is listed all the same.
        const auto logo = logos.constFind(u.armyId);
        if (logo != logos.cend()) {
            u.armyPicture = logo->first;
            u.armyMask = logo->second;
        }
        out << u;
    }
    // A logo error is reported although the units are still returned; an error of the figure
    // query, checked second, replaces it.
    if (error && !army.error().ok())
        *error = army.error();
    if (error && !st.error().ok())
        *error = st.error();
    return out;
}

// An id given twice yields one row, since the ids only feed an IN list, and the rows come back in
// set order rather than in the order of the ids.
QList<AvailUnit> ReadFiguresById(store::Database &catalog, const QList<qint64> &figureIds, store::DbError *error) {
    if (error)
        *error = {};
    QList<AvailUnit> out;
    if (figureIds.isEmpty())
        return out;
    QStringList ids;
    for (qint64 id : figureIds)
        ids << QString::number(id);
    // A figure whose set or army row is missing is still the scenario's unit.
    store::Statement st = catalog.prepare(
        QStringLiteral("SELECT t1.FigureName, t1.rowid, t1.ItemTypeIndex, t2.SetCount, t1.ArmyID, t1.FigureCost, "
                       "t3.ArmyPicture, t3.ArmyPicMask FROM FigureTable t1 LEFT JOIN SetTable t2 ON "
                       "t2.rowid=t1.SetID LEFT JOIN ArmyTable t3 ON t3.rowid=t1.ArmyID WHERE t1.rowid IN (%1) ORDER "
                       "BY t2.SetName, t1.ItemTypeIndex")
            .arg(ids.join(QLatin1Char(','))));
    while (st.next()) {
        AvailUnit u;
        u.figureId = st.integer(1);
        u.text = QStringLiteral("(%1/%2) %3")
                     .arg(st.integer(2))
                     .arg(st.integer(3))
                     .arg(KelvoPictureStuff::B64ToString(st.text(0)));
        u.armyId = st.integer(4);
        u.cost = st.toInt(5);
        u.armyPicture = st.text(6);
        u.armyMask = st.text(7);
        out << u;
    }
    if (error && !st.error().ok())
        *error = st.error();
    return out;
}

// Works in two passes: the old rows are scanned for checked figures, then the fresh rows take over
// their check and count. With A (checked, count 3) and B (checked) listed and only A and C
// offered, the result is A checked with 3, C unchecked, then B marked as outside. An outside unit
// that is offered again comes back as its fresh row, without the mark.
void AvailListModel::reload(QList<AvailUnit> fresh) {
    // Remember the checked rows with their counts (ListSaverObject) and give them back.
    QHash<qint64, QString> kept;
    QSet<qint64> offered;
    for (const AvailUnit &u : std::as_const(fresh))
        offered.insert(u.figureId);
    QList<AvailUnit> stay;
    for (const AvailUnit &u : rows()) {
        // A figure checked on two rows is kept once, with the count of the first.
        if (!u.checked || kept.contains(u.figureId))
            continue;
        kept.insert(u.figureId, u.count);
        if (!offered.contains(u.figureId)) {
            stay << u;
            stay.last().outside = true;
        }
    }
    for (AvailUnit &u : fresh) {
        const auto it = kept.constFind(u.figureId);
        u.checked = it != kept.cend();
        u.count = u.checked ? *it : QString();
    }
    fresh.append(stay);
    setRows(std::move(fresh));
}

// A figure already listed keeps its check state, so it is not ticked here. Each appended row is
// found by the next lookup, so a figure given twice is added once.
void AvailListModel::addOutside(QList<AvailUnit> units) {
    for (AvailUnit &u : units) {
        if (rowOfFigure(u.figureId) >= 0)
            continue;
        u.checked = true;
        u.outside = true;
        appendRow(u);
    }
}

void AvailListModel::setCountColumn(bool on) {
    if (on == m_countColumn)
        return;
    if (on) {
        beginInsertColumns({}, Count, Count);
        // The flag drives columnCount, so it changes between the begin and end calls, where Qt
        // expects the model's shape to change.
        m_countColumn = true;
        endInsertColumns();
    } else {
        beginRemoveColumns({}, Count, Count);
        m_countColumn = false;
        endRemoveColumns();
    }
    // The title of the first column depends on the flag as well, so its header is refreshed too.
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void AvailListModel::setChecked(int row, bool on) {
    if (row < 0 || row >= rowCount() || rowAt(row).checked == on)
        return;
    rowRef(row).checked = on;
    emit dataChanged(index(row, 0), index(row, 0), {Qt::CheckStateRole});
}

void AvailListModel::setCount(int row, const QString &count) {
    if (row < 0 || row >= rowCount() || rowAt(row).count == count)
        return;
    rowRef(row).count = count;
    // While the column is hidden there is no cell to refresh; the count is still stored and shows
    // once the column is switched on.
    if (m_countColumn)
        emit dataChanged(index(row, Count), index(row, Count), {Qt::DisplayRole});
}

int AvailListModel::rowOfFigure(qint64 figureId) const {
    return findRow([figureId](const AvailUnit &u) { return u.figureId == figureId; });
}

QList<int> AvailListModel::checkedRows() const {
    QList<int> out;
    for (int r = 0; r < rowCount(); ++r)
        if (rowAt(r).checked)
            out << r;
    return out;
}

int AvailListModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : (m_countColumn ? 2 : 1);
}

QVariant AvailListModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const AvailUnit &u = rowAt(index.row());
    // The roles below, tags included, are answered for the Unit column alone, so callers have to
    // ask there for a figure's id or cost.
    if (index.column() == Count)
        return role == Qt::DisplayRole ? QVariant(u.count) : QVariant();
    switch (role) {
    case Qt::DisplayRole: return u.outside ? u.text + QStringLiteral(" [not offered]") : u.text;
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole:
        if (!u.outside)
            return {};
        return QStringLiteral("The side's armies and the scenario's year do not offer this unit. It stays in the "
                              "scenario until you uncheck it.");
    case Qt::ForegroundRole: return u.outside ? QVariant(QColor(0x9A, 0x2A, 0x00)) : QVariant();
    case Qt::CheckStateRole: return u.checked ? Qt::Checked : Qt::Unchecked;
    case Qt::DecorationRole: return m_logos ? QVariant(m_logos(u.armyId, u.armyPicture, u.armyMask)) : QVariant();
    // Figures with ids from 100000 up are shown in italics.
    case Qt::FontRole: {
        if (!u.userMade())
            return {};
        QFont f;
        f.setItalic(true);
        return f;
    }
    case TagRole + tags::AvailList::FigureId: return QString::number(u.figureId);
    case TagRole + tags::AvailList::Cost: return u.cost;
    case ArmyIdRole: return u.armyId;
    case ArmyPictureRole: return u.armyPicture;
    case ArmyPicMaskRole: return u.armyMask;
    default: return {};
    }
}

QVariant AvailListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return RowTableModel<AvailUnit>::headerData(section, orientation, role);
    if (section == Count && m_countColumn)
        return QStringLiteral("Count");
    if (section == Unit)
        return m_countColumn ? QStringLiteral("Selected Units") : QStringLiteral("Available Units");
    return {};
}

Qt::ItemFlags AvailListModel::flags(const QModelIndex &index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // The Count column has no box, and setData refuses it to match.
    if (index.column() == Unit)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

bool AvailListModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    if (role != Qt::CheckStateRole || !index.isValid() || index.column() != Unit || index.row() >= rowCount())
        return false;
    const bool on = value.toInt() == Qt::Checked;
    if (rowAt(index.row()).checked == on)
        return true;
    // The row is updated before checkToggled goes out, so a receiver that calls checkedRows sees
    // the new state.
    setChecked(index.row(), on);
    emit checkToggled(index.row(), on);
    return true;
}

} // namespace zorv::scenarios
