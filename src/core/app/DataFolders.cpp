/*
 * Chooses the folders for the user's data and the shipped data by looking at what exists around
 * the executable. Standard() names the application first, because the user's data folder is
 * derived from that name, and then passes both paths to Resolve().
 */
#include "DataFolders.h"

#include "Version.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace zorv::DataFolders {

QString Layout::extrasDir() const {
    return QDir(shippedDir).filePath(QStringLiteral("extras"));
}

Layout Resolve(const QString &programDir, const QString &userDataDir) {
    const QDir program(programDir);
    const QString beside = QDir::cleanPath(program.filePath(QStringLiteral("data")));
    const QFileInfo besideInfo(beside);
    if (besideInfo.isDir() && besideInfo.isWritable())
        return {beside, beside};
    // From /opt/z/bin this gives /opt/z/share/zorvmanager. Cleaning removes the "..", which
    // matters because separate() compares the paths as plain strings.
    const QString shipped =
        QDir::cleanPath(program.filePath(QStringLiteral("../") + QString::fromLatin1(ShippedFolder)));
    if (QFileInfo(shipped).isDir())
        return {QDir::cleanPath(userDataDir), shipped};
    if (besideInfo.isDir())
        return {QDir::cleanPath(userDataDir), beside};
    // Neither folder exists, so the path returned has yet to be created.
    return {beside, beside};
}

void NameTheProgram() {
    QCoreApplication::setApplicationName(QString::fromLatin1(ProgramName));
    QCoreApplication::setApplicationVersion(Version::longVersion());
}

QString UserDataFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

Layout Standard() {
    NameTheProgram();
    return Resolve(QCoreApplication::applicationDirPath(), UserDataFolder());
}

} // namespace zorv::DataFolders
