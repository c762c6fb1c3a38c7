// Picture strings. Any bytes, as the JPEG inside a picture string, decode to no
// picture or to one within the pixel cap, without stalling on a size the header
// merely declares; a decoded picture encodes again and reads back at its size;
// the logo thumbnails built from any strings have their fixed sizes.
#include "FuzzSupport.h"
#include "store/KelvoPictureStuff.h"

namespace K = zorv::KelvoPictureStuff;

namespace {

// Encoding is the codec's own round trip; on huge pictures it only costs time.
constexpr qint64 RoundTripPixels = 1024 * 1024;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz::ensureQt();
    const QString string = K::EncodeBase64Lines(fuzz::bytesOf(data, size));
    const QImage picture = K::StringToPicture(string);
    if (!picture.isNull()) {
        const qint64 pixels = qint64(picture.width()) * picture.height();
        FUZZ_CHECK(pixels <= K::MaxPicturePixels, "a decoded picture is within the pixel cap");
        if (pixels <= RoundTripPixels) {
            const QString again = K::PictureToString(picture);
            FUZZ_CHECK(!again.isEmpty(), "a decoded picture encodes");
            FUZZ_CHECK(K::StringToPicture(again).size() == picture.size(), "an encoded picture reads back at its size");
        }
    }
    FUZZ_CHECK(K::MakeSmallPictFromString(string, string).size() == QSize(16, 16), "the small logo is 16 x 16");
    FUZZ_CHECK(K::MakeMediumPictFromString(string, QString()).size() == QSize(48, 40), "the medium logo is 48 x 40");
    return 0;
}
