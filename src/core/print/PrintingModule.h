#pragma once

#include "tRect.h"

#include <QFont>
#include <QImage>
#include <QString>

class QPainter;

// The drawing routines shared by every printout. Each takes the job's page
// model and painter and the current vertical position y (device pixels), and
// returns the new y. Text positions are baselines.
//
// The page break rule: before a block is drawn at y it is checked against the
// bottom of the page; when it does not fit, the footer is drawn, the page ends
// and y starts again near the top of the next page.
namespace zorv::print::PrintingModule {

// "Courier" (any fixed-pitch face where Courier is missing) at a size in device pixels.
QFont CourierFont(int pixelSize, bool bold);

// The footer: "Printed with Zorv Manager version " and the short version, in
// Courier 9 near the bottom left of the page.
void EndLinePrint(tRect &rect, QPainter &surface);
QString FooterText();

// Ends a page. To files: writes the page picture as the next page file and
// clears it for the next page. To a printer: starts the next page when newPage.
// False when a page file could not be written (rect.mError says why).
bool HandleEndPage(tRect &rect, QPainter &surface, bool newPage);

// The page break rule with margin m (points): when mHeight - VScale(m) < y the
// footer is drawn, a new page started and restartY returned; else y.
int BreakPageIfNeeded(tRect &rect, QPainter &surface, int y, int marginPoints, int restartY);

// Ends the page: the footer, then the next page.
void BreakPage(tRect &rect, QPainter &surface);

// The lowest device row a drawn block may reach: clear of the footer.
int PageFoot(const tRect &rect);

// The page break rule for a block of a known height: when the block would
// reach below PageFoot from y, the page ends and restartY is returned; else y.
// A block that starts at or above restartY stays (it is at the top of a page
// already): one taller than a page must be split or made smaller by its caller.
int KeepOnPage(tRect &rect, QPainter &surface, int y, int height, int restartY);

// Text wrapped at a width, measured with the device's metrics. draw() puts the
// first baseline at y and, when a line would run past the page's bottom, ends
// the page (footer included) and carries on at the top of the next one.
class TextBlock {
public:
    struct Line {
        QString text;
        int ascent, height, width;
    };

    TextBlock(const QString &text, const QFont &font, int wrapWidth, QPaintDevice *device);
    int height() const { return m_height; }
    const QList<Line> &lines() const { return m_lines; }
    const QFont &font() const { return m_font; }
    // Returns y plus the height of the lines drawn after the last page break.
    int draw(tRect &rect, QPainter &surface, int x, int y) const;

private:
    QList<Line> m_lines;
    QFont m_font;
    int m_height = 0;
};

// The lowest baseline a text line may use on a page (above the footer).
int TextBottom(const tRect &rect);

// "Order Of Battle" and the line "Axis - name year cost:value"; returns the y
// below them.
int DrawPageStart(tRect &rect, QPainter &surface, bool isAxis, const QString &name, int value, int year);

// One unit of a list printed two per row: army logo, picture, name, set text,
// type text and "( count )". The right column follows the left one on the same
// row; y advances after a right-column unit.
int DrawUnitLine(tRect &rect, int y, bool rightColumn, QPainter &surface, const QString &name, const QString &setText,
                 const QString &typeText, int count, const QImage &logo, const QImage &picture);

// "Tactics to use" and the tactics text; a text taller than a page goes on
// over the following pages.
int PrintTacticsBlock(tRect &rect, int y, QPainter &surface, const QString &text);

// "Battle report briefings", kept on one page with the opening of the first
// report (its comment is firstComment).
int DrawPostReportHeader(tRect &rect, int y, QPainter &surface, const QString &firstComment);
// "date vs. opponent" and the comment. A report that does not fit in the
// room left starts a new page; one taller than a page starts where it is and
// goes on over the following pages.
int PrintPostReport(tRect &rect, int y, QPainter &surface, const QString &date, const QString &opponent,
                    const QString &comment);

// A heading over a formation's lines (or any group of unit lines), kept on
// one page with the first row of unit lines.
int DrawPrintFormationStart(tRect &rect, int y, QPainter &surface, const QString &text);

// A plain line in the unit font, for notes inside a list.
int DrawNoteLine(tRect &rect, int y, QPainter &surface, const QString &text);

// Places a stat card: the cards go two per row; y advances after a
// right-column card. A card that would reach the footer starts a new page.
int DoPrintROZPicture(int y, QPainter &surface, tRect &rect, bool rightColumn, const QImage &card);

} // namespace zorv::print::PrintingModule
