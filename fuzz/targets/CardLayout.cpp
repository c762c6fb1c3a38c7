// The card layout file of the stat cards. Whatever bytes it holds, reading
// gives either a layout (with no reason given) or a reason and nothing else
// set; every number stays within the reader's bounds and every text within its
// length, so no card drawn from it can ask for an absurd size; and the layout
// read, written as a layout file and read again, is the same layout.
#include "FuzzSupport.h"
#include "cards/ROZDescriptor.h"

#include <cstdlib>

using zorv::cards::ROZDescriptor;

namespace {

bool bounded(int n) {
    return std::abs(n) <= ROZDescriptor::MaxMagnitude;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz::ensureQt();
    const QByteArray bytes = fuzz::bytesOf(data, size);
    const ROZDescriptor d = ROZDescriptor::Parse(bytes);
    if (!d.IsOK()) {
        FUZZ_CHECK(!d.mError.isEmpty(), "a layout that is refused says why");
        ROZDescriptor empty;
        empty.mError = d.mError;
        FUZZ_CHECK(d == empty, "a refused layout sets nothing");
        return 0;
    }
    FUZZ_CHECK(d.mError.isEmpty(), "an accepted layout carries no reason");
    for (int n : {d.mArmyLogoX,
                  d.mArmyLogoY,
                  d.mUnitNameX,
                  d.mUnitNameY,
                  d.mUnitFontSize,
                  d.mSetIDX,
                  d.mSetIDY,
                  d.mSetIDFontSize,
                  d.mTheaterX,
                  d.mTheaterY,
                  d.mTheaterFontSize,
                  d.mWZX,
                  d.mWZY,
                  d.mWZFontSize,
                  d.mTypeInfoX,
                  d.mTypeInfoY,
                  d.mTypeInfoFontSize,
                  d.mTypeInfoMaxWid,
                  d.mUnitPicX,
                  d.mUnitPicY,
                  d.mWZMaxWid,
                  d.mWZMaxHi,
                  d.mStatS,
                  d.mStatM,
                  d.mStatL,
                  d.mStatN,
                  d.mStatL1,
                  d.mStatL2,
                  d.mStatL3,
                  d.mStatFontSize,
                  d.mSAX,
                  d.mSAY,
                  d.mSAFontSize,
                  d.mSAMaxWid,
                  d.mSAMaxHi,
                  d.mSAHX,
                  d.mSAHY,
                  d.mSAHFontSize})
        FUZZ_CHECK(bounded(n), "every number is held within the reader's bounds");
    for (const QString *t : {&d.mTheaterText, &d.mStatHS, &d.mStatHM, &d.mStatHL, &d.mSAHText})
        FUZZ_CHECK(t->size() <= ROZDescriptor::MaxTextLength, "every text is cut to the reader's length");
    const ROZDescriptor again = ROZDescriptor::Parse(d.ToXml());
    FUZZ_CHECK(again.IsOK(), "a layout written reads back");
    FUZZ_CHECK(again == d, "a layout written reads back the same");
    return 0;
}
