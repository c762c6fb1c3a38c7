#pragma once

#include "tRect.h"

#include <QPainter>

#include <memory>

class QPagedPaintDevice;

namespace zorv::print {

// Where a print job draws: a painter on a paged device (a printer, or a PDF
// writer) or on a page picture saved as one JPEG file per page, together with
// the job's page model. Documents draw through painter() and end pages with
// PrintingModule::HandleEndPage.
class PrintSurface {
public:
    // Pages of a printer or PDF writer; the page model takes the device's
    // printable size and resolution. left and top are kept in the page model.
    explicit PrintSurface(QPagedPaintDevice &device, int left = 0, int top = 0);
    // Pages as JPEG files "<baseName>_<n>.JPG" in folder, drawn at dpi.
    PrintSurface(const QSize &pagePixels, int dpi, const QString &folder, const QString &baseName);
    ~PrintSurface();
    PrintSurface(const PrintSurface &) = delete;
    PrintSurface &operator=(const PrintSurface &) = delete;

    bool isActive() const { return m_painter.isActive(); }
    tRect &rect() { return *m_rect; }
    QPainter &painter() { return m_painter; }

    // Ends the job: writes the last page file (files), ends the painter. False
    // when a page could not be written (rect().mError tells why).
    bool finish();

private:
    std::unique_ptr<tRect> m_rect;
    QPainter m_painter;
    bool m_finished = false;
};

} // namespace zorv::print
