#pragma once

#include "BackgroundFileWriter.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

namespace zorv::webexport {

// The img folder of one page. A picture's name comes from a stem
// (Image_1207 -> Image_1207.jpg); a name already given in this page gets a
// suffix (Image_1207_2.jpg), so the names, counted in page order, never collide.
//
// The collection's pictures are written while the collection is read in
// storage order, before the page order is known: place() writes a picture
// under the name it will most likely get, or under a temporary one when that
// is taken, and settle() gives it its page-order name when the page reaches
// it. A file is renamed only where storage and page order disagree on a shared
// name; a placed file in the way of a name given earlier is moved aside.
// Every file operation runs on a thread of its own (BackgroundFileWriter), in
// the order asked, so reading rows and writing the page overlap the file
// system's work.
class PictureFolder {
public:
    explicit PictureFolder(QString dir);

    // Queues the JPEG bytes of a picture string to be written. Returns a
    // handle for settle(), or -1 when the string holds no JPEG (the page then
    // shows no picture) or an earlier file failed (see error()).
    int place(const QString &stem, QByteArrayView pictureString);
    // The page-order name of a placed picture; empty for -1 or after a failure.
    QString settle(int placed, const QString &stem);
    // Queues a picture string's JPEG bytes under its page-order name.
    QString write(const QString &stem, QByteArrayView pictureString);
    // Queues the removal of placed files never settled (a page that ended early).
    void discardUnsettled();
    // Waits until every queued file is done; false when one failed (error()).
    bool finish();

    // The first file that could not be written or moved; empty while all went
    // well. A file's failure shows at the next call after it or at finish().
    const QString &error() const { return mError; }

private:
    QString path(const QString &name) const;
    QString nextName(const QString &stem) const;
    QString temporaryName(int placed) const;
    // Keeps the writer's message when it refused an operation.
    bool queued(bool accepted);
    // Makes name free on disk: a placed file lying there moves aside.
    bool clear(const QString &name);
    bool move(int placed, const QString &name, const QString &shownName);

    QString mDir;
    QString mError;
    QSet<QString> mGiven;           // page-order names given so far
    QList<QString> mPlaced;         // where each placed file lies (once its operations are done); empty once settled
    QHash<QString, int> mUnsettled; // file name -> placed handle, for files not yet settled
    BackgroundFileWriter mWriter;
};

} // namespace zorv::webexport
