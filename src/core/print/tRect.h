#pragma once

#include <QImage>
#include <QString>

class QPagedPaintDevice;

namespace zorv::print {

// The page model of one print job: the printable page in device pixels, the
// device's resolution, and where finished pages go (the printer, or JPEG page
// files). Layout values are given in points (1/72 inch) and pass through
// HScale / VScale / FontScale, so a document looks the same at any resolution.
class tRect {
public:
    // left and top come from the printer setup and are kept, not used for
    // drawing; height and width are cut to the drawing surface's size.
    tRect(int left, int top, int height, int width, int hRes, int vRes, int surfaceHeight, int surfaceWidth);

    int mTop = 0, mLeft = 0;
    int mHeight = 0, mWidth = 0; // printable page, device pixels
    int mHRes = 72, mVRes = 72;  // dots per inch

    // Pages to JPEG files instead of a printer: the page picture, the folder,
    // the number of the next file (from 1) and the files' base name.
    bool mFilePrinter = false;
    QImage mFilePicture;
    QString mFileOutFolder;
    int mFileNumber = 1;
    QString mFileName;

    // Pages to a printer (or a PDF writer): its next page is started here.
    QPagedPaintDevice *mDevice = nullptr;
    // Why the last page could not be finished (a page file that could not be written).
    QString mError;
    // Pages ended so far; a drawing routine compares it before and after to
    // know whether what it drew went on over a page break.
    int mPagesEnded = 0;

    // Whole device pixels for a length in points.
    int HScale(double points) const { return int(mHRes / 72.0 * points); }
    int VScale(double points) const { return int(mVRes / 72.0 * points); }
    int FontScale(double points) const { return HScale(points); }

    // A square picture of side (hRes / divisor x picture height) with the whole
    // picture drawn into it: with 200 a 48-pixel logo is 0.24 inch wide, with
    // 300 a picture of h pixels is h/300 inch.
    QImage ScaleImage(const QImage &picture, int divisor) const;
    // A stat card at 340 pixels an inch, made smaller (keeping its proportions)
    // when it is wider than the page less 80 points.
    QImage ReScenROZImage(const QImage &card) const;

    // A map tile at 150 pixels an inch, its white border trimmed off first (an
    // all-white tile keeps its whole picture).
    QImage ScaleMapImage(const QImage &picture) const;

    void StepFile() { ++mFileNumber; }
    // "<mFileOutFolder>/<mFileName>_<mFileNumber>.JPG"
    QString pageFilePath() const;
};

} // namespace zorv::print
