#pragma once

#include "common/OutObject.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The rows the web page is made of, read from the player database (and, for
// the trading list, the catalog) by WebExportData and written by WebPageWriter.
namespace zorv::webexport {

// One owned unit with pieces, texts decoded. Its picture is written while the
// collection is read; the unit keeps the PictureFolder handle of that file.
// The army's logo and mask strings come with the first unit of each army (the
// one that writes the army's header).
struct WebFigure {
    QString name, setName, armyLong, price;
    int setBase = 0, setIndex = 0, setNumber = 0, availability = 0, cost = 0, pieces = 0, ranking = 0;
    bool isAxis = false, isNeutral = false, forSale = false;
    qint64 armyId = 0;
    int picture = -1;
    QString armyPicture, armyMask;
};

// One entry of the trading list with its catalog figure.
struct TradeFigure {
    QString name, setName;
    QByteArray figurePicture; // picture string as stored
    int setBase = 0, setCount = 0, setNumber = 0, availability = 0, cost = 0, amount = 0;
};

// One UnitsTable row of the army value summary, in the summary's order.
struct ArmyValueRow {
    qint64 armyId = 0;
    QString armyLong;
    bool isAxis = false, isNeutral = false;
    qint64 cost = 0, pieces = 0;
};

// Consecutive rows of the same army (by army id) become one entry: its side
// and name from the first row, its value the sum of cost x pieces.
QList<OutObject> ArmyValues(const QList<ArmyValueRow> &rows);

// The pieces of one unit type in one army (short army name).
struct UnitCountCell {
    qint64 typeId = 0;
    QString typeName, army;
    qint64 count = 0;
};

// Columns (army short names, ordered) and cells (by type, then army).
struct UnitCountTable {
    QStringList armies;
    QList<UnitCountCell> cells;
};

} // namespace zorv::webexport
