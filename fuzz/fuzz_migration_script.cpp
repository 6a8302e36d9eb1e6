// Fuzzes the reader of the migration script ("RunAndRemove.sql"): the
// statements it runs keep every line of the file, and the checksum that
// recognises a script that ran depends on every byte.
#include "FuzzCommon.h"

#include "data/UnitBVDBConnect.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const std::string Text(reinterpret_cast<const char*>(Data), Size);
    const auto Script = TDataModuleBVDBConnect::ReadMigrationScript(Text);
    // No line end is lost or made: the statements hold each LF of the text
    // (after a byte order mark) as CR LF, save a last one.
    size_t Ends = 0;
    for (const char C : Text.substr(Text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0))
        Ends += C == '\n';
    size_t Joins = 0;
    for (const char C : Script.Sql)
        Joins += C == '\n';
    BV_FUZZ_CHECK(Joins <= Ends && Ends <= Joins + 1);
    BV_FUZZ_CHECK(Script.Sql.size() <= Text.size() + Ends);
    // The checksum: 16 hex digits, "-", the number of bytes.
    const std::string& Sum = Script.Checksum;
    BV_FUZZ_CHECK(Sum.size() > 17 && Sum[16] == '-');
    BV_FUZZ_CHECK(Sum.find_first_not_of("0123456789abcdef") == 16);
    BV_FUZZ_CHECK(Sum.substr(17) == std::to_string(Size));
    if (Size > 0) {
        std::string Other = Text;
        Other[Size / 2] = static_cast<char>(Other[Size / 2] ^ 0x01);
        BV_FUZZ_CHECK(TDataModuleBVDBConnect::ReadMigrationScript(Other).Checksum != Sum);
    }
    return 0;
}
