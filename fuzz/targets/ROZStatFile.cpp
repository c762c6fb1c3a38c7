// The stat exchange file (root ZorvROZStatExport), as other players send it.
// Whatever bytes arrive, the reader accepts items or gives a sentence for the
// user, never both and never neither; items that were read are written, and
// the written file reads back to the very same items.
#include "exchange/ROZStatFile.h"
#include "FuzzSupport.h"

namespace ex = zorv::exchange;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz::ensureQt();
    const ex::ROZStatParse read = ex::ParseROZStatXml(fuzz::bytesOf(data, size));
    FUZZ_CHECK(read.items.has_value() == read.error.isEmpty(),
               "a file gives items or a reason, not both and not neither");
    if (!read.items)
        return 0;
    const ex::ROZStatParse again = ex::ParseROZStatXml(ex::WriteROZStatXml(*read.items));
    FUZZ_CHECK(again.items.has_value(), "a written file reads back");
    FUZZ_CHECK(*again.items == *read.items, "what was written reads back the same");
    return 0;
}
