/*
 * Decides whether a web page export may take over a folder, and puts the finished page in its
 * place. CheckTarget sorts the folder into free, replaceable or refused by its contents, hidden
 * entries and links included. StagingFolder makes a hidden folder beside the target for the caller
 * to fill, and commit() repeats the check before it moves anything. Until a commit succeeds, the
 * destructor removes the staged folder. Both folders share one parent directory, so putting the
 * page in place is a rename and not a copy.
 */
#include "WebExportTarget.h"

#include "WebStuffs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>

namespace zorv::webexport {

namespace {

QString notOurs(const QString &name) {
    return QStringLiteral("\"%1\" is not a web page made by Zorv Manager.").arg(name);
}

// Hidden and System bring dot files, broken links and special files into the listing. Without them
// such an entry would go unnoticed and be deleted along with the folder.
QDir::Filters everything() {
    return QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
}

// An empty folder passes as well. Links are turned away first because isFile() follows them.
// Image_1207_2.jpg fits the pattern, holiday.jpg does not.
bool onlyPictures(const QString &imgDir) {
    static const QRegularExpression pictureName(QStringLiteral("^Image_[0-9_-]+\\.jpg$"));
    const QFileInfoList entries = QDir(imgDir).entryInfoList(everything());
    for (const QFileInfo &e : entries)
        if (e.isSymLink() || !e.isFile() || !pictureName.match(e.fileName()).hasMatch())
            return false;
    return true;
}

// The marker has to appear within the first 4096 bytes. A file that cannot be opened counts as
// foreign.
bool madeByUs(const QString &indexFile) {
    QFile f(indexFile);
    return f.open(QIODevice::ReadOnly) && f.read(4096).contains(WebStuffs::GeneratorMarker);
}

// A name beside target that nothing uses yet: ".name.zorv-1a2b3c4d-tag".
QString freeSibling(const QString &target, const char *tag) {
    const QFileInfo info(target);
    for (;;) {
        // Concatenated, not arg()ed: the user's name may hold "%1".
        const QString candidate = info.absoluteDir().filePath(
            QLatin1Char('.') + info.fileName() + QStringLiteral(".zorv-") +
            QString::number(QRandomGenerator::global()->generate(), 16) + QLatin1Char('-') + QLatin1String(tag));
        // exists() is false for a link whose target is gone, so the second test is what notices a
        // name held by such a link.
        if (!QFileInfo::exists(candidate) && !QFileInfo(candidate).isSymLink())
            return candidate;
    }
}

} // namespace

TargetCheck CheckTarget(const QString &folder) {
    const QFileInfo info(folder);
    const QString name = info.fileName();
    // A broken link fails exists() but still occupies the name, so it goes on to the refusal below
    // instead of counting as free.
    if (!info.exists() && !info.isSymLink())
        return {};
    if (info.isSymLink() || !info.isDir())
        return {TargetCheck::Kind::Refused, notOurs(name)};
    const QFileInfoList entries = QDir(folder).entryInfoList(everything());
    if (entries.isEmpty())
        return {TargetCheck::Kind::Replaceable, {}};
    bool hasIndex = false;
    for (const QFileInfo &e : entries) {
        if (e.isSymLink())
            return {TargetCheck::Kind::Refused, notOurs(name)};
        // The type counts as well as the name: a folder called index.html or a file called img
        // ends in the refusal.
        if (e.fileName() == QLatin1String("index.html") && e.isFile())
            hasIndex = true;
        else if (!(e.fileName() == QLatin1String("img") && e.isDir() && onlyPictures(e.filePath())))
            return {TargetCheck::Kind::Refused, notOurs(name)};
    }
    if (!hasIndex || !madeByUs(QDir(folder).filePath(QStringLiteral("index.html"))))
        return {TargetCheck::Kind::Refused, notOurs(name)};
    return {TargetCheck::Kind::Replaceable, {}};
}

// The target is made absolute once, so a later change of the working directory cannot redirect it.
// If mkdir fails, mPath stays empty, which is what isValid() reports.
StagingFolder::StagingFolder(const QString &target) : mTarget(QFileInfo(target).absoluteFilePath()) {
    const QString path = freeSibling(mTarget, "new");
    if (QDir().mkdir(path))
        mPath = path;
    else
        mError = QStringLiteral("The folder for the web page could not be created beside \"%1\".")
                     .arg(QFileInfo(mTarget).fileName());
}

StagingFolder::~StagingFolder() {
    // Only the folder this object made is ever removed here.
    if (!mCommitted && !mPath.isEmpty())
        QDir(mPath).removeRecursively();
}

bool StagingFolder::commit() {
    if (!isValid())
        return false;
    const TargetCheck check = CheckTarget(mTarget);
    if (check.kind == TargetCheck::Kind::Refused) {
        mError = check.reason;
        return false;
    }
    if (check.kind == TargetCheck::Kind::Replaceable) {
        // The staged page and the earlier one change places in one step: a
        // failure (a full disk) leaves the earlier page where it was. Where
        // the file system cannot exchange, the two renames below do it.
        const QByteArray staged = QFile::encodeName(mPath), target = QFile::encodeName(mTarget);
        // The exchange needs both names to exist, so a free target goes straight to the plain
        // rename. After it succeeds, mPath names the earlier page and mTarget the new one.
        if (::renameat2(AT_FDCWD, staged.constData(), AT_FDCWD, target.constData(), RENAME_EXCHANGE) == 0) {
            mCommitted = true;
            QDir(mPath).removeRecursively(); // the earlier page, checked above to be ours
            return true;
        }
        // These two codes mean that the file system or the kernel does not offer the exchange.
        // With another error both folders are still in place and the commit ends.
        if (errno != EINVAL && errno != ENOSYS) {
            mError = QStringLiteral("The earlier web page in \"%1\" could not be replaced: %2")
                         .arg(QFileInfo(mTarget).fileName(), QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
    }
    QDir dir;
    QString previous;
    if (check.kind == TargetCheck::Kind::Replaceable) {
        // A rename does not overwrite a folder that holds files, so the earlier page first steps
        // aside under a hidden name.
        previous = freeSibling(mTarget, "old");
        if (!dir.rename(mTarget, previous)) {
            mError = QStringLiteral("The earlier web page in \"%1\" could not be replaced.")
                         .arg(QFileInfo(mTarget).fileName());
            return false;
        }
    }
    // On failure the earlier page is given its name back. mCommitted is still false then, so the
    // destructor clears away the staged folder.
    if (!dir.rename(mPath, mTarget)) {
        if (!previous.isEmpty())
            dir.rename(previous, mTarget);
        mError = QStringLiteral("The web page could not be moved to \"%1\".").arg(mTarget);
        return false;
    }
    mCommitted = true;
    // The earlier page, checked above to be ours (or an empty folder).
    if (!previous.isEmpty())
        QDir(previous).removeRecursively();
    return true;
}

} // namespace zorv::webexport
