#include "FigureListModel.h"

#include "ArmyLogoCache.h"
#include "ListRoles.h"
#include "store/Database.h"
#include "store/KelvoPictureStuff.h"
#include "store/Statement.h"

#include <QMimeData>

namespace zorv {

FigureListModel::FigureListModel(QObject *parent) : QAbstractListModel(parent) {}

void FigureListModel::setRows(QList<FigureRow> rows) {
    beginResetModel();
    mRows = std::move(rows);
    endResetModel();
}

void FigureListModel::appendRow(const FigureRow &row) {
    const int at = int(mRows.size());
    beginInsertRows({}, at, at);
    mRows.append(row);
    endInsertRows();
}

void FigureListModel::clear() {
    setRows({});
}

void FigureListModel::FinalizeRowLoader(int row) {
    if (row < 0 || row >= mRows.size() || !mRows.at(row).needsFinishing())
        return;
    FigureRow &r = mRows[row];
    const int armyId = r.tag(FigureRow::ArmyIdTag).toInt();
    const QImage cached = mCache ? mCache->GetLargePicture(armyId) : QImage();
    if (mCatalog && mCatalog->isOpen()) {
        // The army id is a number of our own, so it is written into the statement.
        const QString id = QString::number(armyId);
        if (!cached.isNull()) {
            store::Statement q = mCatalog->prepare("SELECT ArmyName, IsAxis  FROM ArmyTable WHERE rowid=" + id);
            if (q.next()) {
                r.setTag(FigureRow::ArmyNameTag, KelvoPictureStuff::B64ToString(q.text(0)));
                r.setTag(FigureRow::IsAxisTag, q.boolean(1));
                r.setTag(FigureRow::LogoTag, cached);
                r.picture = cached;
            }
        } else {
            store::Statement q =
                mCatalog->prepare("SELECT ArmyName, IsAxis, ArmyPicture, ArmyPicMask FROM ArmyTable WHERE rowid=" + id);
            if (q.next()) {
                r.setTag(FigureRow::ArmyNameTag, KelvoPictureStuff::B64ToString(q.text(0)));
                r.setTag(FigureRow::IsAxisTag, q.boolean(1));
                const QImage logo = KelvoPictureStuff::MakeMediumPictFromString(q.text(2), q.text(3));
                r.setTag(FigureRow::LogoTag, logo);
                r.picture = logo;
                if (mCache)
                    mCache->AddLargePicture(armyId, logo);
            }
        }
    }
    r.setTag(FigureRow::FinishedTag, 1);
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
    if (parent.isValid() || row < 0 || count < 1 || row + count > mRows.size())
        return false;
    beginRemoveRows({}, row, row + count - 1);
    mRows.remove(row, count);
    endRemoveRows();
    return true;
}

QStringList FigureListModel::mimeTypes() const {
    return mDragType.isEmpty() ? QStringList() : QStringList{mDragType};
}

QMimeData *FigureListModel::mimeData(const QModelIndexList &indexes) const {
    if (mDragType.isEmpty() || indexes.isEmpty() || !indexes.first().isValid())
        return nullptr;
    auto *mime = new QMimeData;
    const QString id = mRows.at(indexes.first().row()).tag(FigureRow::FigureIdTag).toString();
    mime->setData(mDragType, id.toUtf8());
    return mime;
}

// What a screen reader says after the figure name: the same values the row shows.
QString FigureListModel::description(const FigureRow &r) const {
    QStringList parts;
    parts << r.tag(FigureRow::NumberTag).toString() + "/" + r.tag(FigureRow::SetCountTag).toString();
    const QString army = r.tag(FigureRow::ArmyNameTag).toString();
    if (!army.isEmpty())
        parts << army;
    parts << "Cost: " + r.tag(FigureRow::CostTag).toString();
    parts << r.tag(FigureRow::YearTag).toString();
    return parts.join(", ");
}

} // namespace zorv
