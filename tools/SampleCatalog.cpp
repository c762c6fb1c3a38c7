/*
 * Creates a catalog database and fills it in one transaction from the constant tables below, with
 * artwork painted on the way. Armies, types and abilities go in first, then sets with their
 * figures, then maps, questions and answers, and formations. Later rows refer to earlier ones by
 * computed ids, position plus one, instead of looking them up, so the insertion order and the
 * order of the arrays are part of the data. Figure values come from a running serial number by
 * remainders, which gives the same figures for the same options. The first failure ends the run
 * and its message is returned.
 */
#include "SampleCatalog.h"

#include "SampleArtwork.h"
#include "store/CatalogIds.h"
#include "store/CatalogSchema.h"
#include "store/Database.h"
#include "store/KelvoPictureStuff.h"
#include "store/SchemaCreation.h"
#include "store/Statement.h"
#include "store/Transaction.h"

#include <QStringList>

using namespace zorv;
using namespace zorv::store;
namespace K = zorv::KelvoPictureStuff;

namespace sample {

namespace {

// axis and neutral are separate flags: the allied armies have both false, and the neutral one has
// axis false as well.
struct ArmySeed {
    const char *name;
    const char *shortName;
    bool axis;
    bool neutral;
    Emblem emblem;
    QColor main, accent;
};

// Six invented armies over the three sides.
const ArmySeed kArmies[] = {
    {"Grand Duchy of Ostmark", "Ostmark", true, false, Emblem::Cross, {60, 60, 60}, {230, 230, 230}},
    {"Kaltland Iron Corps", "Kaltland", true, false, Emblem::Diamond, {120, 110, 60}, {20, 20, 20}},
    {"Western Union Brigades", "Western Union", false, false, Emblem::Star, {40, 80, 160}, {240, 240, 240}},
    {"Northern Commonwealth", "Commonwealth", false, false, Emblem::Circle, {170, 40, 40}, {30, 30, 120}},
    {"Steppe People's Army", "Steppe", false, false, Emblem::Triangle, {190, 30, 30}, {250, 210, 60}},
    {"Free Alpine Cantons", "Alpine", false, true, Emblem::Bars, {200, 30, 40}, {255, 255, 255}},
};

// A type's id is taken to be its index plus one. isVehicleType and the type lists of the questions
// below depend on this order, so new types belong at the end.
const char *kTypes[] = {"Infantry",      "Tank",     "Artillery", "Armored Car",
                        "Anti-Tank Gun", "Aircraft", "Officer",   "Mortar"};

// The order counts here too: figures and questions name an ability by its position, starting at 1.
// Inserting a name in the middle would shift the numbers, so that "/9/" would no longer mean Deep
// Fording.
const char *kAbilities[] = {"Ambush",           "Assault",        "Blitz",         "Camouflage",
                            "Cavalry Charge",   "Command 1",      "Command 2",     "Commando",
                            "Deep Fording",     "Defensive Fire", "Dig In",        "Elite Crew",
                            "Engineer",         "Entrenched",     "Fast Reload",   "Flamethrower",
                            "Forward Observer", "Greenhorn",      "Grenades",      "Heavy Armor",
                            "Hit and Run",      "Indirect Fire",  "Infiltrate",    "Light Armor",
                            "Long Barrel",      "Medic",          "Mine Clearing", "Motorized",
                            "Night Raider",     "Open Topped",    "Pinned Down",   "Recon",
                            "Rugged",           "Scout",          "Smoke",         "Sniper",
                            "Steady Nerves",    "Tank Hunter",    "Unreliable",    "Veteran"};

const char *kFigureStems[] = {"Rifle Squad", "Assault Team", "Heavy Tank",      "Light Tank",
                              "Field Gun",   "Scout Car",    "Tank Destroyer",  "Mortar Crew",
                              "Grenadiers",  "Sharpshooter", "Staff Officer",   "Half-Track",
                              "Assault Gun", "Pioneers",     "Machine Gunners", "Ground Attack Plane"};
const char *kFigureMarks[] = {"Kestrel", "Boreas", "Halberd", "Marten", "Vantor", "Ilex",  "Corvin", "Tessa",
                              "Pike",    "Lyra",   "Ordo",    "Quill",  "Sable",  "Tamar", "Umber",  "Wren"};

// Takes an index into kTypes, not a type id: 1 is Tank, 3 Armored Car and 5 Aircraft.
bool isVehicleType(int typeIndex) {
    return typeIndex == 1 || typeIndex == 3 || typeIndex == 5;
}

// Runs a prepared insert and, on success, resets it so that the caller can bind the next row. On
// failure it keeps the message in error and leaves the statement as it is, since the callers
// return at once.
struct Writer {
    Database &db;
    QString error;

    bool exec(Statement &st) {
        if (st.exec() != 0) {
            error = st.error().message;
            return false;
        }
        st.reset();
        return true;
    }
};

} // namespace

QString writeSampleCatalog(const QString &file, const CatalogOptions &options) {
    DbError err;
    if (!CatalogSchema::CreateTheDatabase(file, &err))
        return err.message;
    Database db;
    if (!db.open(file))
        return db.lastError().message;
    // All rows below belong to this transaction, and an early return leaves it uncommitted. The
    // file itself already exists by then, so a failed run can leave a catalog without the sample
    // rows.
    Transaction tx(db);
    Writer w{db, {}};
    // These tables have to exist before the inserts into them are prepared further down, because
    // SQLite resolves table names when it prepares a statement.
    if (runStatements(db, CatalogSchema::formationTableStatements() << CatalogSchema::qaTableStatement()) != 0)
        return db.lastError().message;

    Statement army = db.prepare("INSERT INTO ArmyTable (rowid, ArmyName, ArmyShortName, IsAxis, ArmyPicture, "
                                "ArmyPicMask, IsNeutral, ArmySort) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    int armyCount = 0;
    for (const ArmySeed &a : kArmies) {
        const LogoPair logo = drawArmyLogo(a.emblem, a.main, a.accent);
        // The figures and formations below count on the ids coming out as 1 to 6 in array order.
        // ArmySort gets the plain short name, as encoded text would not sort alphabetically.
        army.bind(1, NextCatalogId(db, CatalogTable::Army, true))
            .bind(2, K::StringToB64(a.name))
            .bind(3, K::StringToB64(a.shortName))
            .bind(4, a.axis)
            .bind(5, K::PictureToString(logo.logo))
            .bind(6, K::PictureToString(logo.mask))
            .bind(7, a.neutral)
            .bind(8, QString::fromLatin1(a.shortName));
        if (!w.exec(army))
            return w.error;
        // Ends at 6 and then serves as the modulus that spreads figures over the armies and finds
        // them again for the formations.
        ++armyCount;
    }

    Statement type = db.prepare("INSERT INTO TypeTable (rowid, TypeName) VALUES (?1, ?2)");
    for (const char *t : kTypes) {
        type.bind(1, NextCatalogId(db, CatalogTable::Type, true)).bind(2, K::StringToB64(t));
        if (!w.exec(type))
            return w.error;
    }

    // No rowid is given, so the database numbers the abilities itself. The lists elsewhere rely on
    // that numbering starting at 1 and following the array.
    Statement sa = db.prepare("INSERT INTO SATable (Header, Text, SortText) VALUES (?1, ?2, ?3)");
    for (const char *name : kAbilities) {
        // QString::arg replaces both occurrences of %1 with the ability's name.
        const QString text = QStringLiteral("%1: when this unit activates it may use the %1 ability once per "
                                            "turn. Roll one die; on 4 or more the effect holds until the end "
                                            "of the turn.")
                                 .arg(QLatin1String(name));
        sa.bind(1, K::StringToB64(name)).bind(2, K::StringToB64(text)).bind(3, K::MakeSQLSortString(name));
        if (!w.exec(sa))
            return w.error;
    }
    const int abilityCount = int(std::size(kAbilities));

    Statement set = db.prepare("INSERT INTO SetTable (rowid, SetName, SetCount, SetNumber) VALUES (?1, ?2, ?3, ?4)");
    Statement fig = db.prepare(
        "INSERT INTO FigureTable (rowid, FigureName, FigureCost, Availability, ArmyID, HistoryYear, SetID, TypeID, "
        "ItemTypeIndex, Speed, DefFront, DefRear, AI1, AI2, AI3, AT1, AT2, AT3, SAList, FigurePicture) VALUES "
        "(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20)");
    static const char *setNames[] = {"Opening Moves",   "Winter Front", "Desert Winds",
                                     "Coastal Assault", "Iron Harvest", "Last Stand"};
    // Counts figures from 0 across all sets and is not restarted for a new set, so later sets
    // continue the pattern. With the default sizes it reaches 240.
    int figureSerial = 0;
    for (int s = 0; s < options.setSizes.size(); ++s) {
        const qint64 setId = NextCatalogId(db, CatalogTable::Set, true);
        // Sets beyond the six names are numbered by position, so the seventh becomes "Expansion
        // 7". A size of 0 writes the set without figures.
        const QString setName = s < 6 ? QLatin1String(setNames[s]) : QStringLiteral("Expansion %1").arg(s + 1);
        const int count = options.setSizes[s];
        set.bind(1, setId).bind(2, K::StringToB64(setName)).bind(3, count).bind(4, s + 1);
        if (!w.exec(set))
            return w.error;
        for (int i = 1; i <= count; ++i, ++figureSerial) {
            // Types repeat after 8 figures and armies after 6, so a pairing returns after 24.
            // Serial 10 gives type index 2, Artillery, and army index 4, Steppe.
            const int typeIndex = figureSerial % int(std::size(kTypes));
            const ArmySeed &a = kArmies[figureSerial % armyCount];
            // The mark changes after three figures and the stem with each one, so names repeat
            // only after 48 figures. Serial 4 is "Boreas Field Gun". Both moduli must match the
            // lengths of their arrays.
            const QString name = QStringLiteral("%1 %2").arg(QLatin1String(kFigureMarks[(figureSerial / 3) % 16]),
                                                             QLatin1String(kFigureStems[figureSerial % 16]));
            const bool vehicle = isVehicleType(typeIndex);
            QStringList abilities;
            // One to three abilities. The step of 13 cannot bring the same one up twice within
            // three draws from 40. Serial 5 gets 36, 9 and 22.
            for (int k = 0; k < 1 + figureSerial % 3; ++k)
                abilities << QString::number(1 + (figureSerial * 7 + k * 13) % abilityCount);
            // Text rather than a number, because some of the columns it fills hold "-" for figures
            // that are not vehicles. Serial 9 has a remainder of 4, so its AT values are 12, 11
            // and 9.
            auto v = [&](int base) { return QString::number(base + figureSerial % 5); };
            // The army and type ids are the indexes plus one, matching the rows written above.
            // Cost runs from 5 to 44: serial 15 costs 5 + 45 % 40 = 10. The picture is tinted with
            // the army's main colour and labelled with the plain name, not the encoded one.
            fig.bind(1, NextCatalogId(db, CatalogTable::Figure, true))
                .bind(2, K::StringToB64(name))
                .bind(3, 5 + (figureSerial * 3) % 40)
                .bind(4, figureSerial % 3)
                .bind(5, qint64(1 + figureSerial % armyCount))
                .bind(6, 1936 + figureSerial % 10)
                .bind(7, setId)
                .bind(8, qint64(1 + typeIndex))
                .bind(9, i)
                .bind(10, QString::number(vehicle ? 4 + figureSerial % 3 : 3))
                .bind(11, vehicle ? 5 + figureSerial % 4 : 3 + figureSerial % 2)
                .bind(12, vehicle ? 3 + figureSerial % 3 : 3 + figureSerial % 2)
                .bind(13, v(4))
                .bind(14, v(3))
                .bind(15, vehicle ? v(2) : QStringLiteral("-"))
                .bind(16, vehicle ? v(8) : v(3))
                .bind(17, vehicle ? v(7) : QStringLiteral("-"))
                .bind(18, vehicle ? v(5) : QStringLiteral("-"))
                .bind(19, abilities.join(", "))
                .bind(20, K::PictureToString(drawFigure(name, vehicle, a.main, figureSerial)));
            if (!w.exec(fig))
                return w.error;
        }
    }

    Statement map = db.prepare(
        "INSERT INTO MapsTable (rowid, MapName, MapThumbnail, MarkedCorner, MapSort) VALUES (?1, ?2, ?3, ?4, ?5)");
    static const char *mapNames[] = {"Crossroads",  "Farmstead",   "River Bend", "Village Square",
                                     "Dense Woods", "Open Fields", "Old Mill",   "Ridge Line",
                                     "Marshland",   "Orchard",     "Rail Yard",  "Hilltop Chapel"};
    // The bound must match the length of mapNames. m also selects the tile's features, so moving a
    // name gives it a different picture.
    for (int m = 0; m < 12; ++m) {
        map.bind(1, NextCatalogId(db, CatalogTable::Maps, true))
            .bind(2, K::StringToB64(mapNames[m]))
            .bind(3, K::PictureToString(drawMapTile(m)))
            .bind(4, m % 4)
            .bind(5, K::MakeSQLSortString(mapNames[m]));
        if (!w.exec(map))
            return w.error;
    }

    // The lists hold ids with a slash on both sides, so a search for "/2/" does not also hit
    // "/32/". The numbers are positions in kTypes and kAbilities: "/3/8/" is Artillery and Mortar,
    // "/22/35/" Indirect Fire and Smoke. An empty list names none.
    Statement qa = db.prepare("INSERT INTO QATable (HeaderText, QAText, TypeList, SAList) VALUES (?1, ?2, ?3, ?4)");
    const struct {
        const char *header, *text, *types, *abilities;
    } qas[] = {
        {"Ambush and Recon",
         "Q: Can a unit use Ambush after a Recon move?\nA: No. Ambush is declared before any "
         "movement of the turn.",
         "", "/1/32/"},
        {"Tanks crossing rivers", "Q: May a tank enter a river hex?\nA: Only with Deep Fording.", "/2/", "/9/"},
        {"Indirect fire and smoke",
         "Q: Does smoke block indirect fire?\nA: Smoke blocks line of sight, not "
         "indirect fire.",
         "/3/8/", "/22/35/"},
        {"Officers in vehicles", "Q: Can an officer ride in a half-track?\nA: Yes, it counts as a passenger.", "/7/",
         ""},
    };
    for (const auto &entry : qas) {
        qa.bind(1, K::StringToB64(entry.header))
            .bind(2, K::StringToB64(entry.text))
            .bind(3, QString::fromLatin1(entry.types))
            .bind(4, QString::fromLatin1(entry.abilities));
        if (!w.exec(qa))
            return w.error;
    }

    Statement formation = db.prepare("INSERT INTO FormationsTable (Nationality, Name, Cost, FlavorText, Side, year) "
                                     "VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    Statement line = db.prepare("INSERT INTO FormationLineTable (FormationID, FigureID, Amount) VALUES (?1, ?2, ?3)");
    // army is an index into kArmies, from 0. side is 0 for the axis army, 1 for the allied ones
    // and 2 for the neutral one, and has to agree with the flags there.
    const struct {
        int army;
        const char *name;
        int side, year;
    } formations[] = {{0, "Ostmark Armored Spearhead", 0, 1940},
                      {2, "Union Rifle Company", 1, 1943},
                      {3, "Commonwealth Recon Troop", 1, 1942},
                      {5, "Alpine Border Guard", 2, 1939}};
    for (const auto &f : formations) {
        // The remainder is taken before the multiplication, so the last digit of the year sets the
        // cost: 1943 gives 60 + 3 * 5 = 75.
        formation.bind(1, K::StringToB64(kArmies[f.army].shortName))
            .bind(2, K::StringToB64(f.name))
            .bind(3, 60 + f.year % 10 * 5)
            .bind(4, K::StringToB64(QStringLiteral("%1 fights as one: its units deploy together.").arg(f.name)))
            .bind(5, f.side)
            .bind(6, f.year);
        if (!w.exec(formation))
            return w.error;
        // Must be read before the lines are inserted, since each of those inserts changes the last
        // row id.
        const qint64 formationId = db.lastInsertRowId();
        // Three figures of the formation's army.
        for (int k = 0; k < 3; ++k) {
            // Figures of one army lie armyCount ids apart. Army index 2 gets figures 3, 9 and 15,
            // in amounts of 1, 2 and 1. The highest id used is 18, so the sets together need at
            // least 18 figures.
            line.bind(1, formationId).bind(2, qint64(1 + f.army + k * armyCount)).bind(3, 1 + k % 2);
            if (!w.exec(line))
                return w.error;
        }
    }
    if (tx.commit() != 0)
        return db.lastError().message;
    return {};
}

} // namespace sample
