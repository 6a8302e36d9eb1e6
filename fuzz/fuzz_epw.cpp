// Fuzzes the EPW reader: whatever it accepts is a whole year of hours in
// order, and the climate computed from it is finite.
#include "FuzzCommon.h"

#include "climate/ClimateProfile.h"
#include "climate/EpwFile.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    try {
        const TEpwFile File = ParseEpw(std::string_view(reinterpret_cast<const char*>(Data), Size));
        BV_FUZZ_CHECK(File.Hours.size() ==
                      static_cast<size_t>(File.LeapYear ? kEpwHoursPerLeapYear : kEpwHoursPerYear));
        const TClimateProfile P = ClimateProfileFromEpw(File, "fuzz.epw");
        for (const TClimateMonth& M : P.Months) {
            BV_FUZZ_CHECK(M.Hours > 0);
            for (double V : {M.Temp, M.RadHor, M.RadSouth, M.RadEast, M.RadWest, M.RadNorth}) {
                BV_FUZZ_CHECK(std::isfinite(V));
            }
        }
    } catch (const EEpwError&) {
    }
    return 0;
}
