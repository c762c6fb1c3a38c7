/*
 * Holds the rows of a figure list and fills in their army values late. Adding rows makes
 * readArmies fetch the armies they name into mArmies, with the pictures still as stored strings.
 * FinalizeRowLoader later copies name, side and logo from there into the row's tags, with logoOf
 * taking the logo from the shared cache or decoding it. data() finishes nothing itself, so a view
 * has to call FinalizeRowLoader before it can show a row's army values.
 */
#include "FigureListModel.h"

#include "ArmyLogoCache.h"
#include "ListRoles.h"
#include "store/Database.h"
#include "store/KelvoPictureStuff.h"
#include "store/Statement.h"

#include <QMimeData>

namespace zorv {

namespace Tag = tags::FigureList;

FigureListModel::FigureListModel(QObject *parent) : QAbstractListModel(parent) {}

// Drops the armies of the previous catalog and reads those of the present rows again. Rows already
// finished keep the values they have, since their Finished tag is not set back.
void FigureListModel::setCatalog(store::Database *catalog) {
    mCatalog = catalog;
    mArmies.clear();
    readArmies(mRows);
}

void FigureListModel::setRows(QList<FigureRow> rows) {
    beginResetModel();
    mRows = std::move(rows);
    mArmies.clear();
    readArmies(mRows);
    endResetModel();
}

void FigureListModel::appendRow(const FigureRow &row) {
    // Read before the row is announced, so that the army is known by the time a view finishes the
    // row.
    readArmies({row});
    const int at = int(mRows.size());
    beginInsertRows({}, at, at);
    mRows.append(row);
    endInsertRows();
}

void FigureListModel::clear() {
    setRows({});
}

void FigureListModel::readArmies(const QList<FigureRow> &rows) {
    // Without an open catalog nothing is entered in mArmies, and rows finished meanwhile get no
    // army values.
    if (!mCatalog || !mCatalog->isOpen())
        return;
    store::Statement st;
    bool prepared = false;
    for (const FigureRow &r : rows) {
        const qint64 armyId = r.tag(Tag::ArmyId).toLongLong();
        if (mArmies.contains(armyId))
            continue;
        // The statement is prepared at the first unknown army, so rows of known armies cost no
        // SQL.
        if (!prepared) {
            st = mCatalog->prepare(
                QStringLiteral("SELECT ArmyName, IsAxis, ArmyPicture, ArmyPicMask FROM ArmyTable WHERE rowid=?1"));
            prepared = true;
        }
        st.reset();
        st.bind(1, armyId);
        std::optional<Army> army;
        if (st.next())
            army = Army{KelvoPictureStuff::B64ToString(st.text(0)), st.boolean(1), st.text(2), st.text(3), {}};
        // A missing army is stored as an empty optional, which keeps later rows from querying for
        // it again.
        mArmies.insert(armyId, army);
    }
}

// Tries the army's own copy first, then the shared cache, and decodes the stored strings only when
// both are null. A decoded logo goes into the cache for other lists to use.
QImage FigureListModel::logoOf(qint64 armyId, Army &army) {
    if (!army.logo.isNull())
        return army.logo;
    army.logo = mCache ? mCache->GetLargePicture(int(armyId)) : QImage();
    if (army.logo.isNull()) {
        army.logo = KelvoPictureStuff::MakeMediumPictFromString(army.picture, army.mask);
        if (mCache)
            mCache->AddLargePicture(int(armyId), army.logo);
    }
    // The strings are not needed once the logo is made.
    army.picture.clear();
    army.mask.clear();
    return army.logo;
}

void FigureListModel::FinalizeRowLoader(int row) {
    if (row < 0 || row >= mRows.size() || !mRows.at(row).needsFinishing())
        return;
    FigureRow &r = mRows[row];
    const qint64 armyId = r.tag(Tag::ArmyId).toLongLong();
    const auto found = mArmies.find(armyId);
    if (found != mArmies.end() && found->has_value()) {
        // A reference into mArmies, so the logo made by logoOf stays there for the next row of
        // this army.
        Army &army = **found;
        r.setTag(Tag::ArmyName, army.name);
        r.setTag(Tag::IsAxis, army.isAxis);
        const QImage logo = logoOf(armyId, army);
        r.setTag(Tag::Logo, logo);
        r.picture = logo;
    }
    // Set even when the army is missing, and before the signal, so a redraw does not start the
    // work again.
    r.setTag(Tag::Finished, 1);
    const QModelIndex i = index(row, 0);
    emit dataChanged(i, i);
}

int FigureListModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(mRows.size());
}

QVariant FigureListModel::data(const QModelIndex &index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const FigureRow &r = mRows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return r.text;
    case Qt::DecorationRole: return r.picture.isNull() ? QVariant() : QVariant(r.picture);
    case Qt::AccessibleDescriptionRole: return description(r);
    default: break;
    }
    // Covers tags 0 to 99: TagRole + 10 reads the cost. A tag beyond the row's list gives an empty
    // value.
    if (role >= TagRole && role < TagRole + 100)
        return r.tag(role - TagRole);
    return {};
}

bool FigureListModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    FigureRow &r = mRows[index.row()];
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        r.text = value.toString();
    else if (role == Qt::DecorationRole)
        r.picture = value.value<QImage>();
    else if (role >= TagRole && role < TagRole + 100)
        r.setTag(role - TagRole, value);
    else
        return false;
    // The new army must be in mArmies before the row is finished. A row already finished keeps its
    // old name and logo.
    if (role == TagRole + Tag::ArmyId)
        readArmies({r});
    emit dataChanged(index, index, {role});
    return true;
}

Qt::ItemFlags FigureListModel::flags(const QModelIndex &index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (!mDragType.isEmpty())
        f |= Qt::ItemIsDragEnabled;
    return f;
}

bool FigureListModel::removeRows(int row, int count, const QModelIndex &parent) {
    // With 5 rows, removing 3 from row 3 is refused as a whole, because 3 + 3 exceeds 5.
    if (parent.isValid() || row < 0 || count < 1 || row + count > mRows.size())
        return false;
    // Qt expects the last row inclusive: 3 rows from row 2 are announced as 2 to 4.
    beginRemoveRows({}, row, row + count - 1);
    mRows.remove(row, count);
    endRemoveRows();
    return true;
}

QStringList FigureListModel::mimeTypes() const {
    return mDragType.isEmpty() ? QStringList() : QStringList{mDragType};
}

// Only the first index counts, even when several rows are selected. The caller takes ownership of
// the returned object.
QMimeData *FigureListModel::mimeData(const QModelIndexList &indexes) const {
    if (mDragType.isEmpty() || indexes.isEmpty() || !indexes.first().isValid())
        return nullptr;
    auto *mime = new QMimeData;
    const QString id = mRows.at(indexes.first().row()).tag(Tag::FigureId).toString();
    mime->setData(mDragType, id.toUtf8());
    return mime;
}

// What a screen reader says after the figure name: the same values the row shows.
QString FigureListModel::description(const FigureRow &r) const {
    // Number 12 of 60, cost 20 and year 1942 give "12/60, Cost: 20, 1942", with the army name
    // after the first part once the row has one.
    QStringList parts;
    parts << r.tag(Tag::Number).toString() + "/" + r.tag(Tag::SetCount).toString();
    const QString army = r.tag(Tag::ArmyName).toString();
    if (!army.isEmpty())
        parts << army;
    parts << "Cost: " + r.tag(Tag::Cost).toString();
    parts << r.tag(Tag::Year).toString();
    return parts.join(", ");
}

} // namespace zorv
