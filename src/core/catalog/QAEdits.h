#pragma once

#include "EditResult.h"

#include <QList>
#include <QString>

namespace zorv::store {
class Database;
}

// The writes of the "Q&A" page: rules questions and answers (QATable), each
// tied to unit types and special abilities through id list texts ("/3/17/").
// Each write is one transaction with every statement checked.
namespace zorv::catalog::QAEdits {

enum class Field { None = EditResult::NoField, Label, Text };

struct QAInput {
    QString label, text;          // as typed
    QList<qint64> typeIds, saIds; // the chosen rows, in list order
};

// In order: the label as stored has fewer than 2 characters ("No QA header
// entered"), the text fewer than 10 ("More QA text needs to be entered"), no
// type and no ability chosen ("Neither an SA, nor a Type is selected, try again.").
EditResult check(const QAInput &input);

EditResult saveNew(store::Database &catalog, const QAInput &input);
EditResult update(store::Database &catalog, qint64 qaId, const QAInput &input);
EditResult remove(store::Database &catalog, qint64 qaId);

} // namespace zorv::catalog::QAEdits
