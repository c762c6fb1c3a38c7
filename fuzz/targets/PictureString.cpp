// Picture strings. Any bytes, as the JPEG inside a picture string, decode to no
// picture or to one within the pixel cap, and a header declaring more is
// refused without decoding; a decoded picture encodes again and reads back at
// its size; a logo thumbnail built from any string has its fixed size.
#include "FuzzSupport.h"
#include "store/KelvoPictureStuff.h"

#include <QBuffer>
#include <QImageReader>

namespace K = zorv::KelvoPictureStuff;

namespace {

// Pictures declaring between this and the cap are valid input, but decoding
// garbage that large exercises only Qt and libjpeg, at a second a try under the
// sanitizers: the fuzzer's time is better spent on the rest.
constexpr qint64 DecodedPixels = 512 * 512;

qint64 declaredPixels(const QByteArray &bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const QSize size = QImageReader(&buffer, "JPEG").size();
    return size.isValid() ? qint64(size.width()) * size.height() : 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz::ensureQt();
    const QByteArray bytes = fuzz::bytesOf(data, size);
    const QString string = K::EncodeBase64Lines(bytes);
    const qint64 declared = declaredPixels(bytes);
    if (declared > K::MaxPicturePixels) {
        // Refused from the header alone: a stall here would show as a fuzzer timeout.
        FUZZ_CHECK(K::StringToPicture(string).isNull(), "a picture declaring more than the cap is refused");
        return 0;
    }
    if (declared > DecodedPixels)
        return 0;
    const QImage picture = K::StringToPicture(string);
    if (!picture.isNull()) {
        FUZZ_CHECK(qint64(picture.width()) * picture.height() <= K::MaxPicturePixels,
                   "a decoded picture is within the pixel cap");
        const QString again = K::PictureToString(picture);
        FUZZ_CHECK(!again.isEmpty(), "a decoded picture encodes");
        FUZZ_CHECK(K::StringToPicture(again).size() == picture.size(), "an encoded picture reads back at its size");
    }
    FUZZ_CHECK(K::MakeSmallPictFromString(string, string).size() == QSize(16, 16), "a logo thumbnail has its size");
    return 0;
}
