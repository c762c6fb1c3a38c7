#pragma once

#include "DbError.h"

namespace zorv::store {

class Database;

// One user action = one transaction. Begins on construction; commit() makes the
// writes durable; destruction without commit() rolls everything back.
class Transaction {
public:
    explicit Transaction(Database &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    bool isActive() const { return m_active; }
    // Returns SQLite's result code of COMMIT, 0 on success.
    int commit();
    void rollback();

private:
    Database &m_db;
    bool m_active = false;
};

} // namespace zorv::store
