#pragma once

#include <QHash>
#include <QString>

class QDomElement;

namespace zorv {

// The preference keys the program uses.
namespace PrefKeys {
inline constexpr auto PrintSettings = "PrintSettings";
inline constexpr auto PlayFlipSound = "PLAYFLIPSOUND";
inline constexpr auto AutoLaunch = "AUTOLAUNCH";
inline constexpr auto UseROZ = "USE_ROZ";
inline constexpr auto AutoVersionCheck = "AUTO_VERSION_CHECK";
inline constexpr auto OwnStats = "PREF_OWNTATS";
inline constexpr auto Notes = "PREFNOTES";
inline constexpr auto LastOpenedDB = "LASTOPENEDDB";
inline constexpr auto EULAShown = "EULAShown";
// How many of each database's newest snapshots are kept (besides one a day and
// one a month); a number, 10 when not set.
inline constexpr auto BackupsKept = "BACKUPSKEPT";
inline constexpr int BackupsKeptDefault = 10;
inline constexpr int BackupsKeptMax = 100;
} // namespace PrefKeys

// The preferences file: an XML document whose root <Preferences> holds one
// element per key with its value as text. Read whole at construction, changed
// in memory, written whole by Flush().
//
// Any text reads back as it was stored: a value that a plain XML text node
// cannot carry unchanged (control characters, carriage returns, nothing but
// blanks) is written as Base64 of its UTF-8 bytes with encoding="base64" on
// its element; every other value is written as plain text, as it always was.
// A file that is not well-formed is read key by key, keeping every readable one.
class KelvoPrefHandler {
public:
    explicit KelvoPrefHandler(const QString &file);

    QString GetValueForKey(const QString &key, const QString &defaultValue = {}) const;
    void SetValueForKey(const QString &key, const QString &value);
    // Writes the table atomically (a temporary file renamed into place). False
    // (with the system's reason in *error) when the file could not be written:
    // the file is then as it was; the caller decides whether to say so.
    bool Flush(QString *error = nullptr) const;
    const QHash<QString, QString> &GetDictionary() const { return m_dict; }
    const QString &file() const { return m_file; }

    // Where the program keeps its preferences file.
    static QString defaultFile();

private:
    void read();
    void take(const QDomElement &element);
    void salvage(const QByteArray &bytes);

    QString m_file;
    QHash<QString, QString> m_dict;
};

} // namespace zorv
