#pragma once

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace zorv::gui {

// Where file dialogs start: the user's documents folder, or the home folder
// where there is none (a dialog given a folder that does not exist starts in
// the program's working folder instead).
inline QString DocumentsFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

} // namespace zorv::gui
