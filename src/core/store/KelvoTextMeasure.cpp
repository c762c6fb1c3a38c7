// KelvoPictureStuff: the height of a wrapped text block, for laying out cards.
#include "KelvoPictureStuff.h"

#include <QFontMetrics>
#include <QLoggingCategory>
#include <QPainter>

#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcPictures, "zorv.pictures")

namespace zorv::KelvoPictureStuff {

int RealStringHeight(QPainter &surface, const QString &text, int wrapWidth) {
    // Guards the division by wrapWidth below.
    if (wrapWidth <= 0)
        return 0;
    // Stands in for the text with one "M " per two characters, so the estimate depends on the
    // length alone, not on the actual letters or line breaks.
    QString probe;
    for (int n = 1; n <= text.size() / 2; ++n)
        probe += QStringLiteral("M ");
    const QFontMetrics fm(surface.font());
    const double width = fm.horizontalAdvance(probe);
    // Width in lines times line height: an advance of 400 wrapped at 100 with height 16 gives 64,
    // and an ascent of 12 makes the estimate 76.
    const double exact = width / wrapWidth * fm.height();
    int estimate = int(std::floor(exact + fm.ascent()));
    if (estimate < exact)
        estimate += 1;
    const int toolkit =
        surface.boundingRect(QRect(0, 0, wrapWidth, 1 << 20), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text)
            .height();
    qCInfo(lcPictures).noquote() << QStringLiteral("RH=%1 RX=%2").arg(estimate).arg(toolkit);
    return std::max(estimate, toolkit);
}

} // namespace zorv::KelvoPictureStuff
