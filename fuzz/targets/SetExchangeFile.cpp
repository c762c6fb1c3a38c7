// The set exchange file (root ZorvSetExport), as other players send it.
// Whatever bytes arrive, the reader gives contents or a message saying what is
// wrong, never both and never neither; contents read are written, and the
// written file reads back to contents that write the very same file.
#include "FuzzSupport.h"
#include "catalog/SetFile.h"

namespace SetFile = zorv::catalog::SetFile;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz::ensureQt();
    const zorv::catalog::SetFileRead read =
        SetFile::read(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    FUZZ_CHECK(!read.cancelled, "nothing cancels a read without a control");
    FUZZ_CHECK(read.ok() == read.error.isEmpty(), "a file gives contents or a reason, not both and not neither");
    if (!read.ok())
        return 0;
    const QByteArray written = SetFile::toBytes(*read.contents);
    const zorv::catalog::SetFileRead again = SetFile::read(written);
    FUZZ_CHECK(again.ok(), "a written file reads back");
    FUZZ_CHECK(SetFile::toBytes(*again.contents) == written, "what was read back writes the same file");
    return 0;
}
