#include "WebExportData.h"

#include "common/BackgroundJob.h"
#include "store/Database.h"
#include "store/KelvoPictureStuff.h"

#include <limits>
#include <utility>

namespace zorv::webexport::WebExportData {

namespace K = KelvoPictureStuff;
using store::Statement;

namespace {

QString forSaleCondition(bool onlyForSale) {
    return onlyForSale ? QStringLiteral(" AND IsForSale=1") : QString();
}

// Keeps the first failure of a finished statement.
void keepError(const Statement &st, store::DbError &error) {
    if (error.ok() && !st.error().ok())
        error = st.error();
}

// The summaries and the page order need only small columns, but in UnitsTable
// they lie after the picture columns: every row read for them walks the row's
// overflow pages. They are read once into a temporary table of this
// connection, which the later queries read instead. A temporary table takes
// the source columns' affinities, so the values, their types and thus every
// ORDER BY and GROUP BY stay what they were.
const QString UnitColumns = QStringLiteral("Cost, IsAxis, ArmyNameLong, ArmySortField, Pieces, IsNeutral, ArmyID, "
                                           "SetID, SetNumber, SetBase, IsForSale, TypeID, UnitType");
constexpr int UnitColumnCount = 14; // with the rowid first

QString unitColumnsTable(const QString &ifNotExists, const QString &where) {
    return QStringLiteral("CREATE TEMP TABLE %1ExportUnitColumns AS SELECT rowid AS UnitRow, %2 FROM main.UnitsTable%3")
        .arg(ifNotExists, UnitColumns, where);
}

// The temporary table of every row, for the summaries read on their own.
bool ensureUnitColumns(store::Database &player, store::DbError &error) {
    if (!error.ok())
        return false;
    player.execute(QStringLiteral("PRAGMA temp_store=MEMORY"));
    if (player.execute(unitColumnsTable(QStringLiteral("IF NOT EXISTS "), QStringLiteral(" ORDER BY rowid"))) != 0) {
        error = player.lastError();
        return false;
    }
    return true;
}

QString pageCondition(bool onlyForSale) {
    return QStringLiteral("Pieces>0") + forSaleCondition(onlyForSale);
}

// The columns of one scanned row after the temporary table's.
enum ScanColumn {
    OnPage = UnitColumnCount,
    Name,
    FigurePicture,
    SetName,
    SetIndex,
    Availability,
    UnitPrice,
    Ranking,
};

} // namespace

CollectionReader::CollectionReader(store::Database &player, bool onlyForSale) : mDb(player), mOnlyForSale(onlyForSale) {
    player.execute(QStringLiteral("PRAGMA temp_store=MEMORY"));
    if (player.execute(QStringLiteral("DROP TABLE IF EXISTS temp.ExportUnitColumns")) != 0 ||
        player.execute(unitColumnsTable({}, QStringLiteral(" WHERE 0"))) != 0) {
        mError = player.lastError();
        return;
    }
    // The texts and the picture only for the page's units; the rows come in
    // batches of one read transaction each: a lock per row would cost more
    // than the row, and a lock over the whole export would keep other windows
    // from writing for its length.
    const QString onPage = pageCondition(onlyForSale);
    const auto ifOnPage = [&](const char *column) {
        return QStringLiteral(", CASE WHEN %1 THEN %2 END").arg(onPage, QLatin1String(column));
    };
    mRows = player.prepare(QStringLiteral("SELECT rowid, %1, %2").arg(UnitColumns, onPage) + ifOnPage("Name") +
                           ifOnPage("FigurePicture") + ifOnPage("SetName") + ifOnPage("SetIndex") +
                           ifOnPage("Availability") + ifOnPage("UnitPrice") + ifOnPage("Ranking") +
                           QStringLiteral(" FROM main.UnitsTable WHERE rowid>=?1 ORDER BY rowid LIMIT 64"));
    mCopy = player.prepare(QStringLiteral("INSERT INTO temp.ExportUnitColumns VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, "
                                          "?9, ?10, ?11, ?12, ?13, ?14)"));
    mLogo = player.prepare(QStringLiteral("SELECT ArmyPicture, ArmyPicMask FROM UnitsTable WHERE rowid=?1"));
    keepError(mRows, mError);
    keepError(mCopy, mError);
    keepError(mLogo, mError);
}

CollectionReader::~CollectionReader() {
    endBatch();
}

void CollectionReader::endBatch() {
    if (std::exchange(mInBatch, false))
        mDb.execute(QStringLiteral("COMMIT"));
}

bool CollectionReader::scan(const PictureSink &sink, JobControl &job) {
    if (!mError.ok())
        return false;
    qint64 total = 0;
    {
        Statement count = mDb.prepare(QStringLiteral("SELECT count(*) FROM main.UnitsTable"));
        if (count.next())
            total = count.integer(0);
        keepError(count, mError);
    }
    job.progress(0, total);
    qint64 before = -1;
    while (mError.ok() && !mAtEnd && mRowsRead != before) {
        before = mRowsRead;
        if (!readBatch(sink, job, total))
            return false;
    }
    if (!mError.ok())
        return false;
    Statement order = mDb.prepare(
        QStringLiteral("SELECT UnitRow FROM temp.ExportUnitColumns WHERE ") + pageCondition(mOnlyForSale) +
        // Army id after the short name keeps two armies of one short name apart;
        // the number in the set and the rowid make the order complete.
        QStringLiteral(" ORDER BY IsNeutral DESC, IsAxis DESC, ArmySortField, ArmyID, SetID, SetNumber, SetBase, "
                       "UnitRow"));
    while (order.next())
        mOrder.append(order.integer(0));
    keepError(order, mError);
    return mError.ok();
}

bool CollectionReader::readBatch(const PictureSink &sink, JobControl &job, qint64 total) {
    mInBatch = mDb.execute(QStringLiteral("BEGIN")) == 0;
    mRows.reset();
    mRows.bind(1, mFromRow);
    bool goOn = true;
    while (goOn && mRows.next()) {
        mCopy.reset();
        for (int c = 0; c < UnitColumnCount; ++c)
            mCopy.bindColumnOf(c + 1, mRows, c);
        if (mCopy.exec() != 0) {
            keepError(mCopy, mError);
            break;
        }
        const Statement &st = mRows;
        const qint64 row = st.integer(0);
        // Any rowid may be stored, the smallest and the largest too.
        if (row == std::numeric_limits<qint64>::max())
            mAtEnd = true;
        else
            mFromRow = row + 1;
        ++mRowsRead;
        if (st.boolean(OnPage)) {
            WebFigure f;
            f.cost = st.toInt(1);
            f.isAxis = st.boolean(2);
            f.armyLong = K::B64ToString(st.text(3));
            f.pieces = st.toInt(5);
            f.isNeutral = st.boolean(6);
            f.armyId = st.integer(7);
            f.setNumber = st.toInt(9);
            f.setBase = st.toInt(10);
            f.forSale = st.boolean(11);
            f.name = K::B64ToString(st.text(Name));
            f.setName = K::B64ToString(st.text(SetName));
            f.setIndex = st.toInt(SetIndex);
            f.availability = st.toInt(Availability);
            f.price = K::B64ToString(st.text(UnitPrice));
            f.ranking = st.toInt(Ranking);
            // Base64 text: its bytes are the text.
            goOn = sink(f, st.blobView(FigurePicture));
            mUnits.insert(row, std::move(f));
        }
        job.progress(mRowsRead, total);
        if (job.cancelled())
            goOn = false;
    }
    keepError(mRows, mError);
    mRows.reset(); // the read ends with the batch, also when stopped part-way
    endBatch();
    return goOn && mError.ok();
}

bool CollectionReader::next(WebFigure &f) {
    for (;;) {
        if (!mError.ok() || mNext >= mOrder.size())
            return false;
        const qint64 row = mOrder[mNext++];
        auto unit = mUnits.find(row);
        if (unit == mUnits.end())
            continue;
        f = std::move(*unit);
        mUnits.erase(unit);
        if (f.armyId != mArmy) {
            // The logo only for the first unit of an army: it is drawn once.
            mArmy = f.armyId;
            mLogo.reset();
            mLogo.bind(1, row);
            if (mLogo.next()) {
                f.armyPicture = mLogo.text(0);
                f.armyMask = mLogo.text(1);
            }
            keepError(mLogo, mError);
        }
        return true;
    }
}

QList<ArmyValueRow> ReadArmyValueRows(store::Database &player, store::DbError &error) {
    QList<ArmyValueRow> rows;
    if (!ensureUnitColumns(player, error))
        return rows;
    Statement st = player.prepare(
        QStringLiteral("SELECT Cost, IsAxis, ArmyNameLong, ArmySortField, Pieces, IsNeutral, ArmyID FROM "
                       "temp.ExportUnitColumns ORDER BY IsNeutral DESC, IsAxis DESC, ArmySortField, ArmyID"));
    while (st.next()) {
        ArmyValueRow r;
        r.cost = st.integer(0);
        r.isAxis = st.boolean(1);
        r.armyLong = K::B64ToString(st.text(2));
        r.pieces = st.integer(4);
        r.isNeutral = st.boolean(5);
        r.armyId = st.integer(6);
        rows.append(r);
    }
    keepError(st, error);
    return rows;
}

UnitCountTable ReadUnitCounts(store::Database &player, store::DbError &error) {
    UnitCountTable table;
    if (!ensureUnitColumns(player, error))
        return table;
    Statement columns = player.prepare(
        QStringLiteral("SELECT DISTINCT ArmySortField FROM temp.ExportUnitColumns ORDER BY ArmySortField"));
    while (columns.next())
        table.armies.append(columns.text(0));
    keepError(columns, error);
    if (table.armies.isEmpty())
        return table;
    // The type id after the type's name keeps two types of one name apart.
    Statement cells =
        player.prepare(QStringLiteral("SELECT SUM(Pieces), ArmySortField, TypeID, UnitType FROM temp.ExportUnitColumns "
                                      "GROUP BY ArmySortField, TypeID ORDER BY UnitType, TypeID, ArmySortField"));
    while (cells.next()) {
        UnitCountCell c;
        c.count = cells.integer(0);
        c.army = cells.text(1);
        c.typeId = cells.integer(2);
        c.typeName = K::B64ToString(cells.text(3));
        table.cells.append(c);
    }
    keepError(cells, error);
    return table;
}

QList<QPair<qint64, int>> ReadTradingEntries(store::Database &player, bool selling, store::DbError &error) {
    QList<QPair<qint64, int>> entries;
    Statement st = player.prepare(QStringLiteral("SELECT FigureID, Amount FROM TradingTable WHERE Selling=%1 "
                                                 "ORDER BY rowid")
                                      .arg(selling ? 1 : 0));
    while (st.next())
        entries.append({st.integer(0), st.toInt(1)});
    keepError(st, error);
    return entries;
}

std::optional<TradeFigure> ReadTradeFigure(store::Database &catalog, qint64 figureId, int amount,
                                           store::DbError &error) {
    Statement st = catalog.prepare(
        QStringLiteral("SELECT t1.FigureName, t1.FigurePicture, t1.ItemTypeIndex, t1.Availability, t1.FigureCost, "
                       "t3.SetCount, t3.SetName, t3.SetNumber FROM FigureTable t1 "
                       "LEFT JOIN SetTable t3 ON t3.rowid=t1.SetID WHERE t1.rowid=?1"));
    st.bind(1, figureId);
    if (!st.next()) {
        keepError(st, error);
        return std::nullopt;
    }
    TradeFigure f;
    f.name = K::B64ToString(st.text(0));
    f.figurePicture = st.blob(1);
    f.setBase = st.toInt(2);
    f.availability = st.toInt(3);
    f.cost = st.toInt(4);
    f.setCount = st.toInt(5);
    f.setName = K::B64ToString(st.text(6));
    f.setNumber = st.toInt(7);
    f.amount = amount;
    return f;
}

} // namespace zorv::webexport::WebExportData
