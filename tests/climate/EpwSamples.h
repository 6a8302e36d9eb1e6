// Weather files in EPW format made for the tests: one year of hourly lines
// with the values a function gives.
#pragma once

#include <functional>
#include <sstream>
#include <string>

namespace bvtest {

struct THourValues {
    double Temp = 0, Global = 0, Direct = 0, Diffuse = 0;
};
using THourFn = std::function<THourValues(int Month, int Day, int Hour)>;

inline constexpr int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// An EPW file of one year: the header lines, then a line for every hour
// with the values Fn gives (16 fields: date, flags, dry bulb, the unused
// humidity, pressure and sky fields as zeros, global, direct, diffuse).
// Location is the LOCATION line after its keyword.
inline std::string MakeEpw(const std::string& Location, const THourFn& Fn, bool Leap = false) {
    std::ostringstream Os;
    Os << "LOCATION," << Location << "\r\n"
       << "DESIGN CONDITIONS,0\r\n"
       << "TYPICAL/EXTREME PERIODS,0\r\n"
       << "GROUND TEMPERATURES,0\r\n"
       << "HOLIDAYS/DAYLIGHT SAVINGS,No,0,0,0\r\n"
       << "COMMENTS 1,\"Made by hand - Period of Record=2001-2020; Jan=2005\"\r\n"
       << "COMMENTS 2,\"a test year\"\r\n"
       << "DATA PERIODS,1,1,Data,Monday, 1/ 1,12/31\r\n";
    for (int M = 1; M <= 12; ++M) {
        const int Days = (M == 2 && Leap) ? 29 : kMonthDays[M - 1];
        for (int D = 1; D <= Days; ++D) {
            for (int H = 1; H <= 24; ++H) {
                const THourValues V = Fn(M, D, H);
                Os << (Leap ? 2004 : 2005) << ',' << M << ',' << D << ',' << H << ",60,?9?9?9?9E0," << V.Temp
                   << ",0,80,101300,0,0,0," << V.Global << ',' << V.Direct << ',' << V.Diffuse << "\r\n";
            }
        }
    }
    return Os.str();
}

} // namespace bvtest
