#pragma once

#include <QString>

namespace zorv::store {

// An SQLite result code with the message the library gave for it.
// Code 0 (SQLITE_OK) means success.
struct DbError {
    int code = 0;
    QString message;

    bool ok() const { return code == 0; }
};

} // namespace zorv::store
