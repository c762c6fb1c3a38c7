/*
 * Turns rows read elsewhere into the HTML of the page, collected in a buffer, and hands their
 * pictures to a PictureFolder. The parts appear in the order the caller calls them, and each part
 * writes table rows for a grid of six columns. Markup goes through operator<<, user text through
 * writeText, and the two must not be mixed, because operator<< changes apostrophes. The collection
 * is a small state machine: WriteFigure remembers the column and the army between calls, and
 * FinishFigures closes the last row. Write errors do not stop the output; the first one is kept
 * for error().
 */
#include "WebPageWriter.h"

#include "WebStuffs.h"
#include "collection/PlayerInfo.h"
#include "store/KelvoPictureStuff.h"

#include <QIODevice>

#include <algorithm>

namespace zorv::webexport {

namespace {

// A non-breaking space that needs no DTD to be well-formed (XML knows no &nbsp;).
constexpr char Nbsp[] = "&#160;";
// The buffer goes to the device whenever it holds this much.
constexpr qsizetype FlushSize = 256 * 1024;

enum class Side { Neutral, Axis, Allies };

Side sideOf(bool isNeutral, bool isAxis) {
    // The neutral flag decides before the side.
    return isNeutral ? Side::Neutral : isAxis ? Side::Axis : Side::Allies;
}

QByteArrayView sideName(Side side) {
    switch (side) {
    case Side::Neutral: return "Neutral";
    case Side::Axis: return "Axis";
    case Side::Allies: return "Allies";
    }
    return {};
}

} // namespace

// Only the last entry is compared, so the rows must come grouped by army. Rows of army 3 with 10 x
// 2 and 5 x 1, then army 4 with 7 x 3, give 25 and 21; army 3 turning up again after that would
// start a third entry.
QList<OutObject> ArmyValues(const QList<ArmyValueRow> &rows) {
    QList<OutObject> armies;
    for (const ArmyValueRow &r : rows) {
        const QString code = QString::number(r.armyId);
        if (armies.isEmpty() || !armies.last().SameCode(code))
            armies.append(OutObject(r.isAxis, r.armyLong, 0, code, r.isNeutral));
        armies.last().value += r.cost * r.pieces;
    }
    return armies;
}

WebPageWriter::WebPageWriter(QIODevice &page, const QString &imgDir, WebExportOptions options)
    : mOut(page), mPictures(imgDir), mTags(options) {
    // The extra 4096 bytes leave room for the piece that crosses the flush limit, so the buffer
    // seldom has to grow.
    mBuffer.reserve(FlushSize + 4096);
}

// Whatever is still buffered goes out here, so the device must outlive the writer. An error at
// this point can no longer be read, which is why WriteWebEnder flushes earlier.
WebPageWriter::~WebPageWriter() {
    flush();
}

// Set 1, figure 5 gives 105, padded to Image_0105. The product is taken in 64 bits so that a large
// set number cannot overflow. Figure numbers from 100 up run into the next set: 12 and 107 give
// 1307, the same stem as 13 and 7, and rely on the suffix for taken names.
QString WebPageWriter::figurePictureStem(int setNumber, int numberInSet) {
    return QStringLiteral("Image_%1").arg(qint64(setNumber) * 100 + numberInSet, 4, 10, QLatin1Char('0'));
}

// Three digits are the least width, not a limit. Figure stems have at least four, so ids from 0 to
// 999 cannot meet a figure's name.
QString WebPageWriter::armyLogoStem(qint64 armyId) {
    return QStringLiteral("Image_%1").arg(armyId, 3, 10, QLatin1Char('0'));
}

// Only exactly 1 takes the singular; 0 reads as "0 pieces". The non-breaking space keeps number
// and word on one line.
QByteArray WebPageWriter::piecesText(qint64 pieces) {
    return QByteArray::number(pieces) + Nbsp + (pieces == 1 ? "piece" : "pieces");
}

// An unknown value gives an empty view, so its row on the page stays blank.
QByteArrayView WebPageWriter::availabilityText(int availability) {
    switch (availability) {
    case 0: return "Common";
    case 1: return "Uncommon";
    case 2: return "Rare";
    default: return {};
    }
}

WebPageWriter &WebPageWriter::operator<<(QByteArrayView markup) {
    // The replacement starts where this piece begins, so user text already in the buffer keeps its
    // apostrophes. A user text passed through here would have its own turned into double quotes.
    const qsizetype start = mBuffer.size();
    mBuffer.append(markup);
    // The templates quote attributes with "'"; the page gets double quotes.
    std::replace(mBuffer.begin() + start, mBuffer.end(), '\'', '"');
    if (mBuffer.size() >= FlushSize)
        flush();
    return *this;
}

WebPageWriter &WebPageWriter::operator<<(qint64 number) {
    mBuffer.append(QByteArray::number(number));
    return *this;
}

// Appends directly, past the apostrophe replacement. The size is not checked here, so a long text
// may take the buffer over the limit until the next piece of markup flushes it.
void WebPageWriter::writeText(const QString &userText) {
    WebStuffs::appendEscaped(mBuffer, userText);
}

void WebPageWriter::flush() {
    if (mBuffer.isEmpty())
        return;
    // A short write counts as a failure, as does -1. Only the first message is kept, and the
    // buffer is emptied either way, so a full disk does not make it grow while the rest of the
    // page is produced.
    if (mOut.write(mBuffer) != mBuffer.size() && mError.isEmpty())
        mError = QStringLiteral("The page could not be written: %1").arg(mOut.errorString());
    mBuffer.resize(0); // keeps the buffer's memory for the next piece
}

void WebPageWriter::spacer(int height) {
    *this << "<tr height='" << height << "'><td colspan='6'>" << Nbsp << "</td></tr>";
}

void WebPageWriter::WriteWebHeader(const QString &title) {
    // The header is written straight to the device, so anything buffered has to go out first to
    // keep the page in order.
    flush();
    WebStuffs::WriteWebHeader(mOut, title);
}

void WebPageWriter::WriteWidthRow() {
    *this << "<tr valign='middle'>";
    // A figure box spans two of these columns, so three boxes fit side by side.
    for (int i = 0; i < 6; ++i)
        *this << "<td width='150'></td>";
    *this << "</tr>";
}

// Writes the block unconditionally; whether the page shows player details is for the caller to
// decide. The texts go through writeText because they are typed by the user.
void WebPageWriter::WritePlayerInfo(const collection::PlayerInfo &info) {
    spacer(20);
    *this << "<tr><td colspan='6'><div class='armytag'><div align='left'>";
    writeText(info.nick);
    *this << "</div></div></td></tr>";
    *this << "<tr><td colspan='6'><div class='text'><div align='left'><blockquote><p>";
    writeText(info.name);
    *this << "<br/>Age:";
    // An age of 0 stands for no age given and shows as a dash.
    if (info.age == 0)
        *this << "-";
    else
        *this << info.age;
    *this << "<br/>";
    writeText(info.email);
    *this << "<br/>";
    writeText(info.country);
    *this << "<br/></p></blockquote></div></div></td></tr>";
}

// The cells span 1, 2, 1 and 2 columns, which fills the grid of six and puts the sum under the
// army values.
void WebPageWriter::writeSumRow(qint64 sum, int spacerHeight) {
    *this << "<tr><td>" << Nbsp << "</td><td colspan='2'><div class='fattext-left'>Sum:</div></td>"
          << "<td><div class='fattext-right'>" << sum << "</div></td><td colspan='2'>" << Nbsp << "</td></tr>";
    spacer(spacerHeight);
}

// Expects the armies grouped by side, since a side that comes back later gets a second heading and
// sum. Neutral 40, Axis 100 and 50, Allies 70 come out as 40, sum 40, then 100, 50, sum 150, then
// 70, sum 70.
void WebPageWriter::WriteArmyValueSummary(const QList<OutObject> &armies) {
    if (armies.isEmpty())
        return;
    spacer(10);
    *this << "<tr><td colspan='6'><div class='armytag'>Army value summary</div></td></tr>";
    spacer(10);
    qint64 sum = 0;
    std::optional<Side> current;
    for (qsizetype i = 0; i < armies.size(); ++i) {
        const OutObject &army = armies[i];
        const Side side = sideOf(army.Neutral(), army.Axis());
        // A neutral start has no earlier side to close, so no sum row comes before it. For other
        // starts current is still empty, which differs from every side and leads into the branch
        // below.
        if (i == 0 && side == Side::Neutral) {
            *this << "<tr><td><div class='fattext-left'>" << sideName(side) << "</div></td>";
        } else if (side != current) {
            // Each side closes the previous one's sum; a list that starts
            // with Axis or Allies so opens with a sum of 0.
            writeSumRow(sum, 10);
            *this << "<tr><td><div class='fattext-left'>" << sideName(side) << "</div></td>";
            sum = 0;
        } else {
            *this << "<tr><td><div class='fattext-left'>" << Nbsp << "</div></td>";
        }
        current = side;
        *this << "<td colspan='2'><div class='fattext-left'>";
        writeText(army.GetArmy());
        *this << "</div></td><td><div class='fattext-right'>" << army.GetCost() << "</div></td><td colspan='2'>" << Nbsp
              << "</td></tr>";
        sum += army.GetCost();
    }
    // The last side has no successor to close it, so its sum is written after the loop.
    writeSumRow(sum, 30);
    spacer(20);
}

// Builds a nested table with one row for each unit type and one column for each army. It makes a
// single pass, so the cells must be grouped by type and, within a type, follow the order of
// table.armies.
void WebPageWriter::WriteUnitCountSummary(const UnitCountTable &table) {
    if (table.armies.isEmpty())
        return;
    spacer(10);
    *this << "<tr><td colspan='6'><div class='armytag'>Unit count summary</div></td></tr>";
    spacer(10);
    *this << "<tr valign='top'><td colspan='6'>"
          << "<table width='100%' cellpadding='1' cellspacing='0' border='0' bordercolor='#999999'>"
          << "<tr valign='top'><th><div class='fattext-left'>Unit type</div></th>";
    for (const QString &army : table.armies) {
        *this << "<th><div class='fattext-right'>";
        writeText(army);
        *this << "</div></th>";
    }
    *this << "<th><div class='fattext-right'>Sum:</div></th></tr>";

    // Without cells the table consists of its heading row alone, with no row of zero sums.
    if (!table.cells.isEmpty()) {
        const qsizetype columns = table.armies.size();
        QList<qint64> columnTotals(columns, 0);
        // The next column to fill in the open row. Columns before it are written and cannot be
        // filled any more.
        qsizetype position = 0;
        qint64 rowSum = 0;
        int rowsWritten = 0;
        bool rowOpen = false;
        std::optional<qint64> previousType;
        const auto colour = [](int row) -> QByteArrayView { return row % 2 == 0 ? "#eeeeee" : "#cccccc"; };
        const auto number = [this](qint64 n, QByteArrayView cls) {
            *this << "<td><div class='" << cls << "'>" << n << "</div></td>";
        };
        // Fills the columns after the last cell with blanks, so that the row's sum lands under its
        // heading.
        const auto closeRow = [&] {
            for (; position < columns; ++position)
                *this << "<td>" << Nbsp << "</td>";
            number(rowSum, "fattext-right");
            *this << "</tr>";
        };
        for (const UnitCountCell &cell : table.cells) {
            // previousType is empty at first and so differs from any id, which makes the first
            // cell open a row, even for type 0.
            if (cell.typeId != previousType) {
                if (rowOpen)
                    closeRow();
                *this << "<tr valign='top' bgcolor='" << colour(rowsWritten++) << "'><td><div class='text-left'>";
                writeText(cell.typeName);
                *this << "</div></td>";
                rowOpen = true;
                previousType = cell.typeId;
                position = 0;
                rowSum = 0;
            }
            // The search begins at the first unwritten column. With armies A, B and C and a single
            // cell of 4 for B, column is 1: one blank for A, then 4, and position becomes 2.
            // closeRow then adds a blank for C and the sum 4.
            const qsizetype column = table.armies.indexOf(cell.army, position);
            if (column < 0)
                continue; // not a column of this table (cannot come from one query)
            for (; position < column; ++position)
                *this << "<td>" << Nbsp << "</td>";
            number(cell.count, "text-right");
            position = column + 1;
            rowSum += cell.count;
            columnTotals[column] += cell.count;
        }
        // A row is otherwise closed by the next type, so the last one is closed here. The sum row
        // after it takes the next colour in turn.
        if (rowOpen)
            closeRow();
        *this << "<tr valign='top' bgcolor='" << colour(rowsWritten)
              << "'><td><div class='fattext-left'>Sum:</div></td>";
        qint64 total = 0;
        // Column totals and row sums add up the same accepted cells, so the corner value fits both
        // directions.
        for (const qint64 n : columnTotals) {
            number(n, "fattext-right");
            total += n;
        }
        number(total, "fattext-right");
        *this << "</tr>";
    }
    *this << "</table></td></tr>";
    spacer(20);
}

// The handle stored in the figure leads writeFigureBox to the file later on. The result reflects
// the error state of the whole picture folder, so an earlier failure also gives false.
bool WebPageWriter::PlacePicture(WebFigure &figure, QByteArrayView pictureString) {
    figure.picture = mPictures.place(figurePictureStem(figure.setNumber, figure.setBase), pictureString);
    return mPictures.error().isEmpty();
}

// The name is remembered by army id, so each logo is written once and the picture strings matter
// only on an army's first call. An empty name is remembered too, and such an army is not tried
// again.
QString WebPageWriter::armyLogo(const WebFigure &figure) {
    const auto known = mArmyLogos.constFind(figure.armyId);
    if (known != mArmyLogos.cend())
        return *known;
    const QString name =
        mPictures.write(armyLogoStem(figure.armyId),
                        KelvoPictureStuff::MakeWebShadowImageString(figure.armyPicture, figure.armyMask).toLatin1());
    mArmyLogos.insert(figure.armyId, name);
    return name;
}

void WebPageWriter::WriteArmyHeader(const WebFigure &figure) {
    // Kept beyond this call because writeFigureBox uses the same image for its ranking stars. The
    // header must therefore come before the army's first box.
    mCurrentArmyImageName = armyLogo(figure);
    // The cell is used on both sides of the title: 1 + 4 + 1 columns fill the row. Without a logo
    // a blank keeps the cell from being empty.
    const QByteArray logoCell =
        mCurrentArmyImageName.isEmpty()
            ? QByteArray("<td align='center'>") + Nbsp + "</td>"
            : "<td align='center'><img src='img/" + mCurrentArmyImageName.toLatin1() + "' alt='image'/></td>";
    *this << logoCell << "<td colspan='4'><div class='armytag'>" << sideName(sideOf(figure.isNeutral, figure.isAxis))
          << Nbsp << "-" << Nbsp;
    writeText(figure.armyLong);
    *this << "</div></td>" << logoCell;
}

void WebPageWriter::writePictureRow(const QString &pictureName) {
    *this << "<tr valign='top'><td align='center' colspan='2'>";
    if (pictureName.isEmpty())
        *this << Nbsp;
    else
        *this << "<img src='img/" << pictureName.toLatin1() << "' alt='image' />";
    *this << "</td></tr>";
}

// Writes one cell of the grid holding a table of its own. The picture, name and set number always
// appear, and the options add the other rows.
void WebPageWriter::writeFigureBox(const WebFigure &f) {
    const QString picture = mPictures.settle(f.picture, figurePictureStem(f.setNumber, f.setBase));
    *this << "<td align='center' colspan='2'><table width='200' cellpadding='0' cellspacing='0' border='0'>";
    writePictureRow(picture);
    *this << "<tr valign='top'><td align='center' colspan='2'><div class='fattext'>";
    writeText(f.name);
    *this << "</div></td></tr><tr valign='top'><td align='center' colspan='2'><div class='text'>";
    writeText(f.setName);
    *this << Nbsp << f.setBase << "/" << f.setIndex << "</div></td></tr>";
    if (mTags.has(WebExportOptions::ShowAvailability))
        *this << "<tr valign='top'><td align='center' colspan='2'><div class='text'>"
              << availabilityText(f.availability) << "</div></td></tr>";
    if (mTags.has(WebExportOptions::ShowCosts))
        *this << "<tr valign='middle'><td align='center' colspan='2'><div class='text'>Cost:" << f.cost
              << "</div></td></tr>";
    if (mTags.has(WebExportOptions::ShowPieces))
        *this << "<tr valign='top'><td align='center' colspan='2'><div class='text'>" << piecesText(f.pieces)
              << "</div></td></tr>";
    // One option governs both the cost and the total value. The product is widened first: 50000 x
    // 50000 is 2500000000, which a 32-bit int cannot hold.
    if (mTags.has(WebExportOptions::ShowCosts))
        *this << "<tr valign='middle'><td align='center' colspan='2'><div class='text'>Total value:"
              << qint64(f.cost) * f.pieces << "</div></td></tr>";
    if (mTags.has(WebExportOptions::ShowRanking)) {
        *this << "<tr valign='middle'><td align='right'><div class='text-right'>Rank:</div></td><td align='left'>";
        // A ranking is 0 to 5; a damaged value never writes more stars than that.
        const int stars = std::clamp(f.ranking, 0, 5);
        // Zero stars gives the word instead, and clamping sends negative rankings here as well.
        if (stars == 0)
            *this << "<div class='text-left'>unranked</div>";
        const QByteArray star = mCurrentArmyImageName.isEmpty() ? QByteArray("*")
                                                                : "<img src='img/" + mCurrentArmyImageName.toLatin1() +
                                                                      "' alt='star' width='20' height='20'/>";
        // The army's logo serves as the star.
        for (int i = 0; i < stars; ++i)
            *this << star;
        *this << "</td></tr>";
    }
    // With the option on, a unit that is not for sale still gets a blank row, so all boxes have
    // the same number of rows.
    if (mTags.has(WebExportOptions::ShowForSale))
        *this << "<tr valign='top'><td align='center' colspan='2'><div class='fattext'>"
              << (f.forSale ? QByteArrayView("For Sale") : QByteArrayView(Nbsp)) << "</div></td></tr>";
    if (mTags.has(WebExportOptions::ShowPrice)) {
        *this << "<tr valign='top'><td align='center' colspan='2'><div class='text'>";
        writeText(f.price);
        *this << "</div></td></tr>";
    }
    *this << "</table></td>";
}

// mColumn, from 1 to 3, is the place of the next box. If army 1 has four units, the fourth opens a
// second row and leaves mColumn at 2. The first unit of army 2 then adds two empty cells, ends
// that row, writes its header row and starts again at column 1.
void WebPageWriter::WriteFigure(const WebFigure &figure) {
    if (mColumn == 1)
        *this << "<tr valign='middle'>";
    // mPreviousArmy starts empty, so the first unit gets a header too. At column 1 the row just
    // opened becomes the header row; otherwise the unfinished row is filled up and a new one
    // opened.
    if (figure.armyId != mPreviousArmy) {
        if (mColumn != 1) {
            for (; mColumn <= 3; ++mColumn)
                *this << "<td></td>";
            *this << "</tr><tr valign='middle'>";
        }
        WriteArmyHeader(figure);
        *this << "</tr><tr valign='middle'>";
        mColumn = 1;
        mPreviousArmy = figure.armyId;
    }
    writeFigureBox(figure);
    // The third box closes its row at once, so column 1 means that no row is open. FinishFigures
    // depends on that.
    if (mColumn == 3) {
        *this << "</tr>";
        mColumn = 1;
    } else {
        ++mColumn;
    }
}

void WebPageWriter::FinishFigures() {
    // A picture placed for a unit the page did not reach is no picture of it.
    mPictures.discardUnsettled();
    // With the column back at 1 the last row is already closed.
    if (mColumn == 1)
        return;
    // Fills the open row up to three places, as WriteFigure does when the army changes.
    for (; mColumn <= 3; ++mColumn)
        *this << "<td></td>";
    *this << "</tr>";
    mColumn = 1;
}

// The picture is written here and not placed beforehand, since the trading list comes complete and
// in page order. The number of pieces is shown whatever the options say.
void WebPageWriter::writeTradeBox(const TradeFigure &f) {
    const QString picture = mPictures.write(figurePictureStem(f.setNumber, f.setBase), f.figurePicture);
    *this << "<td align='center' colspan='2'><table width='200' cellpadding='0' cellspacing='0' border='0'>";
    writePictureRow(picture);
    *this << "<tr valign='top'><td align='center' colspan='2'><div class='fattext'>";
    writeText(f.name);
    *this << "</div></td></tr><tr valign='top'><td align='center' colspan='2'><div class='text'>";
    writeText(f.setName);
    *this << Nbsp << f.setBase << "/" << f.setCount << "</div></td></tr>";
    if (mTags.has(WebExportOptions::ShowAvailability))
        *this << "<tr valign='top'><td align='center' colspan='2'><div class='text'>"
              << availabilityText(f.availability) << "</div></td></tr>";
    if (mTags.has(WebExportOptions::ShowCosts))
        *this << "<tr valign='middle'><td align='center' colspan='2'><div class='text'>Cost:" << f.cost
              << "</div></td></tr>";
    *this << "<tr valign='top'><td align='center' colspan='2'><div class='text'>" << piecesText(f.amount)
          << "</div></td></tr></table></td>";
}

void WebPageWriter::WriteTradeSection(bool offers, const QList<TradeFigure> &figures) {
    if (figures.isEmpty())
        return;
    spacer(10);
    *this << "<tr valign='middle'><td align='center' colspan='6'><div class='armytag'>"
          << (offers ? QByteArrayView("I have the following figures for trading")
                     : QByteArrayView("I am looking for the following figures"))
          << "</div></td></tr>";
    spacer(10);
    *this << "<tr valign='middle'>";
    int column = 0;
    for (const TradeFigure &f : figures) {
        // The row changes before the fourth box, not after the third, so a list of exactly three
        // leaves no empty row behind. Four figures give a full row, then one box and two empty
        // cells.
        if (column == 3) {
            *this << "</tr><tr valign='middle'>";
            column = 0;
        }
        writeTradeBox(f);
        ++column;
    }
    for (; column < 3; ++column)
        *this << "<td></td>";
    *this << "</tr>";
    spacer(10);
}

void WebPageWriter::WriteFooter(const QString &version) {
    spacer(20);
    *this << "<tr><td colspan='6'><div class='fattext'>Created with Zorv Manager version ";
    writeText(version);
    *this << "</div></td></tr>";
}

void WebPageWriter::WriteWebEnder() {
    // The closing markup bypasses the buffer, so the buffered rows must reach the device first.
    // Nothing should be written after this call, as it would land behind the end of the page.
    flush();
    WebStuffs::WriteWebEnder(mOut);
}

} // namespace zorv::webexport
