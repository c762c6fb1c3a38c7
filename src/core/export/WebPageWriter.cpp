#include "WebPageWriter.h"

#include "WebStuffs.h"
#include "collection/PlayerInfo.h"
#include "store/KelvoPictureStuff.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace zorv::webexport {

namespace {

// A non-breaking space that needs no DTD to be well-formed (XML knows no &nbsp;).
const QString Nbsp = QStringLiteral("&#160;");

bool isJpeg(const QByteArray &bytes) {
    return bytes.startsWith("\xFF\xD8\xFF");
}

enum class Side { Neutral, Axis, Allies };

Side sideOf(bool isNeutral, bool isAxis) {
    // The neutral flag decides before the side.
    return isNeutral ? Side::Neutral : isAxis ? Side::Axis : Side::Allies;
}

QString sideName(Side side) {
    switch (side) {
    case Side::Neutral: return QStringLiteral("Neutral");
    case Side::Axis: return QStringLiteral("Axis");
    case Side::Allies: return QStringLiteral("Allies");
    }
    return {};
}

} // namespace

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
    : mOut(page), mImgDir(imgDir), mTags(options) {}

QString WebPageWriter::figurePictureStem(int setNumber, int numberInSet) {
    return QStringLiteral("Image_%1").arg(qint64(setNumber) * 100 + numberInSet, 4, 10, QLatin1Char('0'));
}

QString WebPageWriter::armyLogoStem(qint64 armyId) {
    return QStringLiteral("Image_%1").arg(armyId, 3, 10, QLatin1Char('0'));
}

QString WebPageWriter::piecesText(qint64 pieces) {
    return QString::number(pieces) + Nbsp + (pieces == 1 ? QStringLiteral("piece") : QStringLiteral("pieces"));
}

QString WebPageWriter::availabilityText(int availability) {
    switch (availability) {
    case 0: return QStringLiteral("Common");
    case 1: return QStringLiteral("Uncommon");
    case 2: return QStringLiteral("Rare");
    default: return {};
    }
}

void WebPageWriter::write(const QString &markup) {
    WebStuffs::Write(mOut, markup);
}

void WebPageWriter::writeText(const QString &userText) {
    WebStuffs::WriteNoReplace(mOut, WebStuffs::escape(userText));
}

void WebPageWriter::spacer(int height) {
    write(QStringLiteral("<tr height='%1'><td colspan='6'>").arg(height) + Nbsp + QStringLiteral("</td></tr>"));
}

void WebPageWriter::WriteWebHeader(const QString &title) {
    WebStuffs::WriteWebHeader(mOut, title);
}

void WebPageWriter::WriteWidthRow() {
    write(QStringLiteral("<tr valign='middle'>"));
    for (int i = 0; i < 6; ++i)
        write(QStringLiteral("<td width='150'></td>"));
    write(QStringLiteral("</tr>"));
}

void WebPageWriter::WritePlayerInfo(const collection::PlayerInfo &info) {
    spacer(20);
    write(QStringLiteral("<tr><td colspan='6'><div class='armytag'><div align='left'>"));
    writeText(info.nick);
    write(QStringLiteral("</div></div></td></tr>"));
    write(QStringLiteral("<tr><td colspan='6'><div class='text'><div align='left'><blockquote>"));
    write(QStringLiteral("<p>"));
    writeText(info.name);
    write(QStringLiteral("<br/>Age:") + (info.age == 0 ? QStringLiteral("-") : QString::number(info.age)) +
          QStringLiteral("<br/>"));
    writeText(info.email);
    write(QStringLiteral("<br/>"));
    writeText(info.country);
    write(QStringLiteral("<br/></p>"));
    write(QStringLiteral("</blockquote></div></div></td></tr>"));
}

void WebPageWriter::writeSumRow(qint64 sum, int spacerHeight) {
    write(QStringLiteral("<tr><td>") + Nbsp + QStringLiteral("</td>"));
    write(QStringLiteral("<td colspan='2'><div class='fattext-left'>Sum:</div></td>"));
    write(QStringLiteral("<td><div class='fattext-right'>") + QString::number(sum) + QStringLiteral("</div></td>"));
    write(QStringLiteral("<td colspan='2'>") + Nbsp + QStringLiteral("</td></tr>"));
    spacer(spacerHeight);
}

void WebPageWriter::WriteArmyValueSummary(const QList<OutObject> &armies) {
    if (armies.isEmpty())
        return;
    spacer(10);
    write(QStringLiteral("<tr><td colspan='6'><div class='armytag'>Army value summary</div></td></tr>"));
    spacer(10);
    qint64 sum = 0;
    std::optional<Side> current;
    for (qsizetype i = 0; i < armies.size(); ++i) {
        const OutObject &army = armies[i];
        const Side side = sideOf(army.Neutral(), army.Axis());
        const auto heading = [this, side] {
            write(QStringLiteral("<tr><td><div class='fattext-left'>") + sideName(side) +
                  QStringLiteral("</div></td>"));
        };
        if (i == 0 && side == Side::Neutral) {
            heading();
        } else if (side != current) {
            // Each side closes the previous one's sum; a list that starts
            // with Axis or Allies so opens with a sum of 0.
            writeSumRow(sum, 10);
            heading();
            sum = 0;
        } else {
            write(QStringLiteral("<tr><td><div class='fattext-left'>") + Nbsp + QStringLiteral("</div></td>"));
        }
        current = side;
        write(QStringLiteral("<td colspan='2'><div class='fattext-left'>"));
        writeText(army.GetArmy());
        write(QStringLiteral("</div></td><td><div class='fattext-right'>") + army.GetCostString() +
              QStringLiteral("</div></td><td colspan='2'>") + Nbsp + QStringLiteral("</td></tr>"));
        sum += army.GetCost();
    }
    writeSumRow(sum, 30);
    spacer(20);
}

void WebPageWriter::WriteUnitCountSummary(const UnitCountTable &table) {
    if (table.armies.isEmpty())
        return;
    spacer(10);
    write(QStringLiteral("<tr><td colspan='6'><div class='armytag'>Unit count summary</div></td></tr>"));
    spacer(10);
    write(QStringLiteral("<tr valign='top'><td colspan='6'>"));
    write(QStringLiteral("<table width='100%' cellpadding='1' cellspacing='0' border='0' bordercolor='#999999'>"));
    write(QStringLiteral("<tr valign='top'><th><div class='fattext-left'>Unit type</div></th>"));
    for (const QString &army : table.armies) {
        write(QStringLiteral("<th><div class='fattext-right'>"));
        writeText(army);
        write(QStringLiteral("</div></th>"));
    }
    write(QStringLiteral("<th><div class='fattext-right'>Sum:</div></th></tr>"));

    if (!table.cells.isEmpty()) {
        const qsizetype columns = table.armies.size();
        QList<qint64> columnTotals(columns, 0);
        qsizetype position = 0;
        qint64 rowSum = 0;
        int rowsWritten = 0;
        bool rowOpen = false;
        std::optional<qint64> previousType;
        const auto colour = [](int row) {
            return row % 2 == 0 ? QStringLiteral("#eeeeee") : QStringLiteral("#cccccc");
        };
        const auto number = [this](qint64 n, const char *cls) {
            write(QStringLiteral("<td><div class='%1'>").arg(QLatin1String(cls)) + QString::number(n) +
                  QStringLiteral("</div></td>"));
        };
        const auto closeRow = [&] {
            for (; position < columns; ++position)
                write(QStringLiteral("<td>") + Nbsp + QStringLiteral("</td>"));
            number(rowSum, "fattext-right");
            write(QStringLiteral("</tr>"));
        };
        for (const UnitCountCell &cell : table.cells) {
            if (cell.typeId != previousType) {
                if (rowOpen)
                    closeRow();
                write(QStringLiteral("<tr valign='top' bgcolor='%1'><td><div class='text-left'>")
                          .arg(colour(rowsWritten++)));
                writeText(cell.typeName);
                write(QStringLiteral("</div></td>"));
                rowOpen = true;
                previousType = cell.typeId;
                position = 0;
                rowSum = 0;
            }
            const qsizetype column = table.armies.indexOf(cell.army, position);
            if (column < 0)
                continue; // not a column of this table (cannot come from one query)
            for (; position < column; ++position)
                write(QStringLiteral("<td>") + Nbsp + QStringLiteral("</td>"));
            number(cell.count, "text-right");
            position = column + 1;
            rowSum += cell.count;
            columnTotals[column] += cell.count;
        }
        if (rowOpen)
            closeRow();
        write(QStringLiteral("<tr valign='top' bgcolor='%1'><td><div class='fattext-left'>Sum:</div></td>")
                  .arg(colour(rowsWritten)));
        qint64 total = 0;
        for (const qint64 n : columnTotals) {
            number(n, "fattext-right");
            total += n;
        }
        number(total, "fattext-right");
        write(QStringLiteral("</tr>"));
    }
    write(QStringLiteral("</table></td></tr>"));
    spacer(20);
}

QString WebPageWriter::writePicture(const QString &stem, const QString &pictureString) {
    bool ok = false;
    const QByteArray bytes = KelvoPictureStuff::DecodeBase64Lines(pictureString, &ok);
    if (!ok || !isJpeg(bytes))
        return {}; // no picture (or none a browser could show): the box goes without
    QString name = stem + QStringLiteral(".jpg");
    for (int n = 2; mUsedNames.contains(name); ++n)
        name = stem + QLatin1Char('_') + QString::number(n) + QStringLiteral(".jpg");
    QFile file(QDir(mImgDir).filePath(name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || file.write(bytes) != bytes.size() || !file.flush()) {
        if (mError.isEmpty())
            mError = QStringLiteral("The picture %1 could not be written: %2").arg(name, file.errorString());
        return {};
    }
    mUsedNames.insert(name);
    return name;
}

QString WebPageWriter::armyLogo(const WebFigure &figure) {
    const auto known = mArmyLogos.constFind(figure.armyId);
    if (known != mArmyLogos.cend())
        return *known;
    const QString name = writePicture(armyLogoStem(figure.armyId),
                                      KelvoPictureStuff::MakeWebShadowImageString(figure.armyPicture, figure.armyMask));
    mArmyLogos.insert(figure.armyId, name);
    return name;
}

void WebPageWriter::WriteArmyHeader(const WebFigure &figure) {
    mCurrentArmyImageName = armyLogo(figure);
    const QString logoCell = mCurrentArmyImageName.isEmpty()
                                 ? QStringLiteral("<td align='center'>") + Nbsp + QStringLiteral("</td>")
                                 : QStringLiteral("<td align='center'><img src='img/") + mCurrentArmyImageName +
                                       QStringLiteral("' alt='image'/></td>");
    write(logoCell);
    write(QStringLiteral("<td colspan='4'><div class='armytag'>") + sideName(sideOf(figure.isNeutral, figure.isAxis)) +
          Nbsp + QLatin1Char('-') + Nbsp);
    writeText(figure.armyLong);
    write(QStringLiteral("</div></td>"));
    write(logoCell);
}

void WebPageWriter::writePictureRow(const QString &pictureName) {
    write(QStringLiteral("<tr valign='top'><td align='center' colspan='2'>"));
    if (pictureName.isEmpty())
        write(Nbsp);
    else
        write(QStringLiteral("<img src='img/") + pictureName + QStringLiteral("' alt='image' />"));
    write(QStringLiteral("</td></tr>"));
}

void WebPageWriter::writeFigureBox(const WebFigure &f) {
    const QString picture = writePicture(figurePictureStem(f.setNumber, f.setBase), f.figurePicture);
    write(QStringLiteral("<td align='center' colspan='2'>"
                         "<table width='200' cellpadding='0' cellspacing='0' border='0'>"));
    writePictureRow(picture);
    write(QStringLiteral("<tr valign='top'><td align='center' colspan='2'><div class='fattext'>"));
    writeText(f.name);
    write(QStringLiteral("</div></td></tr>"));
    write(QStringLiteral("<tr valign='top'><td align='center' colspan='2'><div class='text'>"));
    writeText(f.setName);
    write(Nbsp + QString::number(f.setBase) + QLatin1Char('/') + QString::number(f.setIndex) +
          QStringLiteral("</div></td></tr>"));
    if (mTags.has(WebExportOptions::ShowAvailability))
        write(QStringLiteral("<tr valign='top'><td align='center' colspan='2'><div class='text'>") +
              availabilityText(f.availability) + QStringLiteral("</div></td></tr>"));
    if (mTags.has(WebExportOptions::ShowCosts))
        write(QStringLiteral("<tr valign='middle'><td align='center' colspan='2'><div class='text'>Cost:") +
              QString::number(f.cost) + QStringLiteral("</div></td></tr>"));
    if (mTags.has(WebExportOptions::ShowPieces))
        write(QStringLiteral("<tr valign='top'><td align='center' colspan='2'><div class='text'>") +
              piecesText(f.pieces) + QStringLiteral("</div></td></tr>"));
    if (mTags.has(WebExportOptions::ShowCosts))
        write(QStringLiteral("<tr valign='middle'><td align='center' colspan='2'><div class='text'>Total value:") +
              QString::number(qint64(f.cost) * f.pieces) + QStringLiteral("</div></td></tr>"));
    if (mTags.has(WebExportOptions::ShowRanking)) {
        write(QStringLiteral("<tr valign='middle'><td align='right'><div class='text-right'>Rank:</div></td>"
                             "<td align='left'>"));
        // A ranking is 0 to 5; a damaged value never writes more stars than that.
        const int stars = std::clamp(f.ranking, 0, 5);
        if (stars == 0)
            write(QStringLiteral("<div class='text-left'>unranked</div>"));
        for (int i = 0; i < stars; ++i) {
            // The army's logo serves as the star.
            if (mCurrentArmyImageName.isEmpty())
                write(QStringLiteral("*"));
            else
                write(QStringLiteral("<img src='img/") + mCurrentArmyImageName +
                      QStringLiteral("' alt='star' width='20' height='20'/>"));
        }
        write(QStringLiteral("</td></tr>"));
    }
    if (mTags.has(WebExportOptions::ShowForSale))
        write(QStringLiteral("<tr valign='top'><td align='center' colspan='2'><div class='fattext'>") +
              (f.forSale ? QStringLiteral("For Sale") : Nbsp) + QStringLiteral("</div></td></tr>"));
    if (mTags.has(WebExportOptions::ShowPrice)) {
        write(QStringLiteral("<tr valign='top'><td align='center' colspan='2'><div class='text'>"));
        writeText(f.price);
        write(QStringLiteral("</div></td></tr>"));
    }
    write(QStringLiteral("</table></td>"));
}

void WebPageWriter::WriteFigure(const WebFigure &figure) {
    if (mColumn == 1)
        write(QStringLiteral("<tr valign='middle'>"));
    if (figure.armyId != mPreviousArmy) {
        if (mColumn != 1) {
            for (; mColumn <= 3; ++mColumn)
                WebStuffs::WriteEmptyBox(mOut);
            write(QStringLiteral("</tr><tr valign='middle'>"));
        }
        WriteArmyHeader(figure);
        write(QStringLiteral("</tr><tr valign='middle'>"));
        mColumn = 1;
        mPreviousArmy = figure.armyId;
    }
    writeFigureBox(figure);
    if (mColumn == 3) {
        write(QStringLiteral("</tr>"));
        mColumn = 1;
    } else {
        ++mColumn;
    }
}

void WebPageWriter::FinishFigures() {
    // With the column back at 1 the last row is already closed.
    if (mColumn == 1)
        return;
    for (; mColumn <= 3; ++mColumn)
        WebStuffs::WriteEmptyBox(mOut);
    write(QStringLiteral("</tr>"));
    mColumn = 1;
}

void WebPageWriter::writeTradeBox(const TradeFigure &f) {
    const QString picture = writePicture(figurePictureStem(f.setNumber, f.setBase), f.figurePicture);
    write(QStringLiteral("<td align='center' colspan='2'>"
                         "<table width='200' cellpadding='0' cellspacing='0' border='0'>"));
    writePictureRow(picture);
    write(QStringLiteral("<tr valign='top'><td align='center' colspan='2'><div class='fattext'>"));
    writeText(f.name);
    write(QStringLiteral("</div></td></tr>"));
    write(QStringLiteral("<tr valign='top'><td align='center' colspan='2'><div class='text'>"));
    writeText(f.setName);
    write(Nbsp + QString::number(f.setBase) + QLatin1Char('/') + QString::number(f.setCount) +
          QStringLiteral("</div></td></tr>"));
    if (mTags.has(WebExportOptions::ShowAvailability))
        write(QStringLiteral("<tr valign='top'><td align='center' colspan='2'><div class='text'>") +
              availabilityText(f.availability) + QStringLiteral("</div></td></tr>"));
    if (mTags.has(WebExportOptions::ShowCosts))
        write(QStringLiteral("<tr valign='middle'><td align='center' colspan='2'><div class='text'>Cost:") +
              QString::number(f.cost) + QStringLiteral("</div></td></tr>"));
    write(QStringLiteral("<tr valign='top'><td align='center' colspan='2'><div class='text'>") + piecesText(f.amount) +
          QStringLiteral("</div></td></tr>"));
    write(QStringLiteral("</table></td>"));
}

void WebPageWriter::WriteTradeSection(bool offers, const QList<TradeFigure> &figures) {
    if (figures.isEmpty())
        return;
    spacer(10);
    write(QStringLiteral("<tr valign='middle'><td align='center' colspan='6'><div class='armytag'>") +
          (offers ? QStringLiteral("I have the following figures for trading")
                  : QStringLiteral("I am looking for the following figures")) +
          QStringLiteral("</div></td></tr>"));
    spacer(10);
    write(QStringLiteral("<tr valign='middle'>"));
    int column = 0;
    for (const TradeFigure &f : figures) {
        if (column == 3) {
            write(QStringLiteral("</tr><tr valign='middle'>"));
            column = 0;
        }
        writeTradeBox(f);
        ++column;
    }
    for (; column < 3; ++column)
        WebStuffs::WriteEmptyBox(mOut);
    write(QStringLiteral("</tr>"));
    spacer(10);
}

void WebPageWriter::WriteFooter(const QString &version) {
    spacer(20);
    write(QStringLiteral("<tr><td colspan='6'><div class='fattext'>Created with Zorv Manager version "));
    writeText(version);
    write(QStringLiteral("</div></td></tr>"));
}

void WebPageWriter::WriteWebEnder() {
    WebStuffs::WriteWebEnder(mOut);
}

} // namespace zorv::webexport
