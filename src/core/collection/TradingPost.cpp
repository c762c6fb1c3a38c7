/*
 * Maintains the TradingTable entries and turns them into text to be posted. The editing functions
 * prepare and bind one statement and hand it to run, which gives it a transaction of its own and
 * reduces the outcome to true or false. ReadForTradingList supplies the catalog figures to choose
 * from, and ClipListText builds its two sections through appendSection, which looks up names in
 * the catalog.
 */
#include "TradingPost.h"

#include "common/FigureListModel.h"
#include "store/Database.h"
#include "store/KelvoPictureStuff.h"
#include "store/Statement.h"
#include "store/Transaction.h"

#include <sqlite3.h>

namespace zorv::collection::TradingPost {

using store::Statement;

QList<FigureRow> ReadForTradingList(store::Database &catalog) {
    QList<FigureRow> rows;
    // The join leaves out figures whose SetID has no row in SetTable. Columns are read by position
    // below, and SetCount, the last one, is number 9.
    Statement st = catalog.prepare(QStringLiteral(
        "SELECT t1.FigureName, t1.rowid, t1.ArmyID, t1.SetID, t1.TypeID, t1.ItemTypeIndex, t1.FigureCost, "
        "t1.HistoryYear , t1.Availability, t2.SetCount FROM FigureTable t1, SetTable t2 WHERE t2.rowid=t1.SetID "
        "ORDER BY  SetID ASC, ItemTypeIndex ASC"));
    while (st.next()) {
        namespace Tag = tags::FigureList;
        FigureRow r;
        r.text = KelvoPictureStuff::B64ToString(st.text(0));
        // Makes room up to Availability, which must remain the highest tag written here; a new tag
        // beyond it needs a larger size.
        r.tags.resize(Tag::Availability + 1);
        r.tags[Tag::FigureId] = st.integer(1);
        r.tags[Tag::Finished] = -1;
        r.tags[Tag::ArmyId] = st.integer(2);
        r.tags[Tag::SetId] = st.integer(3);
        r.tags[Tag::TypeId] = st.integer(4);
        r.tags[Tag::Number] = st.toInt(5);
        r.tags[Tag::SetCount] = st.toInt(9);
        r.tags[Tag::Cost] = st.toInt(6);
        r.tags[Tag::Year] = st.toInt(7);
        r.tags[Tag::Availability] = st.toInt(8);
        rows.append(std::move(r));
    }
    return rows;
}

namespace {
// One statement in its own transaction.
bool run(store::Database &player, Statement st) {
    store::Transaction tx(player);
    // The chain stops at the first failure, so commit is reached just when the transaction began
    // and the statement succeeded.
    return tx.isActive() && st.exec() == 0 && tx.commit() == 0;
}
} // namespace

bool AddEntry(store::Database &player, qint64 figureId, bool selling) {
    Statement st =
        player.prepare(QStringLiteral("INSERT INTO TradingTable (FigureID, Selling, Amount) VALUES (?1, ?2, 1)"));
    st.bind(1, figureId).bind(2, selling);
    return run(player, std::move(st));
}

// Looks at the database's last error, so call it right after the failed AddEntry, before another
// statement on the same database.
bool AlreadyListed(const store::Database &player) {
    return player.lastError().code == SQLITE_CONSTRAINT;
}

// An update that matches no row is not an error, so true means the statement ran, not that the
// figure was listed. SetAmount and RemoveEntry behave alike.
bool SetSelling(store::Database &player, qint64 figureId, bool selling) {
    Statement st = player.prepare(QStringLiteral("UPDATE TradingTable Set Selling=?1 WHERE FigureID=?2"));
    st.bind(1, selling).bind(2, figureId);
    return run(player, std::move(st));
}

bool SetAmount(store::Database &player, qint64 figureId, int amount) {
    Statement st = player.prepare(QStringLiteral("UPDATE TradingTable Set Amount=?1 WHERE FigureID=?2"));
    st.bind(1, amount).bind(2, figureId);
    return run(player, std::move(st));
}

bool RemoveEntry(store::Database &player, qint64 figureId) {
    Statement st = player.prepare(QStringLiteral("DELETE FROM TradingTable WHERE FigureID=?1"));
    st.bind(1, figureId);
    return run(player, std::move(st));
}

namespace {
void appendSection(QString &text, store::Database &player, store::Database &catalog, bool selling) {
    // There is no ORDER BY, so the order of lines within a section is not guaranteed.
    Statement entries = player.prepare(QStringLiteral("SELECT FigureID, Amount FROM TradingTable WHERE Selling=?1"));
    entries.bind(1, selling);
    while (entries.next()) {
        Statement fig = catalog.prepare(
            QStringLiteral("SELECT t1.FigureName, t2.ArmyShortName FROM FigureTable t1, ArmyTable t2 WHERE t1.rowid=?1 "
                           "AND t2.rowid=t1.ArmyID"));
        fig.bind(1, entries.integer(0));
        if (!fig.next())
            continue;
        // Both texts are taken before the next call below, which leaves the row they come from.
        const QString name = KelvoPictureStuff::B64ToString(fig.text(0));
        const QString army = KelvoPictureStuff::B64ToString(fig.text(1));
        if (fig.next())
            continue; // exactly one row or nothing
        const qint64 amount = entries.integer(1);
        // Army "GB", name "Rifleman" and amount 3 give "GB Rifleman 3 pieces"; only 1 takes the
        // singular, so 0 reads "0 pieces".
        text += army + QLatin1Char(' ') + name + QLatin1Char(' ') + QString::number(amount) +
                (amount == 1 ? QStringLiteral(" piece") : QStringLiteral(" pieces")) + QLatin1Char('\n');
    }
}
} // namespace

// Both headings are written even when their section has no entries. The line breaks inside the
// literals make the empty lines, because entry lines already end with their own break.
QString ClipListText(store::Database &player, store::Database &catalog) {
    QString text = QStringLiteral("\nI have the following figures for trading:\n");
    appendSection(text, player, catalog, true);
    text += QStringLiteral("\n\nI am looking for the following figures:\n");
    appendSection(text, player, catalog, false);
    return text;
}

} // namespace zorv::collection::TradingPost
