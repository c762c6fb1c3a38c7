#pragma once

// What every fuzz target shares: Qt made ready once per process, a scratch
// folder, and a check that stops the run with a message when a property does
// not hold (libFuzzer then keeps the input as a crash; the corpus replay fails).

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

#define FUZZ_CHECK(condition, what)                                                                                    \
    do {                                                                                                               \
        if (!(condition))                                                                                              \
            ::fuzz::propertyFailed(what, __FILE__, __LINE__);                                                          \
    } while (0)

namespace fuzz {

// Creates the application object (offscreen) and silences Qt's messages: a
// decoder's warnings about damaged input are expected here by the thousand.
void ensureQt();

// A folder for the files a target writes, made on first use and removed at exit.
QString scratchDir();

// The input as bytes (no copy: valid while the call lasts).
inline QByteArray bytesOf(const uint8_t *data, size_t size) {
    return QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
}

// Writes bytes to a file, replacing it. Stops the run when it cannot: the
// target would otherwise test nothing.
void writeFile(const QString &path, const QByteArray &bytes);

[[noreturn]] void propertyFailed(const char *what, const char *file, int line);

} // namespace fuzz

namespace zorv::store {
class Database;
}

namespace fuzz {

// A database in memory with the player schema, or the catalog schema (with
// the Q&A and formation tables); stops the run when it cannot be made.
zorv::store::Database memoryPlayerDatabase();
zorv::store::Database memoryCatalog();
// Runs statements that must work (a fixture's rows).
void mustExecute(zorv::store::Database &db, const QString &sql);
// Every row of every table, in rowid order, with the header's user_version:
// two databases with the same lines hold the same data.
QStringList contentOf(zorv::store::Database &db);
// One number of a query that must work.
qint64 scalar(zorv::store::Database &db, const QString &sql);

} // namespace fuzz

// Every target defines this (the libFuzzer entry point); the corpus replay in
// the normal build calls the same function.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);
