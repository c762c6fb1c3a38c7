#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <optional>

class QIODevice;

namespace zorv {
class JobControl;
}

namespace zorv::catalog {

// The contents of a set exchange file (root element ZorvSetExport). Names,
// texts and pictures are kept as the file has them: Base64 texts and picture
// strings, never decoded here. Numbers are the leading number of their text.
struct SetFileSet {
    bool present = false; // the file had a SetNode
    qint64 id = 0;
    QString name; // Base64
    qint64 count = 0, number = 0;
};

struct SetFileArmy {
    int line = 0; // where its ArmyData starts, for messages
    qint64 id = 0;
    QString name, shortName, picture, mask;
    bool isAxis = false, isNeutral = false;
};

struct SetFileType {
    int line = 0;
    qint64 id = 0;
    QString name;
};

struct SetFileFigure {
    int line = 0;
    qint64 id = 0, setId = 0, armyId = 0, typeId = 0;
    QString name, picture, saList;
    QString year; // HistoryYear, a text as the format has it
    qint64 cost = 0, availability = 0, number = 0;
    QString speed, defFront, defRear;
    std::array<QString, 3> ai, at;
};

struct SetFileAbility {
    int line = 0;
    qint64 id = 0;
    QString header, text, sortText;
};

struct SetFileContents {
    SetFileSet set;
    QList<SetFileArmy> armies;
    QList<SetFileType> types;
    QList<SetFileFigure> figures;
    QList<SetFileAbility> abilities;
};

// A read file, or why it could not be read.
struct SetFileRead {
    std::optional<SetFileContents> contents;
    QString error; // what is wrong with the file, when there are no contents
    bool cancelled = false;
    bool ok() const { return contents.has_value(); }
};

namespace SetFile {

// Reads a set exchange file from its bytes. Elements are read as the format
// says: the root exactly ZorvSetExport; SetNode (the first counts), ArmyData,
// TypeData and FigureData by their exact names; the list elements and value
// elements without regard to case; unknown elements skipped; a repeated value
// element's last value counts. What an import never uses is not read: an
// army's IsNeutral, a figure's stats and SAList, and SAListNode (those fields
// stay empty). An id given twice is read twice: the import keeps the first.
// Refused: text that is not well-formed XML, another root, a value longer
// than its limit (common/ExchangeValues). Progress (when a control is given)
// counts characters read; a cancel ends the read with cancelled set.
SetFileRead read(const QByteArray &bytes, JobControl *control = nullptr);

// Reads the file at path; every error names the file.
SetFileRead readFile(const QString &path, JobControl *control = nullptr);

// Writes the contents in the format: SetNode, ArmyListNode, TypeListNode,
// FigureNode, SAListNode, every value as an element's text, without white
// space between elements (a reader that keeps white space would take
// indentation for text). False when the device refuses a write or the
// control cancels.
bool write(QIODevice &out, const SetFileContents &contents, JobControl *control = nullptr);
QByteArray toBytes(const SetFileContents &contents);

} // namespace SetFile
} // namespace zorv::catalog
