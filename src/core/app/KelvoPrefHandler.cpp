#include "KelvoPrefHandler.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace zorv {

KelvoPrefHandler::KelvoPrefHandler(const QString &file) : m_file(file) {
    read();
}

QString KelvoPrefHandler::defaultFile() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("Zorv_Prefs"));
}

void KelvoPrefHandler::read() {
    QFile in(m_file);
    if (!in.open(QIODevice::ReadOnly))
        return; // missing or unreadable: every key takes its default
    QDomDocument doc;
    if (!doc.setContent(&in))
        return; // malformed: the same, without a word
    for (QDomNode node = doc.documentElement().firstChild(); !node.isNull(); node = node.nextSibling()) {
        const QDomElement element = node.toElement();
        if (element.isNull())
            continue;
        const QDomNode first = element.firstChild();
        // An element without a text child holds an empty value: the key reads as missing.
        if (first.isText())
            m_dict.insert(element.tagName(), first.toText().data());
    }
}

QString KelvoPrefHandler::GetValueForKey(const QString &key, const QString &defaultValue) const {
    const auto it = m_dict.constFind(key);
    return it == m_dict.constEnd() ? defaultValue : *it;
}

void KelvoPrefHandler::SetValueForKey(const QString &key, const QString &value) {
    m_dict.insert(key, value);
}

bool KelvoPrefHandler::Flush() const {
    QDomDocument doc;
    doc.appendChild(
        doc.createProcessingInstruction(QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
    QDomElement root = doc.createElement(QStringLiteral("Preferences"));
    doc.appendChild(root);
    for (auto it = m_dict.constBegin(); it != m_dict.constEnd(); ++it) {
        QDomElement element = doc.createElement(it.key());
        element.appendChild(doc.createTextNode(it.value()));
        root.appendChild(element);
    }
    QDir().mkpath(QFileInfo(m_file).absolutePath());
    QSaveFile out(m_file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(doc.toByteArray(2));
    return out.commit();
}

} // namespace zorv
