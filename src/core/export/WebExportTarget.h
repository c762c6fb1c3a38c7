#pragma once

#include <QString>

// The folder a web page export goes into, and how it is put in place.
//
// An export replaces its folder only when nothing but an earlier page of this
// program would be lost: the folder is empty, or it holds exactly index.html
// whose head names this program as its generator (WebStuffs::GeneratorMarker)
// and an img folder of Image_*.jpg files. Anything else under the chosen name
// (a file, a link, a folder with files of its own) is refused.
namespace zorv::webexport {

struct TargetCheck {
    enum class Kind { Free, Replaceable, Refused };
    Kind kind = Kind::Free;
    QString reason; // for Refused: one sentence for the user
};

TargetCheck CheckTarget(const QString &folder);

// A hidden folder beside the target where the page is written; moved into
// place by commit() (replacing an earlier page) and removed otherwise, so a
// cancelled or failed export leaves what was there untouched.
class StagingFolder {
public:
    explicit StagingFolder(const QString &target);
    ~StagingFolder();
    StagingFolder(const StagingFolder &) = delete;
    StagingFolder &operator=(const StagingFolder &) = delete;

    bool isValid() const { return !mPath.isEmpty(); }
    const QString &path() const { return mPath; }
    const QString &error() const { return mError; }

    // Checks the target again (it may have changed meanwhile) and moves the
    // staged page into place. False, with error(), when it could not.
    bool commit();

private:
    QString mTarget;
    QString mPath;
    QString mError;
    bool mCommitted = false;
};

} // namespace zorv::webexport
