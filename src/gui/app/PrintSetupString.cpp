/*
 * Turns a printer's page setup into compact JSON text and back. from() takes a snapshot of the
 * printer, and apply() sets another printer from it in a fixed order: printer, paper, orientation,
 * margins, resolution. The two share their key names, so a key has to be changed in both.
 */
#include "PrintSetupString.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

namespace zorv::gui::PrintSetupString {

QString from(const QPrinter &printer) {
    const QPageLayout layout = printer.pageLayout();
    const QMarginsF m = layout.margins(QPageLayout::Millimeter);
    QJsonObject o;
    o.insert(QStringLiteral("printer"), printer.printerName());
    o.insert(QStringLiteral("page"), layout.pageSize().key());
    // The id identifies a standard size; the millimetre sizes below are what apply() needs when
    // the id is Custom.
    o.insert(QStringLiteral("pageId"), int(layout.pageSize().id()));
    o.insert(QStringLiteral("widthMM"), layout.pageSize().size(QPageSize::Millimeter).width());
    o.insert(QStringLiteral("heightMM"), layout.pageSize().size(QPageSize::Millimeter).height());
    o.insert(QStringLiteral("landscape"), layout.orientation() == QPageLayout::Landscape);
    // These numbers are written with a decimal point in any locale, so commas only separate them:
    // "10,10,12.5,10" splits back into four values.
    o.insert(QStringLiteral("margins"),
             QStringLiteral("%1,%2,%3,%4").arg(m.left()).arg(m.top()).arg(m.right()).arg(m.bottom()));
    o.insert(QStringLiteral("resolution"), printer.resolution());
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

void apply(const QString &setup, QPrinter &printer) {
    if (setup.isEmpty())
        return;
    const QJsonDocument doc = QJsonDocument::fromJson(setup.toUtf8());
    if (!doc.isObject())
        return;
    const QJsonObject o = doc.object();
    // Selected first, so that the settings below are made on the named printer.
    if (const QString name = o.value(QStringLiteral("printer")).toString(); !name.isEmpty())
        printer.setPrinterName(name);
    // A setup without a page id falls back to A4.
    const auto id = QPageSize::PageSizeId(o.value(QStringLiteral("pageId")).toInt(int(QPageSize::A4)));
    QPageSize size = id == QPageSize::Custom ? QPageSize(QSizeF(o.value(QStringLiteral("widthMM")).toDouble(),
                                                                o.value(QStringLiteral("heightMM")).toDouble()),
                                                         QPageSize::Millimeter)
                                             : QPageSize(id);
    if (size.isValid())
        printer.setPageSize(size);
    printer.setPageOrientation(o.value(QStringLiteral("landscape")).toBool() ? QPageLayout::Landscape
                                                                             : QPageLayout::Portrait);
    // Margins follow paper and orientation, which define the page they must fit. A missing entry
    // splits into one piece, not four, and the printer's margins stay.
    const QStringList m = o.value(QStringLiteral("margins")).toString().split(',');
    if (m.size() == 4)
        printer.setPageMargins(QMarginsF(m[0].toDouble(), m[1].toDouble(), m[2].toDouble(), m[3].toDouble()),
                               QPageLayout::Millimeter);
    // A missing resolution reads as 0 and is skipped.
    if (const int dpi = o.value(QStringLiteral("resolution")).toInt(); dpi > 0)
        printer.setResolution(dpi);
}

} // namespace zorv::gui::PrintSetupString
