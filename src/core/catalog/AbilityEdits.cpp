#include "AbilityEdits.h"

#include "CatalogText.h"
#include "WriteSteps.h"
#include "store/KelvoPictureStuff.h"

namespace zorv::catalog::AbilityEdits {

namespace {

namespace K = KelvoPictureStuff;

std::optional<EditResult> checkName(const QString &name) {
    if (!CatalogText::isNameLongEnough(name))
        return EditResult::refuse(QStringLiteral("Correct SA name missing"), Field::Name);
    return std::nullopt;
}

} // namespace

EditResult saveNew(store::Database &catalog, const QString &name, const QString &text) {
    if (auto refused = checkName(name))
        return *refused;
    return WriteSteps::writeAlone(
        catalog, QStringLiteral("INSERT INTO SATable (Header, Text, SortText) VALUES (?1, ?2, ?3)"),
        [&](store::Statement &st) {
            st.bind(1, K::StringToB64(name)).bind(2, K::StringToB64(text)).bind(3, name.trimmed());
        },
        WriteSteps::NewRow);
}

EditResult update(store::Database &catalog, qint64 abilityId, const QString &name, const QString &text) {
    if (auto refused = checkName(name))
        return *refused;
    return WriteSteps::writeAlone(
        catalog, QStringLiteral("UPDATE SATable SET Header=?2, Text=?3, SortText=?4 WHERE rowid=?1"),
        [&](store::Statement &st) {
            st.bind(1, abilityId).bind(2, K::StringToB64(name)).bind(3, K::StringToB64(text)).bind(4, name.trimmed());
        },
        abilityId, QStringLiteral("This SA is no longer in the catalog."));
}

EditResult remove(store::Database &catalog, qint64 abilityId) {
    return WriteSteps::writeAlone(
        catalog, QStringLiteral("DELETE FROM SATable WHERE rowid=?1"),
        [&](store::Statement &st) { st.bind(1, abilityId); }, abilityId);
}

} // namespace zorv::catalog::AbilityEdits
