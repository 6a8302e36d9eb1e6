// Fuzzes the reader of the connection file ("dbconnection"): whatever the
// file holds, the database it names is one line without its line end or
// the blanks around it, found in the text.
#include "FuzzCommon.h"

#include "data/UnitBVDBConnect.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const std::string Text(reinterpret_cast<const char*>(Data), Size);
    const std::string Named = TDataModuleBVDBConnect::DatabaseNamedIn(Text);
    if (Named.empty())
        return 0;
    BV_FUZZ_CHECK(Named.find('\n') == std::string::npos);
    for (const char Blank : {' ', '\t', '\r'}) {
        BV_FUZZ_CHECK(Named.front() != Blank && Named.back() != Blank);
    }
    BV_FUZZ_CHECK(Text.find(Named) != std::string::npos);
    // The line as the program writes it, and with whatever follows it, names
    // the same database.
    BV_FUZZ_CHECK(TDataModuleBVDBConnect::DatabaseNamedIn(Named + "\r\n" + Text) == Named ||
                  Named.rfind("\xEF\xBB\xBF", 0) == 0);
    return 0;
}
