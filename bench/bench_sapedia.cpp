// SA-pedia's unit list against its floor, both measured alternately in one run:
// the list of the figures that have an ability used by 2,000 of 10,000 catalog
// figures (the reference's query with its exact id match, and the rows put into
// the window's model) against the same SELECT stepped to the end with the
// same figures' names decoded.
#include "BenchHarness.h"

#include "SampleCatalog.h"
#include "catalog/SAPedia.h"
#include "catalog/UnitUsesModel.h"
#include "store/Database.h"
#include "store/KelvoPictureStuff.h"
#include "store/Statement.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

using namespace zorv;

namespace {

constexpr int Sets = 50, PerSet = 200; // 10,000 figures
constexpr qint64 Ability = 7;          // every fifth figure; 17, 27 and 37 hold its digit too

QString problem(store::Database &db, const char *sql) {
    return db.execute(QString::fromLatin1(sql)) == 0 ? QString() : db.lastError().message;
}

// Copies the sample's one set of 200 figures (with their pictures) into 50
// sets, and gives every figure two abilities, every fifth one the
// benchmark's ability among them.
QString makeCatalog(store::Database &db) {
    for (const char *sql : {
             "BEGIN",
             "WITH RECURSIVE n(k) AS (SELECT 2 UNION ALL SELECT k + 1 FROM n WHERE k < 50) INSERT INTO SetTable "
             "(rowid, SetName, SetCount, SetNumber) SELECT k, 'U2V0' || k, 200, k FROM n",
             "WITH RECURSIVE n(k) AS (SELECT 2 UNION ALL SELECT k + 1 FROM n WHERE k < 50) INSERT INTO FigureTable "
             "(rowid, FigureName, FigureCost, Availability, ArmyID, HistoryYear, SetID, TypeID, ItemTypeIndex, Speed, "
             "DefFront, DefRear, AI1, AI2, AI3, AT1, AT2, AT3, SAList, FigurePicture) SELECT (k - 1) * 200 + "
             "f.ItemTypeIndex, f.FigureName, f.FigureCost, f.Availability, f.ArmyID, f.HistoryYear, k, f.TypeID, "
             "f.ItemTypeIndex, f.Speed, f.DefFront, f.DefRear, f.AI1, f.AI2, f.AI3, f.AT1, f.AT2, f.AT3, f.SAList, "
             "f.FigurePicture FROM n, FigureTable f WHERE f.SetID = 1",
             // The first id runs over 8 to 46 (17, 27 and 37 among them), the second over 1 to 6.
             "UPDATE FigureTable SET SAList = CASE WHEN rowid % 5 = 0 THEN ((rowid * 11) % 39 + 8) || ', 7' ELSE "
             "((rowid * 11) % 39 + 8) || ', ' || ((rowid * 7) % 6 + 1) END",
             "COMMIT",
         }) {
        if (QString e = problem(db, sql); !e.isEmpty())
            return e;
    }
    return {};
}

// The same SELECT as the reference, stepped to the end; the names of the
// figures it lists are decoded.
int floor(store::Database &db, const std::vector<bool> &listed) {
    store::Statement st = db.prepare(QStringLiteral(
        "SELECT t1.FigureName, t1.FigureCost, t1.SAList, t1.ArmyID, t3.SetCount, t1.ItemTypeIndex, t3.SetNumber, "
        "t1.rowid FROM FigureTable t1, ArmyTable t2, SetTable t3 WHERE t1.SAList LIKE ?1 AND t2.rowid=t1.ArmyID AND "
        "t3.rowid=t1.SetID ORDER BY t3.SetNumber, t1.ItemTypeIndex"));
    st.bind(1, QStringLiteral("%%1%").arg(Ability));
    int names = 0;
    while (st.next()) {
        if (!listed[size_t(st.integer(7))])
            continue;
        bench::keep(KelvoPictureStuff::B64ToString(st.text(0)));
        ++names;
    }
    return names;
}

} // namespace

int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv); // the sample generator draws pictures
    QTemporaryDir dir;
    std::printf("making a catalog of %d figures ...\n", Sets * PerSet);
    std::fflush(stdout);
    const QString file = dir.filePath(QStringLiteral("Figures.mdb"));
    sample::CatalogOptions options;
    options.setSizes = {PerSet};
    if (QString e = sample::writeSampleCatalog(file, options); !e.isEmpty())
        return std::fprintf(stderr, "%s\n", qPrintable(e)), 1;
    store::Database db;
    if (!db.open(file))
        return std::fprintf(stderr, "cannot open the catalog\n"), 1;
    if (QString e = makeCatalog(db); !e.isEmpty())
        return std::fprintf(stderr, "%s\n", qPrintable(e)), 1;

    catalog::UnitUsesModel model;
    model.setRows(catalog::SAPedia::unitUses(db, Ability));
    std::vector<bool> listed(Sets * PerSet + 1);
    for (const catalog::UnitUseRow &r : model.rows())
        listed[size_t(r.figureId)] = true;
    store::Statement like = db.prepare(QStringLiteral("SELECT count(*) FROM FigureTable WHERE SAList LIKE '%7%'"));
    like.next();
    std::printf("figures listed: %d (floor %d); passing the LIKE prefilter: %lld\n", model.rowCount(),
                floor(db, listed), like.integer(0));
    if (model.rowCount() != Sets * PerSet / 5)
        return std::fprintf(stderr, "the unit list has %d figures, not 2,000\n", model.rowCount()), 1;
    const bench::Result r = bench::compare(
        "SA-pedia unit list, 2,000 of 10,000", 41, [&] { model.setRows(catalog::SAPedia::unitUses(db, Ability)); },
        [&] { floor(db, listed); });
    std::printf("goal (ratio at most 1.5): %s\n", r.ratio() <= 1.5 ? "met" : "MISSED");
    return 0;
}
