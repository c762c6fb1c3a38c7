#pragma once

#include <QString>
#include <QStringList>

#include <bitset>

namespace zorv {

// What the web page shows: the ticked boxes of the export sheet. The option
// string lists the ticked indexes in ascending order, each followed by ";"
// ("0;1;6;"), and a part is written when the string holds its index and ";".
class WebExportOptions {
public:
    enum Option {
        ShowPieces = 0,
        ShowAvailability = 1,
        ShowPlayerInfo = 2,
        OnlyForSale = 3,
        ShowForSale = 4,
        ShowPrice = 5,
        ShowArmyTotals = 6,
        ShowRanking = 7,
        ShowUnitsPerType = 8,
        ShowCosts = 9,
        Count = 10
    };

    WebExportOptions() = default;

    static WebExportOptions fromTags(const QString &tags) {
        WebExportOptions o;
        for (const QString &part : tags.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            bool ok = false;
            const int i = part.toInt(&ok);
            if (ok && i >= 0 && i < Count)
                o.m_set.set(size_t(i));
        }
        return o;
    }

    QString tags() const {
        QString s;
        for (int i = 0; i < Count; ++i)
            if (m_set.test(size_t(i)))
                s += QString::number(i) + QLatin1Char(';');
        return s;
    }

    bool has(Option o) const { return m_set.test(size_t(o)); }
    void set(Option o, bool on = true) { m_set.set(size_t(o), on); }

    // The boxes ticked when the sheet opens: 0, 1, 2, 6, 8 and 9.
    static WebExportOptions defaults() { return fromTags(QStringLiteral("0;1;2;6;8;9;")); }

private:
    std::bitset<Count> m_set;
};

} // namespace zorv
