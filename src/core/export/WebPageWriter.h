#pragma once

#include "PictureFolder.h"
#include "WebExportOptions.h"
#include "WebPageRows.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

class QIODevice;

namespace zorv::collection {
struct PlayerInfo;
}

namespace zorv::webexport {

// Writes the parts of the page into index.html and the pictures it names into
// the img folder. Every user text is escaped; the program's markup goes through
// WebStuffs::Write. Picture names follow the set numbering (Image_1207.jpg for
// figure 7 of set 12, Image_005.jpg for army 5's logo); a name already taken
// earlier in the page gets a suffix (Image_1207_2.jpg), so no picture
// overwrites another.
class WebPageWriter {
public:
    WebPageWriter(QIODevice &page, const QString &imgDir, WebExportOptions options);
    ~WebPageWriter();
    WebPageWriter(const WebPageWriter &) = delete;
    WebPageWriter &operator=(const WebPageWriter &) = delete;

    void WriteWebHeader(const QString &title);
    // The row of six 150-pixel columns the page is laid out on.
    void WriteWidthRow();
    void WritePlayerInfo(const collection::PlayerInfo &info);
    void WriteArmyValueSummary(const QList<OutObject> &armies);
    void WriteUnitCountSummary(const UnitCountTable &table);

    // Writes a unit's picture while the collection is read, before the page
    // order is known; false once a picture could not be written.
    bool PlacePicture(WebFigure &figure, QByteArrayView pictureString);
    // Waits until every picture file is written; false when one failed.
    bool FinishPictures() { return mPictures.finish(); }
    // The collection, one unit at a time in page order; then FinishFigures.
    void WriteFigure(const WebFigure &figure);
    void FinishFigures();

    // One trading section ("for trading" or "looking for"); nothing when empty.
    void WriteTradeSection(bool offers, const QList<TradeFigure> &figures);

    void WriteFooter(const QString &version);
    // Ends the page and hands the rest of it to the device.
    void WriteWebEnder();

    // The first part of the page or picture that could not be written, empty
    // while all went well.
    const QString &error() const { return mError.isEmpty() ? mPictures.error() : mError; }

    static QString figurePictureStem(int setNumber, int numberInSet);
    static QString armyLogoStem(qint64 armyId);
    static QByteArray piecesText(qint64 pieces);
    static QByteArrayView availabilityText(int availability);

private:
    // The page is collected here and handed to the device in large pieces.
    // Markup goes through the same apostrophe rule as WebStuffs::Write; user
    // texts are escaped as WebStuffs::escape does and encoded alike.
    WebPageWriter &operator<<(QByteArrayView markup);
    WebPageWriter &operator<<(qint64 number);
    WebPageWriter &operator<<(int number) { return *this << qint64(number); }
    void writeText(const QString &userText);
    void flush();
    void spacer(int height);
    void WriteArmyHeader(const WebFigure &figure);
    void writeFigureBox(const WebFigure &figure);
    void writeTradeBox(const TradeFigure &figure);
    void writePictureRow(const QString &pictureName);
    void writeSumRow(qint64 sum, int spacerHeight);
    QString armyLogo(const WebFigure &figure);

    QIODevice &mOut;
    QByteArray mBuffer;
    PictureFolder mPictures;
    WebExportOptions mTags;
    QString mError;
    QHash<qint64, QString> mArmyLogos;
    QString mCurrentArmyImageName;
    int mColumn = 1;
    std::optional<qint64> mPreviousArmy;
};

} // namespace zorv::webexport
