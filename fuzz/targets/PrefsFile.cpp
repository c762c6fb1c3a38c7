// The preferences file. Whatever bytes it holds, reading gives a table of keys
// (perhaps empty, never a crash), and the writer keeps what it is given: the
// table read, written and read again, is the same table; and any texts taken
// from the input, set on the program's keys, read back as they were set.
#include "FuzzSupport.h"
#include "app/KelvoPrefHandler.h"

#include <QFile>

using zorv::KelvoPrefHandler;

namespace {

QHash<QString, QString> writtenAndRead(const QString &file, const QHash<QString, QString> &values) {
    QFile::remove(file);
    KelvoPrefHandler out(file);
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        out.SetValueForKey(it.key(), it.value());
    FUZZ_CHECK(out.Flush(), "the preferences file can be written");
    return KelvoPrefHandler(file).GetDictionary();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz::ensureQt();
    const QString input = fuzz::scratchDir() + QStringLiteral("/Zorv_Prefs");
    const QString copy = fuzz::scratchDir() + QStringLiteral("/Zorv_Prefs_copy");
    const QByteArray bytes = fuzz::bytesOf(data, size);
    fuzz::writeFile(input, bytes);

    const KelvoPrefHandler read(input);
    FUZZ_CHECK(writtenAndRead(copy, read.GetDictionary()) == read.GetDictionary(),
               "a table read from a file is written and read back equal");

    // The same bytes as the values of the program's keys, one per line.
    static const char *const keys[] = {
        zorv::PrefKeys::PrintSettings,    zorv::PrefKeys::PlayFlipSound, zorv::PrefKeys::AutoLaunch,
        zorv::PrefKeys::UseROZ,           zorv::PrefKeys::OwnStats,      zorv::PrefKeys::Notes,
        zorv::PrefKeys::AutoVersionCheck, zorv::PrefKeys::LastOpenedDB,  zorv::PrefKeys::EULAShown,
    };
    const QList<QByteArray> lines = bytes.split('\n');
    QHash<QString, QString> values;
    for (qsizetype i = 0; i < lines.size() && i < qsizetype(std::size(keys)); ++i) {
        // Any text at all, control characters and blanks too (decoded UTF-8 holds
        // no lone surrogate, the one thing a QString has that UTF-8 cannot carry).
        // An empty value is no value: its key reads as missing, i.e. its default.
        if (!lines[i].isEmpty())
            values.insert(QString::fromLatin1(keys[i]), QString::fromUtf8(lines[i]));
    }
    FUZZ_CHECK(writtenAndRead(copy, values) == values, "values set on the keys read back as they were set");
    return 0;
}
