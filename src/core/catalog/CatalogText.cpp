#include "CatalogText.h"

#include "store/KelvoPictureStuff.h"

#include <algorithm>

namespace zorv::catalog::CatalogText {

namespace {
constexpr qint64 Saturation = 1000000000;
}

qint64 leadingNumber(QStringView text) {
    int i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+')) {
        negative = text.at(i) == u'-';
        ++i;
    }
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            break;
        value = std::min(value * 10 + (c - u'0'), Saturation);
    }
    return negative ? -value : value;
}

QString storedName(const QString &typed) {
    return KelvoPictureStuff::B64ToString(KelvoPictureStuff::StringToB64(typed));
}

bool isNameLongEnough(const QString &typed) {
    return storedName(typed).size() >= 2;
}

} // namespace zorv::catalog::CatalogText
