// The set import, the way "Do Import" stores a set file that was read: into a
// catalog that already holds an army, a type, an ability and a set. Its
// promise: a set that cannot be imported is refused with a reason and nothing
// written; an import that fails writes nothing and says why; an import that
// succeeds reports exactly the rows it added.
#include "catalog/SetImport.h"
#include "FuzzSupport.h"
#include "catalog/SetFile.h"
#include "common/BackgroundJob.h"
#include "store/Database.h"

using namespace zorv;
using namespace zorv::catalog;

namespace {

qint64 rows(store::Database &db, const char *table) {
    return fuzz::scalar(db, QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz::ensureQt();
    const SetFileRead read = SetFile::read(fuzz::bytesOf(data, size));
    if (!read.ok())
        return 0;
    store::Database catalog = fuzz::memoryCatalog();
    fuzz::mustExecute(catalog,
                      QStringLiteral("INSERT INTO ArmyTable (rowid, ArmyName, ArmyShortName, IsAxis) VALUES "
                                     "(1, 'QXJteQ==', 'QQ==', 1);"
                                     "INSERT INTO TypeTable (rowid, TypeName) VALUES (1, 'VHlwZQ==');"
                                     "INSERT INTO SATable (rowid, Header, Text, SortText) VALUES (1, 'QmxpdHo=', "
                                     "'RmFzdA==', 'Blitz');"
                                     "INSERT INTO SetTable (rowid, SetName, SetCount, SetNumber) VALUES "
                                     "(1, 'Q29yZQ==', 4, 1);"
                                     "INSERT INTO FigureTable (rowid, FigureName, SetID, ItemTypeIndex, ArmyID, "
                                     "TypeID) VALUES (1, 'QQ==', 1, 1, 1, 1)"));
    const QStringList before = fuzz::contentOf(catalog);
    const SetImport::Check check = SetImport::check(catalog, *read.contents);
    if (!check.importable) {
        FUZZ_CHECK(!check.problem.isEmpty(), "a set that cannot be imported says why");
        FUZZ_CHECK(fuzz::contentOf(catalog) == before, "checking a set writes nothing");
        return 0;
    }
    const qint64 figures = rows(catalog, "FigureTable"), armies = rows(catalog, "ArmyTable"),
                 types = rows(catalog, "TypeTable"), abilities = rows(catalog, "SATable");
    DirectJobControl control;
    const SetImport::Report report = SetImport::importSet(catalog, *read.contents, control);
    if (!report.ok) {
        FUZZ_CHECK(!report.error.isEmpty(), "a failed import says why");
        FUZZ_CHECK(fuzz::contentOf(catalog) == before, "a failed import writes nothing");
        return 0;
    }
    FUZZ_CHECK(rows(catalog, "SetTable") == 2, "the set is added");
    FUZZ_CHECK(rows(catalog, "FigureTable") - figures == report.figures, "the figures reported are those added");
    FUZZ_CHECK(rows(catalog, "ArmyTable") - armies == report.armies, "the armies reported are those added");
    FUZZ_CHECK(rows(catalog, "TypeTable") - types == report.types, "the types reported are those added");
    FUZZ_CHECK(rows(catalog, "SATable") == abilities, "a set file's abilities are never read");
    FUZZ_CHECK(fuzz::scalar(catalog, QStringLiteral("SELECT count(*) FROM FigureTable WHERE rowid = 1 AND SetID = 1 "
                                                    "AND FigureName = 'QQ=='")) == 1,
               "the figure already there is left as it was");
    return 0;
}
