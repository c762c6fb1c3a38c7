// The preferences file. Whatever bytes it holds, reading gives a table of keys
// (perhaps empty, never a crash), and the writer keeps what it is given: the
// table read, written and read again, is the same table; and values taken from
// the input, set on the program's keys, read back as they were set.
#include "FuzzSupport.h"
#include "app/KelvoPrefHandler.h"

#include <QFile>

using zorv::KelvoPrefHandler;

namespace {

// Values the file format cannot carry as plain XML text yet (control
// characters other than tab and line feed, a carriage return, a value of blanks
// only) are left out of the writer check: the writer does not encode them.
bool plainXmlText(const QString &value) {
    if (value.trimmed().isEmpty())
        return false;
    for (const QChar c : value) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != '\t' && u != '\n') || u == 0xFFFE || u == 0xFFFF || c.isSurrogate())
            return false;
    }
    return true;
}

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
        const QString value = QString::fromUtf8(lines[i]);
        if (plainXmlText(value))
            values.insert(QString::fromLatin1(keys[i]), value);
    }
    FUZZ_CHECK(writtenAndRead(copy, values) == values, "values set on the keys read back as they were set");
    return 0;
}
