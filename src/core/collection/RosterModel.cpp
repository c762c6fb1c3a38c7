/*
 * Holds the owned units as decoded rows and serves them to table views and, through tags, to other
 * windows. load() reads the units, collects their figure ids for the figure list and hands the
 * rows to the base class, then sorts them by the remembered column. Sorting compares the row
 * fields through lessThan(), not the displayed texts. setPieces() and setRanking() change only the
 * rows in memory.
 */
#include "RosterModel.h"

#include "common/ListRoles.h"
#include "store/Database.h"
#include "store/KelvoPictureStuff.h"
#include "store/Statement.h"

#include <QHash>
#include <QImage>

namespace zorv::collection {

namespace {

// Case-insensitive first, then exact, so that the order is total on texts.
int compareTexts(const QString &a, const QString &b) {
    // For "abc" and "ABC" the first compare gives 0 and the exact one puts "ABC" first, as 'A'
    // (65) is below 'a' (97).
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c != 0 ? c : a.compare(b);
}

// Army and set names repeat on many units; decode each stored text once per load.
class DecodeCache {
public:
    // Returns by value, so a result stays good when a later insert rehashes the table; QString
    // copies share their data, so repeated names cost little memory.
    QString operator()(const QString &encoded) {
        auto it = m_cache.constFind(encoded);
        if (it != m_cache.cend())
            return *it;
        return *m_cache.insert(encoded, KelvoPictureStuff::B64ToString(encoded));
    }

private:
    QHash<QString, QString> m_cache;
};

} // namespace

RosterModel::RosterModel(QObject *parent) : RowTableModel(parent) {}

// Any other availability gives a null text, which the Rarity tag passes on.
QString RosterModel::rarityText(int availability) {
    switch (availability) {
    case 0: return QStringLiteral("Common");
    case 1: return QStringLiteral("Uncommon");
    case 2: return QStringLiteral("Rare");
    default: return QString();
    }
}

// The sort column and order are kept, so the next load() sorts as before.
void RosterModel::clear() {
    m_ignoreList.clear();
    m_owned.clear();
    clearRows();
}

bool RosterModel::load(store::Database &db) {
    m_ignoreList.clear();
    m_owned.clear();
    store::Statement st = db.prepare(QStringLiteral(
        "SELECT ArmyNameShort, Name, SetBase, SetIndex, SetName, Cost, Year, Pieces, rowid, ArmyPicture, ArmyID, "
        "FigureID, Ranking, ArmyNameLong, Availability, ArmyPicMask, SetNumber FROM UnitsTable "
        "ORDER BY SetName, SetBase ASC, SetIndex Asc"));
    // Unit names are decoded directly below, since only army and set names are expected to repeat.
    DecodeCache decode;
    // An army's logo strings are the same on all its units: keep one copy per army.
    QHash<qint64, QPair<QString, QString>> logos;
    QStringList figureIds;
    QList<RosterRow> rows;
    while (st.next()) {
        RosterRow r;
        r.armyShort = decode(st.text(0));
        r.name = KelvoPictureStuff::B64ToString(st.text(1));
        r.setBase = st.toInt(2);
        r.setIndex = st.toInt(3);
        r.setName = decode(st.text(4));
        r.cost = st.toInt(5);
        r.year = st.toInt(6);
        r.pieces = st.toInt(7);
        r.rowid = st.integer(8);
        r.armyId = st.integer(10);
        r.figureId = st.integer(11);
        r.ranking = st.toInt(12); // an empty ranking reads as 0
        r.armyLong = decode(st.text(13));
        r.availability = st.toInt(14);
        r.setNumber = st.toInt(16);
        auto logo = logos.constFind(r.armyId);
        // Columns 9 and 15 are read only for the first unit of an army; its strings then serve all
        // that army's units in this load.
        if (logo == logos.cend())
            logo = logos.insert(r.armyId, {st.text(9), st.text(15)});
        r.armyPicture = logo->first;
        r.armyMask = logo->second;
        r.setInformation =
            r.setName + QLatin1Char(' ') + QString::number(r.setBase) + QLatin1Char('/') + QString::number(r.setIndex);
        // The list keeps repeats and the set does not: units of figures 5, 9 and 5 give "5,9,5"
        // and {5, 9}.
        figureIds << QString::number(r.figureId);
        m_owned.insert(r.figureId);
        rows.append(std::move(r));
    }
    m_ignoreList = figureIds.join(QLatin1Char(','));
    setRows(std::move(rows));
    // By the column the user chose last; rows that compare equal keep the query's order.
    sort(m_sortColumn, m_sortOrder);
    // The loop ends whenever next() is false, which alone does not tell the end of the data from
    // an error, so the statement is asked afterwards.
    return st.error().ok() && st.isValid();
}

int RosterModel::rowOfUnit(qint64 rowid) const {
    return findRow([rowid](const RosterRow &r) { return r.rowid == rowid; });
}

// Only the one cell is reported as changed. The row keeps its place even when the roster is sorted
// by count, until the next sort() or load(). setRanking() works the same way.
void RosterModel::setPieces(int row, int pieces) {
    if (row < 0 || row >= rowCount())
        return;
    rowRef(row).pieces = pieces;
    emit dataChanged(index(row, Count), index(row, Count));
}

void RosterModel::setRanking(int row, int ranking) {
    if (row < 0 || row >= rowCount())
        return;
    rowRef(row).ranking = ranking;
    emit dataChanged(index(row, Rank), index(row, Rank));
}

int RosterModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

// The argument is a tag number. For the first three tags it equals the visible column, which lets
// data() use this for both kinds of role.
QVariant RosterModel::cellTag(const RosterRow &r, int column) const {
    namespace Tag = tags::Roster;
    switch (column) {
    case Tag::UnitId: return r.rowid;
    case Tag::SetIndex: return r.setIndex;
    case Tag::SetBase: return r.setBase;
    case Tag::ArmyName: return r.armyLong;
    case Tag::Rarity: return rarityText(r.availability);
    case Tag::SetNumber: return r.setNumber;
    case Tag::FigureId: return r.figureId;
    default: return {};
    }
}

QVariant RosterModel::data(const QModelIndex &index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const RosterRow &r = rowAt(index.row());
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case Country: return r.armyShort;
        case UnitName: return r.name;
        case SetInformation: return r.setInformation;
        // Numbers are shown as text; this does not upset sorting, which compares the integers and
        // so puts 9 before 10.
        case Cost: return QString::number(r.cost);
        case Year: return QString::number(r.year);
        case Count: return QString::number(r.pieces);
        case Rank: return QString::number(r.ranking);
        }
        return {};
    }
    // On column 1 this gives the set index, the same value as TagRole + 1 on column 0. Columns 3
    // to 6 have no cell tag and give an empty value.
    if (role == CellTagRole)
        return cellTag(r, index.column());
    // Hidden tags belong to the row and are answered on column 0 only, as are the logo and army
    // roles below.
    if (role >= TagRole && role < TagRole + 100)
        return index.column() == 0 ? cellTag(r, role - TagRole) : QVariant();
    if (index.column() != 0)
        return {};
    switch (role) {
    // The provider is called on each request for the picture, so it should do its own caching.
    case Qt::DecorationRole: return m_logos ? QVariant(m_logos(r.armyId, r.armyPicture, r.armyMask)) : QVariant();
    case ArmyIdRole: return r.armyId;
    case ArmyPictureRole: return r.armyPicture;
    case ArmyPicMaskRole: return r.armyMask;
    default: return {};
    }
}

QVariant RosterModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return RowTableModel::headerData(section, orientation, role);
    // Indexed by the Column enum: the headings must keep its order, with one for each value before
    // ColumnCount, or the lookup shows the wrong text or runs past the array.
    static const char *const headings[] = {"Country", "Unit Name", "Set Information", "Cost", "Year", "Count", "Rank"};
    return section >= 0 && section < ColumnCount ? QVariant(QString::fromLatin1(headings[section])) : QVariant();
}

// Each case tests for a difference before it compares the next key, which keeps the ordering
// strict and weak. Equal numbers fall back to the name without regard to case: of two units
// costing 10, "alpha" comes before "Bren".
bool RosterModel::lessThan(const RosterRow &a, const RosterRow &b, int column) {
    auto byName = [&] { return a.name.compare(b.name, Qt::CaseInsensitive) < 0; };
    switch (column) {
    case Country: return compareTexts(a.armyShort, b.armyShort) < 0;
    case UnitName: return compareTexts(a.name, b.name) < 0;
    case SetInformation:
        // Set and figure numbers decide before the text does, so within one set 2/60 comes before
        // 10/60, which a plain text compare would reverse.
        if (a.setNumber != b.setNumber)
            return a.setNumber < b.setNumber;
        if (a.setBase != b.setBase)
            return a.setBase < b.setBase;
        return compareTexts(a.setInformation, b.setInformation) < 0;
    case Cost: return a.cost != b.cost ? a.cost < b.cost : byName();
    case Year: return a.year != b.year ? a.year < b.year : byName();
    case Count: return a.pieces != b.pieces ? a.pieces < b.pieces : byName();
    case Rank: return a.ranking != b.ranking ? a.ranking < b.ranking : byName();
    default: return false;
    }
}

void RosterModel::sort(int column, Qt::SortOrder order) {
    // Qt uses column -1 for no sorting; such a call leaves both the rows and the remembered choice
    // alone.
    if (column < 0 || column >= ColumnCount)
        return;
    // Remembered so that load() can apply the same order to the fresh rows.
    m_sortColumn = column;
    m_sortOrder = order;
    sortRows(order, [column](const RosterRow &a, const RosterRow &b) { return lessThan(a, b, column); });
}

} // namespace zorv::collection
