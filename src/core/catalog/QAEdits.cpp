/*
 * Checks Q&A entries and writes them to QATable. Each write is a single statement, so it is handed
 * to WriteSteps::writeAlone together with a function that binds its values. Both saves run the
 * checks first and share one binder, while a removal needs only the rowid.
 */
#include "QAEdits.h"

#include "CatalogText.h"
#include "QAIdListText.h"
#include "WriteSteps.h"
#include "store/KelvoPictureStuff.h"

namespace zorv::catalog::QAEdits {

namespace {

namespace K = KelvoPictureStuff;

constexpr int ShortestLabel = 2, ShortestText = 10;

// Binds label, text, SA list and type list from ?2 on.
void bindEntry(store::Statement &st, const QAInput &in) {
    // The ability ids go to ?4 and the type ids to ?5, the reverse of their order in QAInput. Both
    // are lists of the same type, so the compiler would not notice a swap. Ids 3 and 17 are stored
    // as /3/17/.
    st.bind(2, K::StringToB64(in.label))
        .bind(3, K::StringToB64(in.text))
        .bind(4, QAIdListText::join(in.saIds))
        .bind(5, QAIdListText::join(in.typeIds));
}

} // namespace

EditResult check(const QAInput &in) {
    // Measured as the catalog will keep them: trimmed, in Latin-1.
    if (CatalogText::storedName(in.label).size() < ShortestLabel)
        return EditResult::refuse(QStringLiteral("No QA header entered"), Field::Label);
    if (CatalogText::storedName(in.text).size() < ShortestText)
        return EditResult::refuse(QStringLiteral("More QA text needs to be entered"), Field::Text);
    // One chosen row in either list is enough. This refusal names no field, as it concerns two
    // lists.
    if (in.typeIds.isEmpty() && in.saIds.isEmpty())
        return EditResult::refuse(QStringLiteral("Neither an SA, nor a Type is selected, try again."));
    return EditResult::done();
}

EditResult saveNew(store::Database &catalog, const QAInput &in) {
    if (EditResult checked = check(in); !checked.ok())
        return checked;
    // The INSERT names no rowid, so NewRow stands where the other writes pass the entry's id.
    return WriteSteps::writeAlone(
        catalog, QStringLiteral("INSERT INTO QATable (HeaderText, QAText, SAList, TypeList) VALUES (?2, ?3, ?4, ?5)"),
        [&](store::Statement &st) { bindEntry(st, in); }, WriteSteps::NewRow);
}

EditResult update(store::Database &catalog, qint64 qaId, const QAInput &in) {
    if (EditResult checked = check(in); !checked.ok())
        return checked;
    return WriteSteps::writeAlone(
        catalog, QStringLiteral("UPDATE QATable SET HeaderText=?2, QAText=?3, SAList=?4, TypeList=?5 WHERE rowid=?1"),
        [&](store::Statement &st) {
            // Only this statement has a rowid to bind; bindEntry starts at ?2 to leave room for
            // it.
            st.bind(1, qaId);
            bindEntry(st, in);
        },
        qaId, QStringLiteral("This Q&A entry is no longer in the catalog."));
}

EditResult remove(store::Database &catalog, qint64 qaId) {
    return WriteSteps::writeAlone(
        catalog, QStringLiteral("DELETE FROM QATable WHERE rowid=?1"), [&](store::Statement &st) { st.bind(1, qaId); },
        qaId);
}

} // namespace zorv::catalog::QAEdits
