// A picture file dropped on (or browsed into) a picture well: whatever bytes
// it holds, reading gives no picture or one the well can use, and the well's
// square and wide pictures have the well's size and come back at that size
// from the picture strings they are stored as.
#include "FuzzSupport.h"
#include "common/WellPicture.h"
#include "store/KelvoPictureStuff.h"

using namespace zorv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz::ensureQt();
    const QString file = fuzz::scratchDir() + QStringLiteral("/dropped");
    fuzz::writeFile(file, fuzz::bytesOf(data, size));
    const QImage picture = WellPicture::ReadPictureFile(file);
    if (picture.isNull())
        return 0;
    FUZZ_CHECK(picture.width() > 0 && picture.height() > 0, "a picture read has pixels");
    const QImage square = WellPicture::SquarePicture(picture, 64);
    FUZZ_CHECK(square.size() == QSize(64, 64), "the square picture has the well's size");
    const QImage wide = WellPicture::WidePicture(picture, 120, 40);
    FUZZ_CHECK(wide.size() == QSize(120, 40), "the wide picture has the well's size");
    for (const QImage &well : {square, wide}) {
        const QString stored = KelvoPictureStuff::PictureToString(well);
        FUZZ_CHECK(!stored.isEmpty(), "the well's picture can be stored");
        FUZZ_CHECK(KelvoPictureStuff::StringToPicture(stored).size() == well.size(),
                   "the stored picture reads back at its size");
    }
    return 0;
}
