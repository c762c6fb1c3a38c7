#pragma once

#include <QDir>
#include <QFile>
#include <QString>

// Points HOME at a folder of the test's for as long as it lives, with a
// Documents folder in it. In QStandardPaths' test mode (AppFixture turns it
// on) no user-dirs file is read, so that is the user's documents folder.
class TemporaryHome {
public:
    explicit TemporaryHome(const QString &folder)
        : documents(QDir(folder).filePath("Documents")), mOld(qgetenv("HOME")) {
        QDir().mkpath(documents);
        qputenv("HOME", QFile::encodeName(folder));
    }
    ~TemporaryHome() { qputenv("HOME", mOld); }
    TemporaryHome(const TemporaryHome &) = delete;
    TemporaryHome &operator=(const TemporaryHome &) = delete;

    const QString documents;

private:
    QByteArray mOld;
};
