// The scenario exchange file. Whatever bytes it holds, reading gives either
// contents or a reason, never both and never a crash; every value kept stays
// within its limit; and contents written and read again are the same contents.
#include "FuzzSupport.h"
#include "common/ExchangeValues.h"
#include "exchange/ScenarioFile.h"

using namespace zorv::exchange;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz::ensureQt();
    const ScenarioFileRead read = ScenarioFile::read(fuzz::bytesOf(data, size));
    FUZZ_CHECK(read.ok() == read.error.isEmpty(), "a file gives contents or a reason, never both");
    if (!read.ok())
        return 0;
    const ScenarioFileContents &c = *read.contents;
    for (const ScenarioFileData &data : c.scenarios)
        for (auto it = data.constBegin(); it != data.constEnd(); ++it)
            FUZZ_CHECK(it.value().size() <= zorv::ExchangeValues::MaxPictureChars, "no value is longer than its limit");
    const ScenarioFileRead again = ScenarioFile::read(ScenarioFile::toBytes(c));
    FUZZ_CHECK(again.ok(), "what the writer wrote can be read");
    // The writer always writes a scenario's data element, empty or not.
    ScenarioFileContents expected = c;
    if (expected.scenarios.isEmpty())
        expected.scenarios = {ScenarioFileData{}};
    FUZZ_CHECK(*again.contents == expected, "contents written and read again are equal");
    return 0;
}
