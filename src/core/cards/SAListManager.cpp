#include "SAListManager.h"

#include "store/Database.h"
#include "store/Statement.h"

#include <QFont>
#include <QHash>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace zorv::cards::SAListManager {

using store::Statement;

namespace {

QList<qint64> listedIds(const QString &saList) {
    QList<qint64> ids;
    for (const QString &part : saList.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 id = part.trimmed().toLongLong(&ok);
        if (ok)
            ids << id;
    }
    return ids;
}

// Fills the stat values of a row whose columns are Speed, DefFront, DefRear,
// AI1, AI2, AI3, AT1, AT2, AT3 from column first on.
void fillStats(StatsObject &s, const Statement &st, int first) {
    s.mSpeed = st.text(first);
    s.mDefFront = st.toInt(first + 1);
    s.mDefRear = st.toInt(first + 2);
    s.mAT1 = dashWhenEmpty(st.text(first + 3));
    s.mAT2 = dashWhenEmpty(st.text(first + 4));
    s.mAT3 = dashWhenEmpty(st.text(first + 5));
    s.mAI1 = dashWhenEmpty(st.text(first + 6));
    s.mAI2 = dashWhenEmpty(st.text(first + 7));
    s.mAI3 = dashWhenEmpty(st.text(first + 8));
}

QString outputText(const QList<SATagObject> &list, QList<QPair<int, int>> *headerRuns) {
    QString text;
    for (const SATagObject &sa : list) {
        const int start = int(text.size());
        text += sa.mHeader;
        if (headerRuns)
            headerRuns->append({start, int(sa.mHeader.size())});
        text += QLatin1Char('\n');
        text += sa.mText.isEmpty() ? QStringLiteral(" \n") : sa.mText + QStringLiteral("\n\n");
    }
    return text;
}

} // namespace

QString dashWhenEmpty(const QString &value) {
    return value.isEmpty() ? QStringLiteral("-") : value;
}

std::optional<StatsObject> getStatsOB(qint64 unitRowId, store::Database &player, store::Database &catalog,
                                      bool ownStats, QString *catalogSAList) {
    if (catalogSAList)
        catalogSAList->clear();
    if (ownStats) {
        Statement st = player.prepare(QStringLiteral(
            "SELECT Speed, DefFront, DefRear, AI1, AI2, AI3, AT1, AT2, AT3, ROZWarZones, SACount FROM UnitStatsTable "
            "WHERE FigureID=?1"));
        st.bind(1, unitRowId);
        if (st.next()) {
            StatsObject s;
            fillStats(s, st, 0);
            s.mHHRWZ = st.text(9);
            const int saCount = st.toInt(10);
            if (!st.next()) { // exactly one row
                if (saCount > 0)
                    s.mSot = GetHHRSAArray(unitRowId, player);
                return s;
            }
        }
    }
    Statement unit = player.prepare(QStringLiteral("SELECT FigureID FROM UnitsTable WHERE rowid=?1"));
    unit.bind(1, unitRowId);
    if (!unit.next())
        return std::nullopt;
    const qint64 figureId = unit.integer(0);
    if (unit.next())
        return std::nullopt;
    Statement fig = catalog.prepare(QStringLiteral(
        "SELECT Speed, DefFront, DefRear, AI1, AI2, AI3, AT1, AT2, AT3, SAList FROM FigureTable WHERE rowid=?1"));
    fig.bind(1, figureId);
    if (!fig.next())
        return std::nullopt;
    StatsObject s;
    fillStats(s, fig, 0);
    const QString saList = fig.text(9);
    if (catalogSAList)
        *catalogSAList = saList;
    s.mSot = GetSAArray(catalog, saList);
    return s;
}

QList<SATagObject> GetSAArray(store::Database &catalog, const QString &saList) {
    const QList<qint64> ids = listedIds(saList);
    if (ids.isEmpty())
        return {};
    QStringList numbers;
    for (qint64 id : ids)
        numbers << QString::number(id);
    QHash<qint64, SATagObject> found;
    Statement st = catalog.prepare(QStringLiteral("SELECT Header, Text, rowid FROM SATable WHERE rowid IN (%1)")
                                       .arg(numbers.join(QLatin1Char(','))));
    while (st.next())
        found.insert(st.integer(2), SATagObject(st.text(0), st.text(1), st.integer(2)));
    QList<SATagObject> out;
    for (qint64 id : ids)
        if (auto it = found.constFind(id); it != found.cend())
            out << *it;
    return out;
}

QList<SATagObject> GetHHRSAArray(qint64 unitRowId, store::Database &player) {
    QList<SATagObject> out;
    Statement st =
        player.prepare(QStringLiteral("SELECT Header,Text, rowid FROM SATable WHERE FigureID=?1 ORDER BY rowid"));
    st.bind(1, unitRowId);
    while (st.next())
        out << SATagObject(st.text(0), st.text(1), st.integer(2));
    return out;
}

QList<SATagObject> GetQAArray(store::Database &catalog, qint64 typeId, const QString &saList) {
    QStringList conditions{QStringLiteral("TypeList LIKE ?1")};
    QStringList patterns{QStringLiteral("%/%1/%").arg(typeId)};
    for (const QString &part : saList.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString id = part.trimmed();
        if (id.isEmpty())
            continue;
        patterns << QStringLiteral("%/") + id + QStringLiteral("/%");
        conditions << QStringLiteral("SAList LIKE ?%1").arg(patterns.size());
    }
    Statement st = catalog.prepare(QStringLiteral("SELECT HeaderText, QAText, rowid FROM QATable WHERE ") +
                                   conditions.join(QStringLiteral(" OR ")));
    for (int i = 0; i < patterns.size(); ++i)
        st.bind(i + 1, patterns[i]);
    QList<SATagObject> out;
    while (st.next())
        out << SATagObject(st.text(0), st.text(1), st.integer(2));
    return out;
}

QString PlainTextOutput(const QList<SATagObject> &list) {
    return outputText(list, nullptr);
}

void CreateTextOutput(QTextDocument &field, const QList<SATagObject> &list) {
    field.clear();
    if (list.isEmpty())
        return;
    QList<QPair<int, int>> headers;
    const QString text = outputText(list, &headers);
    QTextCursor cursor(&field);
    QTextCharFormat plain;
    plain.setFontFamilies({QStringLiteral("courier")});
    plain.setFontPointSize(11);
    plain.setFontWeight(QFont::Normal);
    cursor.insertText(text, plain);
    QTextCharFormat bold = plain;
    bold.setFontPointSize(12);
    bold.setFontWeight(QFont::Bold);
    for (const auto &[start, length] : headers) {
        cursor.setPosition(start);
        cursor.setPosition(start + length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(bold);
    }
}

void CreateQATextOutput(QTextDocument &field, const QList<SATagObject> &list) {
    CreateTextOutput(field, list);
}

} // namespace zorv::cards::SAListManager
