#pragma once

#include <QList>
#include <QVariant>

namespace zorv {

// An id with an ordered list of values, kept by the scenario editor per row.
class ListSaverObject {
public:
    explicit ListSaverObject(int id) : mID(id) {}

    void AddData(const QVariant &value) { mData.append(value); }
    bool CheckID(int id) const { return mID == id; }
    // The value at index, or an empty text when the index is outside the list.
    QVariant GetData(qsizetype index) const {
        return index >= 0 && index < mData.size() ? mData.at(index) : QVariant(QString());
    }
    int GetID() const { return mID; }
    qsizetype Count() const { return mData.size(); }

private:
    int mID;
    QList<QVariant> mData;
};

} // namespace zorv
