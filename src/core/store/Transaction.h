#pragma once

#include "DbError.h"

#include <QString>

namespace zorv::store {

class Database;

// One user action = one transaction. Begins on construction; commit() makes the
// writes durable; destruction without commit() rolls them back.
//
// Transactions nest: a Transaction made while another is open on the same
// connection is a savepoint inside it. Its commit() releases the savepoint (the
// writes become part of the outer transaction and are only durable when that
// commits); its rollback undoes just its own writes and leaves the outer
// transaction open. So a core write can always open its own Transaction, and a
// caller that combines several writes wraps them in one.
class Transaction {
public:
    explicit Transaction(Database &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    bool isActive() const { return m_active; }
    // True when this transaction is a savepoint inside an outer one.
    bool isNested() const { return !m_savepoint.isEmpty(); }
    // Returns SQLite's result code of COMMIT (or RELEASE), 0 on success.
    int commit();
    void rollback();

private:
    Database &m_db;
    QString m_savepoint; // empty for the outermost transaction
    bool m_active = false;
};

} // namespace zorv::store
