/*
 * Sets up the painter and page model of a print job, on a paged device or on a white picture in
 * memory, and closes the job. Both constructors fill m_rect before m_painter begins, since the
 * picture painted on lives inside it. finish() must follow the last drawing call: the destructor
 * ends the painter but writes no page file.
 */
#include "PrintSurface.h"

#include "PrintingModule.h"

#include <QPagedPaintDevice>

namespace zorv::print {

PrintSurface::PrintSurface(QPagedPaintDevice &device, int left, int top)
    : m_rect(std::make_unique<tRect>(left, top, device.height(), device.width(), device.logicalDpiX(),
                                     device.logicalDpiY(), device.height(), device.width())) {
    m_rect->mDevice = &device;
    m_painter.begin(&device);
}

PrintSurface::PrintSurface(const QSize &pagePixels, int dpi, const QString &folder, const QString &baseName)
    : m_rect(std::make_unique<tRect>(0, 0, pagePixels.height(), pagePixels.width(), dpi, dpi, pagePixels.height(),
                                     pagePixels.width())) {
    tRect &r = *m_rect;
    r.mFilePrinter = true;
    r.mFileOutFolder = folder;
    r.mFileName = baseName;
    r.mFilePicture = QImage(pagePixels, QImage::Format_RGB32);
    r.mFilePicture.fill(Qt::white);
    // The page files record the resolution the pages were drawn at.
    const int dotsPerMeter = int(dpi / 0.0254 + 0.5);
    // At 300 dpi the value is 300 / 0.0254 + 0.5 = 11811.5, cut to 11811.
    r.mFilePicture.setDotsPerMeterX(dotsPerMeter);
    r.mFilePicture.setDotsPerMeterY(dotsPerMeter);
    m_painter.begin(&r.mFilePicture);
}

PrintSurface::~PrintSurface() {
    if (m_painter.isActive())
        m_painter.end();
}

bool PrintSurface::finish() {
    if (m_finished)
        return m_rect->mError.isEmpty();
    m_finished = true;
    bool ok = true;
    // The page is saved before the painter ends, because HandleEndPage clears the picture through
    // it.
    if (m_rect->mFilePrinter && m_painter.isActive())
        ok = PrintingModule::HandleEndPage(*m_rect, m_painter, false);
    if (m_painter.isActive())
        m_painter.end();
    return ok && m_rect->mError.isEmpty();
}

} // namespace zorv::print
