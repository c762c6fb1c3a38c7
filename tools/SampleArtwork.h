#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>

// Pictures and sounds drawn for the sample catalog. All invented here.
namespace sample {

enum class Emblem { Star, Cross, Circle, Diamond, Bars, Triangle };

struct LogoPair {
    QImage logo; // 48 x 48
    QImage mask; // 48 x 48, black opaque, white transparent
};

LogoPair drawArmyLogo(Emblem emblem, QColor main, QColor accent);
// A figure card picture: a vehicle or a soldier silhouette on a tinted ground.
QImage drawFigure(const QString &label, bool vehicle, QColor tint, int variant);
// A 300 x 168 map tile: ground colour with roads, trees, water or buildings.
QImage drawMapTile(int variant);
// A short page-flip sound: a filtered noise burst, 16-bit mono PCM WAV.
QByteArray makeFlipSound();

} // namespace sample
