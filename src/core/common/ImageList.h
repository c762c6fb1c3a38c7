#pragma once

#include <QImage>

namespace zorv {

// One entry of an army logo cache: an army id and its decoded logo.
class ImageList {
public:
    ImageList(int id, const QImage &picture) : mID(id), mPicture(picture) {}

    bool CompareID(int id) const { return mID == id; }
    int GetID() const { return mID; }
    const QImage &GetPicture() const { return mPicture; }

private:
    int mID;
    QImage mPicture;
};

} // namespace zorv
