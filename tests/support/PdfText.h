#pragma once

#include <algorithm>

#include <QDir>
#include <QImage>
#include <QList>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QStringList>

// The text of each page of a PDF file, as poppler's pdftotext reads it (the
// test command installs poppler-utils). Empty when the file cannot be read.
inline QStringList pdfPageTexts(const QString &file) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast(); // the form feed after the last page
    return pages;
}

// One word of a PDF page and its box, in points from the page's top left.
struct PdfWord {
    QString text;
    QRectF box;
};

// A page of a PDF file: its size in points and its words in reading order.
struct PdfPage {
    QSizeF size;
    QList<PdfWord> words;

    // The text line by line from the top, each line's words from the left
    // joined by blanks (words whose tops lie within a point share a line).
    QStringList lines() const {
        QList<PdfWord> sorted = words;
        std::sort(sorted.begin(), sorted.end(),
                  [](const PdfWord &a, const PdfWord &b) { return a.box.top() < b.box.top(); });
        QList<QList<PdfWord>> rows;
        for (const PdfWord &w : sorted) {
            if (rows.isEmpty() || w.box.top() - rows.last().first().box.top() > 1)
                rows.append(QList<PdfWord>());
            rows.last().append(w);
        }
        QStringList out;
        for (QList<PdfWord> &row : rows) {
            std::sort(row.begin(), row.end(),
                      [](const PdfWord &a, const PdfWord &b) { return a.box.left() < b.box.left(); });
            QStringList texts;
            for (const PdfWord &w : row)
                texts << w.text;
            out << texts.join(QLatin1Char(' '));
        }
        return out;
    }
    QString text() const { return lines().join(QLatin1Char('\n')); }
    // The first word equal to text, or nullptr.
    const PdfWord *find(const QString &text) const {
        for (const PdfWord &w : words)
            if (w.text == text)
                return &w;
        return nullptr;
    }
};

inline QString unescapeXml(QString text) {
    return text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&apos;"), QStringLiteral("'"))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}

// Every page's words with their boxes (pdftotext -bbox). Empty when the file
// cannot be read.
inline QList<PdfPage> readPdfPages(const QString &file) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression page(QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\">"));
    static const QRegularExpression word(QStringLiteral("<word xMin=\"([\\d.-]+)\" yMin=\"([\\d.-]+)\" "
                                                        "xMax=\"([\\d.-]+)\" yMax=\"([\\d.-]+)\">([^<]*)</word>"));
    QList<PdfPage> pages;
    qsizetype from = 0;
    for (auto pm = page.globalMatch(html); pm.hasNext();) {
        const auto m = pm.next();
        pages.append({QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()), {}});
        from = m.capturedEnd();
        const qsizetype end = html.indexOf(QStringLiteral("</page>"), from);
        for (auto wm = word.globalMatch(html.mid(from, end - from)); wm.hasNext();) {
            const auto w = wm.next();
            const QPointF topLeft(w.captured(1).toDouble(), w.captured(2).toDouble());
            const QPointF bottomRight(w.captured(3).toDouble(), w.captured(4).toDouble());
            pages.last().words.append({unescapeXml(w.captured(5)), QRectF(topLeft, bottomRight)});
        }
    }
    return pages;
}

// The pages of a PDF file drawn as pictures at dpi (pdftoppm), for looking at
// what was printed besides the text. Empty when the file cannot be drawn.
inline QList<QImage> pdfPageImages(const QString &file, const QString &folder, int dpi = 50) {
    QProcess p;
    const QString prefix = QDir(folder).filePath(QStringLiteral("page"));
    p.start(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), file, prefix});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    QList<QImage> images;
    const QStringList names = QDir(folder).entryList({QStringLiteral("page-*.png")}, QDir::Files, QDir::Name);
    for (const QString &name : names)
        images.append(QImage(QDir(folder).filePath(name)));
    return images;
}
