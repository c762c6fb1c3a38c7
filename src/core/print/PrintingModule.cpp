/*
 * Draws the building blocks of the printouts and decides where pages end. The block routines take
 * y, break the page if the block does not fit, draw, and hand back the y for the next block, so
 * callers chain them. BreakPage draws the footer and passes on to HandleEndPage, which saves the
 * page picture or asks the device for a new page. All of this works on one shared page model and
 * painter, and the footer changes the painter's font, so a font has to be set again after a break.
 */
#include "PrintingModule.h"

#include "Version.h"

#include <QImageWriter>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QSaveFile>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace zorv::print::PrintingModule {

QFont CourierFont(int pixelSize, bool bold) {
    QFont f(QStringLiteral("Courier"));
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    // QFont does not accept a pixel size of zero or less, which a small scale could round down to.
    f.setPixelSize(std::max(1, pixelSize));
    f.setBold(bold);
    return f;
}

QString FooterText() {
    return QStringLiteral("Printed with Zorv Manager version ") + Version::shortVersion();
}

void EndLinePrint(tRect &rect, QPainter &surface) {
    surface.setFont(CourierFont(rect.HScale(9), false));
    surface.setPen(Qt::black);
    surface.drawText(QPoint(rect.HScale(10), rect.mHeight - rect.VScale(10)), FooterText());
}

bool HandleEndPage(tRect &rect, QPainter &surface, bool newPage) {
    // Counts page ends, so that a caller can compare the count before and after drawing to learn
    // whether a break happened. The end of a device's last page (newPage false) is not counted.
    if (rect.mFilePrinter || newPage)
        ++rect.mPagesEnded;
    if (rect.mFilePrinter) {
        QSaveFile file(rect.pageFilePath());
        QImageWriter writer(&file, "jpeg");
        // The steps run in this order and stop at the first failure. QSaveFile puts the file in
        // place at commit(), so a page that fails halfway leaves no partial file under its final
        // name.
        const bool written = file.open(QIODevice::WriteOnly) && writer.write(rect.mFilePicture) && file.commit();
        // The writer has an error of its own only if write() was reached and failed. If open() or
        // commit() failed, its state is still UnknownError and the reason is taken from the file.
        // mError is not cleared by later pages, so PrintSurface::finish() still reports it.
        if (!written)
            rect.mError = writer.error() != QImageWriter::UnknownError ? writer.errorString() : file.errorString();
        // Done after a failed write too, so that the next page starts on a white picture.
        rect.StepFile();
        surface.fillRect(QRect(0, 0, rect.mFilePicture.width(), rect.mFilePicture.height()), Qt::white);
        return written;
    }
    if (newPage && rect.mDevice)
        return rect.mDevice->newPage();
    return true;
}

int BreakPageIfNeeded(tRect &rect, QPainter &surface, int y, int marginPoints, int restartY) {
    // The limit itself still counts as room: with mHeight 3000 and a scaled margin of 200, y 2800
    // stays and 2801 breaks.
    if (rect.mHeight - rect.VScale(marginPoints) >= y)
        return y;
    BreakPage(rect, surface);
    return restartY;
}

// Leaves the painter with the footer's small plain font and a black pen, so the caller must set
// its own font before it measures or draws again. A failed page file is not returned from here but
// stays in rect.mError.
void BreakPage(tRect &rect, QPainter &surface) {
    EndLinePrint(rect, surface);
    HandleEndPage(rect, surface, true);
}

int PageFoot(const tRect &rect) {
    return rect.mHeight - rect.VScale(20);
}

int KeepOnPage(tRect &rect, QPainter &surface, int y, int height, int restartY) {
    // Without the first test, a block taller than a page would end a page that is still empty and
    // gain no room by it.
    if (y <= restartY || y + height <= PageFoot(rect))
        return y;
    BreakPage(rect, surface);
    return restartY;
}

// Lies 4 points above PageFoot, because this limit is for baselines and letters such as g hang
// below theirs.
int TextBottom(const tRect &rect) {
    return rect.mHeight - rect.VScale(24);
}

TextBlock::TextBlock(const QString &text, const QFont &font, int wrapWidth, QPaintDevice *device) : m_font(font) {
    QString normalized = text;
    // The pair is replaced first; otherwise "a\r\nb" would become two breaks and gain a blank
    // line.
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList paragraphs = normalized.split(QLatin1Char('\n'));
    for (const QString &paragraph : paragraphs) {
        const qsizetype before = m_lines.size();
        QTextLayout layout(paragraph, font, device);
        QTextOption option;
        // Breaks between words where it can, and inside a word that is wider than the line, so
        // that no text runs out of its column.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLeadingIncluded(true);
            line.setLineWidth(std::max(1, wrapWidth));
            // Measures are rounded up, so 12.2 counts as 13. The summed height is then not less
            // than the room the text takes, which the fit tests rely on.
            m_lines.append({paragraph.mid(line.textStart(), line.textLength()), int(std::ceil(line.ascent())),
                            int(std::ceil(line.height())), int(std::ceil(line.naturalTextWidth()))});
        }
        layout.endLayout();
        // With this, each paragraph gives at least one line. split() returns one empty paragraph
        // for an empty text, so lines() is not empty even then, and callers may use
        // lines().last().
        if (m_lines.size() == before) { // an empty paragraph is a blank line
            const QFontMetrics fm(font, device);
            m_lines.append({QString(), fm.ascent(), fm.lineSpacing(), 0});
        }
    }
    for (const Line &l : std::as_const(m_lines))
        m_height += l.height;
}

int TextBlock::draw(tRect &rect, QPainter &surface, int x, int y) const {
    surface.setFont(m_font);
    int baseline = y;
    for (const Line &line : m_lines) {
        // Checked line by line, so a text can run over several pages. The return value is the
        // baseline where a further line would go, not that of the last line drawn.
        if (baseline > TextBottom(rect)) {
            BreakPage(rect, surface);
            surface.setFont(m_font);
            // Adding the ascent puts the top of the letters, not the baseline, 10 points below the
            // page's top.
            baseline = rect.VScale(10) + line.ascent;
        }
        surface.drawText(QPoint(x, baseline), line.text);
        baseline += line.height;
    }
    return baseline;
}

int DrawPageStart(tRect &rect, QPainter &surface, bool isAxis, const QString &name, int value, int year) {
    surface.setPen(Qt::black);
    surface.setFont(CourierFont(rect.HScale(14), true));
    surface.drawText(QPoint(rect.HScale(10), rect.VScale(20)), QStringLiteral("Order Of Battle"));
    surface.setFont(CourierFont(rect.HScale(12), true));
    const QString line = (isAxis ? QStringLiteral("Axis - ") : QStringLiteral("Allies - ")) + name + QLatin1Char(' ') +
                         QString::number(year) + QStringLiteral(" cost:") + QString::number(value);
    surface.drawText(QPoint(rect.HScale(10), rect.VScale(20) + rect.VScale(20)), line);
    // The two baselines lie at 20 and 40 points; the next block starts at 60.
    return rect.VScale(20) * 3;
}

int DrawUnitLine(tRect &rect, int y, bool rightColumn, QPainter &surface, const QString &name, const QString &setText,
                 const QString &typeText, int count, const QImage &logo, const QImage &picture) {
    // A left unit hands back the y it was drawn at, after any break. The right unit repeats the
    // test with that y and passes, so the two stay on one row.
    y = BreakPageIfNeeded(rect, surface, y, 50, rect.VScale(10));
    int x = rect.HScale(5);
    // For a page 600 points wide the column is 300 - 40 = 260 points; the left one starts at 5 and
    // the right one at 5 + 260 + 20 = 285.
    const int column = int(rect.mWidth / 2.0 - rect.HScale(40));
    if (rightColumn)
        x = x + column + rect.HScale(20);
    if (const QImage scaledLogo = rect.ScaleImage(logo, 200); !scaledLogo.isNull())
        surface.drawImage(QPoint(x, y + rect.VScale(10)), scaledLogo);
    if (const QImage scaledPicture = rect.ScaleImage(picture, 300); !scaledPicture.isNull())
        surface.drawImage(QPoint(x + rect.HScale(20), y), scaledPicture);
    const int textX = x + rect.HScale(60);
    surface.setPen(Qt::black);
    surface.setFont(CourierFont(rect.HScale(9), true));
    surface.drawText(QPoint(textX, y + rect.VScale(12)), name);
    surface.setFont(CourierFont(rect.HScale(9), false));
    surface.drawText(QPoint(textX, y + rect.VScale(24)), setText);
    surface.drawText(QPoint(textX, y + rect.VScale(36)), typeText);
    surface.setFont(CourierFont(rect.HScale(9), true));
    const QString countText = QStringLiteral("( ") + QString::number(count) + QStringLiteral(" )");
    const int right = x + column - rect.HScale(5);
    surface.drawText(QPoint(right - surface.fontMetrics().horizontalAdvance(countText), y + rect.VScale(24)),
                     countText);
    return rightColumn ? y + rect.VScale(40) : y;
}

int PrintTacticsBlock(tRect &rect, int y, QPainter &surface, const QString &text) {
    // Measured at the width it is drawn at, so the fit test matches the lines drawn.
    const TextBlock block(text, CourierFont(rect.HScale(11), false), rect.mWidth - rect.HScale(80), surface.device());
    // Tested before the heading is drawn, so that heading and text move together. A text taller
    // than a page is split by block.draw().
    if (rect.mHeight - y - rect.HScale(30) < block.height()) {
        BreakPage(rect, surface);
        y = 10;
    }
    surface.setPen(Qt::black);
    surface.setFont(CourierFont(rect.HScale(14), true));
    surface.drawText(QPoint(rect.HScale(10), y + rect.VScale(16)), QStringLiteral("Tactics to use"));
    return block.draw(rect, surface, rect.HScale(10), y + rect.VScale(16) + rect.VScale(16));
}

namespace {

// A combat report's comment as it is printed.
TextBlock reportComment(const tRect &rect, QPainter &surface, const QString &comment) {
    return TextBlock(comment, CourierFont(rect.HScale(11), false), rect.mWidth - rect.HScale(60), surface.device());
}

int reportLineHeight(const tRect &rect) {
    return rect.FontScale(16);
}

// The heading's baseline on a new page: its top 10 points below the page's.
int reportHeaderRestart(const tRect &rect) {
    return rect.FontScale(10) + rect.FontScale(14);
}

// The room a report needs below the line above it to begin there: all of it
// when it fits on a page below the heading, else its date line and the first
// comment line (it goes on over the next pages).
int reportOpening(const tRect &rect, const TextBlock &comment) {
    const int l = reportLineHeight(rect);
    const int whole = l + l + comment.height();
    if (reportHeaderRestart(rect) + whole <= TextBottom(rect))
        return whole;
    return l + l + (comment.lines().isEmpty() ? 0 : comment.lines().first().height);
}

} // namespace

int DrawPostReportHeader(tRect &rect, int y, QPainter &surface, const QString &firstComment) {
    y += rect.FontScale(20);
    // The heading never stays behind alone at the foot of a page.
    const int opening = reportOpening(rect, reportComment(rect, surface, firstComment));
    // The second test is the one PrintPostReport makes with the y returned here. Both must stay
    // the same, or the first report could break away from its heading.
    if (rect.mHeight - rect.VScale(70) < y || y + opening > TextBottom(rect)) {
        BreakPage(rect, surface);
        y = reportHeaderRestart(rect);
    }
    surface.setPen(Qt::black);
    surface.setFont(CourierFont(rect.FontScale(14), true));
    surface.drawText(QPoint(rect.HScale(10), y), QStringLiteral("Battle report briefings"));
    return y;
}

int PrintPostReport(tRect &rect, int y, QPainter &surface, const QString &date, const QString &opponent,
                    const QString &comment) {
    const int size = rect.HScale(11);
    const int l = reportLineHeight(rect);
    const TextBlock block = reportComment(rect, surface, comment);
    // y is the baseline to go on from, as left by the heading or the report before. Here the date
    // line goes one line lower, or near the top of a new page.
    if (y + reportOpening(rect, block) > TextBottom(rect)) {
        BreakPage(rect, surface);
        y = rect.FontScale(10);
    } else {
        y += l;
    }
    surface.setPen(Qt::black);
    surface.setFont(CourierFont(size, true));
    surface.drawText(QPoint(rect.HScale(10), y), date + QStringLiteral(" vs. ") + opponent);
    return block.draw(rect, surface, rect.HScale(10), y + l);
}

int DrawPrintFormationStart(tRect &rect, int y, QPainter &surface, const QString &text) {
    // Room for the heading and for the unit line 40 points below it (margin 50).
    y = BreakPageIfNeeded(rect, surface, y, 50 + 40, rect.VScale(10));
    surface.setPen(Qt::black);
    surface.setFont(CourierFont(rect.HScale(12), true));
    surface.drawText(QPoint(rect.HScale(30), y + rect.VScale(20)), text);
    return y + rect.VScale(40);
}

int DrawNoteLine(tRect &rect, int y, QPainter &surface, const QString &text) {
    y = BreakPageIfNeeded(rect, surface, y, 50, rect.VScale(10));
    surface.setPen(Qt::black);
    surface.setFont(CourierFont(rect.HScale(9), false));
    surface.drawText(QPoint(rect.HScale(30), y + rect.VScale(12)), text);
    return y + rect.VScale(20);
}

int DoPrintROZPicture(int y, QPainter &surface, tRect &rect, bool rightColumn, const QImage &card) {
    // Scaled first, because the break test and the advance of y need the height as drawn.
    const QImage scaled = rect.ReScenROZImage(card);
    // A card never reaches into the footer line.
    if (TextBottom(rect) - scaled.height() < y) {
        BreakPage(rect, surface);
        y = rect.VScale(10);
    }
    int x = rect.HScale(20);
    // On a page 600 points wide the left card starts at 20 and the right one at 20 + 260 + 40 =
    // 320.
    if (rightColumn)
        x += int(rect.mWidth / 2.0 - rect.HScale(40)) + rect.HScale(40);
    surface.drawImage(QPoint(x, y), scaled);
    return rightColumn ? y + scaled.height() + rect.VScale(20) : y;
}

} // namespace zorv::print::PrintingModule
