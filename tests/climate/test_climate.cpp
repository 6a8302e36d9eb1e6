// The EPW reader and the monthly climate computed from a weather file, on
// small years made here whose monthly values are worked out by hand.
#include "climate/ClimateProfile.h"
#include "climate/EpwFile.h"
#include "climate/IsotropicSky.h"
#include "tests/climate/EpwSamples.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using bvtest::kMonthDays;
using bvtest::MakeEpw;
using bvtest::THourValues;

THourValues Nothing(int, int, int) { return {}; }

// ---------------------------------------------------------------------------
// Hand-worked months
// ---------------------------------------------------------------------------

// A place at 60 degrees north, 18 degrees east, in the time zone UTC+1: its
// solar time runs 4 min/degree x (18 - 15) = 12 minutes ahead of the clock,
// plus the equation of time.
//
// January, an overcast month: from 9:00 to 15:00 (hours 10 to 15) global =
// diffuse = 100 Wh/m2 and no direct radiation, otherwise nothing; the
// temperature -10 + (hour - 12.5) / 10, whose mean over hours 1..24 is -10.
//   RADHOR = 6 x 100 / 24 = 25.0 W/m2.
//   Every wall: 6 x (100 / 2 + 100 x 0.2 / 2) / 24 = 6 x 60 / 24 = 15.0 W/m2.
//
// February, a sun below the horizon: 800 Wh/m2 direct normal in the hour
// ending at 1:00 (its middle 0:30, hour angle about -170 degrees, the sun
// some 40 degrees below the horizon) and nothing else: every wall 0. A sun
// counted below the horizon would light the north wall (cos(incidence) =
// sin(lat + decl) > 0 there).
//
// April, a sun only at noon: 800 Wh/m2 direct normal in the hour ending at
// 12:00 of every day, nothing else. Its middle 11:30 is, in solar time,
// 11:30 + 12 min + E, hour angle w = 15 x (11.7 + E/60 - 12) = -4.5 + E/4
// degrees. Declination d and E by Spencer (B = 360 (n - 1) / 365):
//   1 April, n = 91:  d = 4.2423, E = -4.380 min, w = -5.5951,
//                     cos(inc) south = cos d sin 60 cos w - sin d cos 60
//                                    = 0.822551,
//                     east = -cos d sin w = 0.097231;
//   15 April, n = 105: d = 9.4808, E = -0.236, w = -4.5591: south 0.769135,
//                     east 0.078402;
//   30 April, n = 120: d = 14.5216, E = 2.878, w = -3.7806: south 0.711162,
//                     east 0.063829.
// Summed over the 30 days: south 23.011830, east 2.363533; the sun is west
// of south never (west 0) and north of the wall's plane never (north 0).
//   RADSOUTH = 800 x 23.011830 / 720 = 25.5687 W/m2,
//   RADEAST  = 800 x  2.363533 / 720 =  2.6261 W/m2.
// (The middle of the hour matters: at 12:00 the east wall would get half of
// that, at 11:00 nearly twice.)
THourValues SixtyNorth(int Month, int, int Hour) {
    THourValues V;
    if (Month == 1) {
        V.Temp = -10 + (Hour - 12.5) / 10;
        if (Hour >= 10 && Hour <= 15) {
            V.Global = V.Diffuse = 100;
        }
    } else if (Month == 2 && Hour == 1) {
        V.Direct = 800;
    } else if (Month == 4 && Hour == 12) {
        V.Direct = 800;
    }
    return V;
}

TEST(MonthlyClimate, HandWorkedMonthsAtSixtyNorth) {
    const TEpwFile File = ParseEpw(MakeEpw("Testort,,,,,60.0,18.0,1.0,12", SixtyNorth));
    const TClimateMonths M = MonthlyClimate(File);

    EXPECT_NEAR(M[0].Temp, -10.0, 1e-9);
    EXPECT_NEAR(M[0].RadHor, 25.0, 1e-9);
    for (double Wall : {M[0].RadSouth, M[0].RadEast, M[0].RadWest, M[0].RadNorth}) {
        EXPECT_NEAR(Wall, 15.0, 1e-9);
    }
    for (double Wall : {M[1].RadHor, M[1].RadSouth, M[1].RadEast, M[1].RadWest, M[1].RadNorth}) {
        EXPECT_EQ(Wall, 0.0);
    }
    EXPECT_NEAR(M[3].RadSouth, 25.5687, 1e-3);
    EXPECT_NEAR(M[3].RadEast, 2.6261, 1e-3);
    EXPECT_EQ(M[3].RadWest, 0.0);
    EXPECT_EQ(M[3].RadNorth, 0.0);
    EXPECT_EQ(M[3].RadHor, 0.0);
    for (int I = 0; I < 12; ++I) {
        EXPECT_EQ(M[static_cast<size_t>(I)].Days, kMonthDays[I]);
        EXPECT_EQ(M[static_cast<size_t>(I)].Hours, kMonthDays[I] * 24);
    }
}

// At the North Pole (90 degrees, longitude 0, UTC) the sun's elevation is
// the declination all day, and its azimuth turns 15 degrees an hour, so
// every wall sees the same sun: cos(incidence) = cos d cos(w - azimuth).
//
// June, a constant sun: every hour global 250, direct 400, diffuse 100
// Wh/m2. The hours' middles lie at w = 15 x (h - 0.5 + E/60 - 12), 24
// angles 15 degrees apart; for each wall the positive cosines of a day add
// up to 7.6608 (1 June), 7.6613 (15 June), 7.6605 (30 June), as E moves the
// angles by less than a degree about the half step; with cos d (d from
// 21.95 to 23.45 degrees, mean cos d = 0.920114):
//   beam = 400 x sum over the days of cos d x 7.661 / 720 = 117.484 W/m2,
//   every wall = 117.484 + 100 / 2 + 250 x 0.1 = 192.484 W/m2,
//   RADHOR = 250.
// December, the same direct beam with the sun below the horizon all month
// (d from -21.7 to -23.1 degrees) and nothing else: every wall 0.
THourValues NorthPole(int Month, int, int) {
    THourValues V;
    V.Temp = 1;
    if (Month == 6) {
        V.Global = 250;
        V.Direct = 400;
        V.Diffuse = 100;
    } else if (Month == 12) {
        V.Direct = 400;
    }
    return V;
}

TEST(MonthlyClimate, HandWorkedConstantSunAtThePole) {
    const TClimateMonths M = MonthlyClimate(ParseEpw(MakeEpw("Polen,,,,,90,0,0,0", NorthPole)));
    EXPECT_NEAR(M[5].RadHor, 250.0, 1e-9);
    for (double Wall : {M[5].RadSouth, M[5].RadEast, M[5].RadWest, M[5].RadNorth}) {
        EXPECT_NEAR(Wall, 192.484, 2e-3);
    }
    for (double Wall : {M[11].RadSouth, M[11].RadEast, M[11].RadWest, M[11].RadNorth}) {
        EXPECT_EQ(Wall, 0.0);
    }
    EXPECT_NEAR(M[11].Temp, 1.0, 1e-12);
}

// A leap year's file has 8784 lines: its February's means are over 29 days
// (29 February +29 degC, the other days 0: mean 29 x 24 / 696 = 1.0), while
// DAYS stays 28, as the monthly balance counts.
TEST(MonthlyClimate, LeapYearFileAveragesTwentyNineFebruaryDays) {
    const std::string Text = MakeEpw(
        "Skottort,,,,,60,18,1,0", [](int M, int D, int) { return THourValues{M == 2 && D == 29 ? 29.0 : 0.0}; },
        true);
    const TEpwFile File = ParseEpw(Text);
    EXPECT_TRUE(File.LeapYear);
    EXPECT_EQ(File.Hours.size(), static_cast<size_t>(kEpwHoursPerLeapYear));
    const TClimateMonths M = MonthlyClimate(File);
    EXPECT_EQ(M[1].Days, 28);
    EXPECT_EQ(M[1].Hours, 696);
    EXPECT_NEAR(M[1].Temp, 1.0, 1e-12);
    EXPECT_EQ(M[2].Hours, 744);
}

// The description names the station, the source, the period and the file;
// the proposed name is the city, or the file's name when the city is empty.
TEST(ClimateProfileFromEpw, NamesTheStationSourcePeriodAndFile) {
    const TEpwFile File =
        ParseEpw(MakeEpw("Kallbacka.AP,X,SWE,SRC-Test,012345,60.5,-18.25,1.0,42", Nothing));
    const TClimateProfile P = ClimateProfileFromEpw(File, "/tmp/x/SWE_Kallbacka.epw");
    EXPECT_EQ(P.Name, "Kallbacka.AP");
    for (const char* Part : {"Kallbacka.AP, X, SWE (WMO 012345)", "60,50\u00b0 N 18,25\u00b0 V", "42 m \u00f6.h.",
                             "SRC-Test", "Made by hand", "Period 2001\u20132020", "Fil SWE_Kallbacka.epw."}) {
        EXPECT_NE(P.Info.find(Part), std::string::npos) << Part << " in " << P.Info;
    }
    const TClimateProfile Unnamed =
        ClimateProfileFromEpw(ParseEpw(MakeEpw(",,,,,60,18,1,0", Nothing)), "C:\\Väder\\Orten.EPW");
    EXPECT_EQ(Unnamed.Name, "Orten");
}

TEST(RoundClimateValue, RoundsToOneDecimalWithoutNegativeZero) {
    EXPECT_EQ(RoundClimateValue(25.5687), 25.6);
    EXPECT_EQ(RoundClimateValue(-8.94), -8.9);
    EXPECT_EQ(RoundClimateValue(-0.04), 0.0);
    EXPECT_FALSE(std::signbit(RoundClimateValue(-0.04)));
}

// ---------------------------------------------------------------------------
// Files the reader refuses
// ---------------------------------------------------------------------------

// The line (1-based) of a data line: 8 header lines come first.
constexpr int DataLine(int Index) { return 8 + Index + 1; }

std::vector<std::string> Lines(const std::string& Text) {
    std::vector<std::string> L;
    std::istringstream In(Text);
    for (std::string S; std::getline(In, S);) {
        L.push_back(S);
    }
    return L;
}

std::string Join(const std::vector<std::string>& L) {
    std::string S;
    for (const std::string& X : L) {
        S += X + "\n";
    }
    return S;
}

// Replaces field Field (1-based) of line Line (1-based).
void SetField(std::vector<std::string>& L, int Line, int Field, const std::string& Value) {
    std::string& S = L[static_cast<size_t>(Line - 1)];
    size_t Start = 0;
    for (int F = 1; F < Field; ++F) {
        Start = S.find(',', Start) + 1;
    }
    const size_t End = S.find(',', Start);
    S.replace(Start, End == std::string::npos ? std::string::npos : End - Start, Value);
}

TEST(ParseEpw, RefusesAMalformedFileNamingTheLineAndTheField) {
    const std::vector<std::string> Good = Lines(MakeEpw("Testort,,,,,60.0,18.0,1.0,12", SixtyNorth));
    ASSERT_NO_THROW(ParseEpw(Join(Good)));
    struct TCase {
        const char* What;
        std::function<void(std::vector<std::string>&)> Break;
        int Line;
        const char* Field;   // part of the field named, "" for the line as a whole
        const char* Message; // part of the message
    };
    const TCase Cases[] = {
        {"too few lines", [](auto& L) { L.resize(L.size() - 10); }, DataLine(8750), "", "ends after 8750 data lines"},
        {"only the header", [](auto& L) { L.resize(8); }, DataLine(0), "", "ends after 0 data lines"},
        {"more lines than a year", [](auto& L) { L.push_back(L.back()); }, DataLine(8760), "",
         "more data lines than a year"},
        {"a line missing", [](auto& L) { L.erase(L.begin() + DataLine(59 * 24 + 4) - 1); }, DataLine(59 * 24 + 4), "",
         "expected 3/1 hour 5"},
        {"a line with too few fields", [](auto& L) { L[DataLine(30) - 1] = "2005,1,2,7,60,?9,1.5,0,80"; },
         DataLine(30), "field 16", "only 9 fields"},
        {"a temperature that is not a number", [](auto& L) { SetField(L, DataLine(26), 7, "x12"); }, DataLine(26),
         "field 7 (dry-bulb temperature)", "'x12' is not a number"},
        {"an empty irradiation", [](auto& L) { SetField(L, DataLine(26), 16, ""); }, DataLine(26),
         "field 16 (diffuse horizontal radiation)", "missing"},
        {"a month that is not a number", [](auto& L) { SetField(L, DataLine(100), 2, "Jan"); }, DataLine(100),
         "field 2 (month)", "'Jan' is not a whole number"},
        {"9999 in the global irradiation", [](auto& L) { SetField(L, DataLine(100), 14, "9999"); }, DataLine(100),
         "field 14 (global horizontal radiation)", "marks a missing value"},
        {"99999 in the direct irradiation", [](auto& L) { SetField(L, DataLine(4000), 15, "99999"); },
         DataLine(4000), "field 15 (direct normal radiation)", "marks a missing value"},
        {"9999 in the diffuse irradiation", [](auto& L) { SetField(L, DataLine(8759), 16, "9999"); },
         DataLine(8759), "field 16 (diffuse horizontal radiation)", "marks a missing value"},
        {"99.9 as the temperature", [](auto& L) { SetField(L, DataLine(5), 7, "99.9"); }, DataLine(5),
         "field 7 (dry-bulb temperature)", "marks a missing value"},
        {"a negative irradiation", [](auto& L) { SetField(L, DataLine(5), 14, "-3"); }, DataLine(5),
         "field 14 (global horizontal radiation)", "negative"},
        {"no latitude", [](auto& L) { L[0] = "LOCATION,Testort,,,,,,18.0,1.0,12"; }, 1, "field 7 (latitude)",
         "no latitude"},
        {"no longitude", [](auto& L) { L[0] = "LOCATION,Testort,,,,,60.0,,1.0,12"; }, 1, "field 8 (longitude)",
         "no longitude"},
        {"no time zone", [](auto& L) { L[0] = "LOCATION,Testort,,,,,60.0,18.0"; }, 1, "field 9 (time zone)",
         "no time zone"},
        {"a latitude that is not a number", [](auto& L) { L[0] = "LOCATION,Testort,,,,,60 N,18.0,1.0,12"; }, 1,
         "field 7 (latitude)", "'60 N' is not a number"},
        {"a latitude beyond the pole", [](auto& L) { L[0] = "LOCATION,Testort,,,,,91,18.0,1.0,12"; }, 1,
         "field 7 (latitude)", "outside"},
        {"no LOCATION line", [](auto& L) { L.erase(L.begin()); }, 1, "", "begins with the LOCATION line"},
        {"no DATA PERIODS line", [](auto& L) { L.erase(L.begin() + 7); }, 8, "", "before the DATA PERIODS line"},
        {"quarter-hour records", [](auto& L) { L[7] = "DATA PERIODS,1,4,Data,Monday, 1/ 1,12/31"; }, 8,
         "field 3 (records per hour)", "4 records an hour"},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.What);
        std::vector<std::string> L = Good;
        C.Break(L);
        try {
            ParseEpw(Join(L));
            ADD_FAILURE() << "accepted";
        } catch (const EEpwError& E) {
            EXPECT_EQ(E.Line(), C.Line) << E.what();
            EXPECT_NE(E.Field().find(C.Field), std::string::npos) << E.what();
            const std::string Msg = E.what();
            EXPECT_EQ(Msg.rfind("line " + std::to_string(C.Line), 0), 0u) << Msg;
            EXPECT_NE(Msg.find(C.Message), std::string::npos) << Msg;
        }
    }
}

// A file that cannot be opened, and one far too large to be a year of
// hours (not read into memory), are named.
TEST(ReadEpwFile, NamesAFileThatCannotBeReadOrIsFarTooLarge) {
    const std::filesystem::path Big = std::filesystem::temp_directory_path() / "bvtest-huge.epw";
    std::ofstream(Big) << "LOCATION,X";
    std::filesystem::resize_file(Big, kEpwMaxFileSize + 1); // sparse: no disk space taken
    const std::pair<std::string, const char*> Cases[] = {
        {"/nonexistent/folder/x.epw", "cannot open"},
        {Big.string(), "64 MB; an EPW file of one year holds a few MB"},
    };
    for (const auto& [Path, Says] : Cases) {
        try {
            ReadEpwFile(Path);
            ADD_FAILURE() << Path << " accepted";
        } catch (const EEpwError& E) {
            const std::string Msg = E.what();
            EXPECT_NE(Msg.find(Path), std::string::npos) << Msg;
            EXPECT_NE(Msg.find(Says), std::string::npos) << Msg;
        }
    }
    std::filesystem::remove(Big);
}

} // namespace
