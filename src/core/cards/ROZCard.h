#pragma once

#include "ROZDescriptor.h"

#include <QFont>
#include <QImage>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QPainter;

namespace zorv::store {
class Database;
}

// The player's own ("ROZ") stat card of a unit: the side's template picture
// with the unit's texts, logo and picture drawn where the side's card layout
// says. Text is Courier, black, sizes in pixels of the template.
namespace zorv::cards {

struct ROZAbility {
    QString header, text; // decoded
};

// What one card shows, read from the player database (texts decoded,
// pictures decoded; a missing picture is a null image).
struct ROZCardUnit {
    QString name, unitType;
    int year = 0, setBase = 0, setIndex = 0;
    bool isAxis = false;
    QImage armyLogo; // 48 x 48, its mask applied
    QImage figurePicture;

    bool hasStats = false; // the unit has its UnitStatsTable row
    QString speed, ai[3], at[3], warZones;
    int defFront = 0, defRear = 0, saCount = 0;
    QList<ROZAbility> abilities; // rowid order; read only when saCount is not 0
};

// Whether a card can be asked for: the unit has exactly one UnitStatsTable row.
bool HasOneStatsRow(store::Database &player, qint64 unitRowId);

// Nothing when the unit row does not exist.
std::optional<ROZCardUnit> ReadROZCardUnit(store::Database &player, qint64 unitRowId);

// Draws a card on a copy of the template.
QImage DrawROZCard(const QImage &cardTemplate, const ROZDescriptor &layout, const ROZCardUnit &unit);

// The text size at which the abilities fit between mSAY and mSAY + mSAMaxHi,
// starting at mSAFontSize and one smaller per pass; it stops at 1, and does
// not shrink at all without a maxheight. passes, when given, counts the
// measurements made.
int FitAbilityFontSize(QPainter &surface, const ROZDescriptor &layout, const QList<ROZAbility> &abilities,
                       int *passes = nullptr);

// Courier at a pixel size (held within 1 and MaxCardFontSize).
inline constexpr int MaxCardFontSize = 400;
QFont CardFont(int pixelSize, bool bold);

// Why a card could not be made from the templates.
enum class ROZCardProblem { None, NoPicture, NoDescriptor, BadDescriptor };
// The message for a problem: "No ROZ picture found in data.", "No ROZ picture
// descriptor found in data." or "Error parsing ROZ Card descriptor XML".
QString ROZCardMessage(ROZCardProblem problem);

// The two template pairs in a data folder's extras folder (hhraxis.jpg +
// hhraxis.xml for Axis units, hhrallies.jpg + hhrallies.xml for the others),
// each read the first time a side is asked for and kept. A template that
// cannot be read as a picture counts as missing.
class ROZTemplates {
public:
    explicit ROZTemplates(const QString &extrasFolder);

    struct Side {
        ROZCardProblem problem = ROZCardProblem::None;
        QImage picture;
        ROZDescriptor layout;
    };
    const Side &side(bool isAxis);

    static QString pictureName(bool isAxis);
    static QString layoutName(bool isAxis);

private:
    QString mFolder;
    std::optional<Side> mSides[2];
};

// The card of a unit, or a null image: no unit row (quietly), or a template
// problem, told through message with its text.
using CardMessage = std::function<void(const QString &)>;
QImage GenerateROZStatCard(store::Database &player, qint64 unitRowId, ROZTemplates &templates,
                           const CardMessage &message);

} // namespace zorv::cards
