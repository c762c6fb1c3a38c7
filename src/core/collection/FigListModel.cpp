/*
 * Feeds a Qt list with the figures of one catalog set that are still free to add. A load swaps in
 * all rows within one model reset; army names, sides and logo strings come later, when data() is
 * asked for an army role and goes through finishRow() to army(). That lookup fills a cache from
 * const methods, which is why m_armies and the finished flag are mutable. Both clear() and load()
 * empty the cache.
 */
#include "FigListModel.h"

#include "FigListRows.h"

#include "common/ListRoles.h"
#include "store/Database.h"
#include "store/KelvoPictureStuff.h"
#include "store/Statement.h"

#include <QImage>

namespace zorv::collection {

FigListModel::FigListModel(QObject *parent) : QAbstractListModel(parent) {}

void FigListModel::clear() {
    beginResetModel();
    m_rows.clear();
    m_armies.clear();
    endResetModel();
}

// Parts that are not whole numbers are dropped, so "12, 7,,x" yields the set {12, 7}.
void FigListModel::load(store::Database &catalog, qint64 setId, const QString &ignoreList) {
    QSet<qint64> owned;
    for (const QString &id : ignoreList.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 n = id.trimmed().toLongLong(&ok);
        if (ok)
            owned.insert(n);
    }
    load(catalog, setId, owned);
}

void FigListModel::load(store::Database &catalog, qint64 setId, const QSet<qint64> &owned) {
    // Reading comes before the reset, so views are never held in a half-reset model while the
    // query runs.
    FigListLoad read = readFigList(catalog, setId, owned);
    beginResetModel();
    m_rows.clear();
    // Army ids are rowids of one catalog, so entries cached from an earlier catalog must not
    // survive.
    m_armies.clear();
    m_catalog = &catalog;
    m_setNumber = read.setNumber;
    m_setCount = read.setCount;
    m_rows.reserve(read.figures.size());
    for (FigureChoice &f : read.figures)
        m_rows.append(Row{std::move(f)});
    endResetModel();
}

void FigListModel::removeFigure(int row) {
    if (row < 0 || row >= m_rows.size())
        return;
    // Qt needs the range announced before the row goes; later rows then move up by one.
    beginRemoveRows({}, row, row);
    m_rows.removeAt(row);
    endRemoveRows();
}

int FigListModel::rowOfNumber(int n) const {
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].fig.setBase == n)
            return i;
    return -1;
}

// The reference points into m_armies, so use it only until the next army is inserted or the cache
// is emptied.
const FigListModel::Army &FigListModel::army(qint64 armyId) const {
    auto it = m_armies.find(armyId);
    if (it != m_armies.end())
        return *it;
    Army a;
    if (m_catalog) {
        store::Statement st = m_catalog->prepare(
            QStringLiteral("SELECT ArmyName, IsAxis, ArmyPicture, ArmyPicMask FROM ArmyTable WHERE rowid=?1"));
        st.bind(1, armyId);
        if (st.next())
            a = {KelvoPictureStuff::B64ToString(st.text(0)), st.boolean(1), st.text(2), st.text(3)};
    }
    // An army without a row, or a model without a catalog, is cached as an empty Army too, so the
    // query is not repeated on each paint.
    return *m_armies.insert(armyId, a);
}

void FigListModel::finishRow(int row) const {
    if (row < 0 || row >= m_rows.size() || m_rows[row].finished)
        return;
    // Called only to fill the cache; the result is dropped.
    army(m_rows[row].fig.armyId);
    m_rows[row].finished = true;
}

int FigListModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

// Tags 5, 7 and 8 go through army() and may query the catalog; the others read stored values.
QVariant FigListModel::tag(const Row &r, int n) const {
    const FigureChoice &f = r.fig;
    switch (n) {
    case 0: return f.figureId;
    case 1: return r.finished ? 1 : -1;
    case 2: return f.armyId;
    case 3: return f.setId;
    case 4: return f.typeId;
    case 5: return army(f.armyId).isAxis;
    case 6: return f.setBase;
    case 7: return army(f.armyId).name;
    case 8: {
        const Army &a = army(f.armyId);
        return m_logos ? QVariant(m_logos(f.armyId, a.picture, a.mask)) : QVariant();
    }
    case 9: return f.setCount;
    case 10: return f.cost;
    case 11: return f.year;
    case 12: return f.availability;
    case 13: return f.defFront;
    case 14: return f.defRear;
    case 15: return f.ai1;
    case 16: return f.ai2;
    case 17: return f.ai3;
    case 18: return f.at1;
    case 19: return f.at2;
    case 20: return f.at3;
    case 21: return f.saList;
    case 22: return f.speed;
    default: return {};
    }
}

QVariant FigListModel::data(const QModelIndex &index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int row = index.row();
    const Row &r = m_rows[row];
    // Asking for the army part of a row is what finishes it.
    const bool armyPart = role == Qt::DecorationRole || role == TagRole + 5 || role == TagRole + 7 ||
                          role == TagRole + 8 || role == ArmyPictureRole || role == ArmyPicMaskRole;
    if (armyPart)
        finishRow(row);
    switch (role) {
    case Qt::DisplayRole: return r.fig.name;
    case Qt::DecorationRole: return tag(r, 8);
    case CellTagRole: return {};
    case ArmyIdRole: return r.fig.armyId;
    case ArmyPictureRole: return army(r.fig.armyId).picture;
    case ArmyPicMaskRole: return army(r.fig.armyId).mask;
    default:
        // TagRole + n maps to tag n; numbers from 23 to 99 fall in the range but give an empty
        // value.
        if (role >= TagRole && role < TagRole + 100)
            return tag(r, role - TagRole);
        return {};
    }
}

QVariant FigListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section == 0)
        return QStringLiteral("Available figures not in collection");
    return QAbstractListModel::headerData(section, orientation, role);
}

} // namespace zorv::collection
