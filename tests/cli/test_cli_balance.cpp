// braskvalla-cli balance and compare, and the "balance" object of calc and
// show, run in-process on fixture databases.
#include "data/UnitBuildingData.h"
#include "data/UnitHeatBalance.h"
#include "tests/cli/CliTestSupport.h"
#include "tests/model/TestDb.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

namespace {

using nlohmann::json;
using bvtest::RunCli;
using bvtest::RunCliOn;
using bvtest::TRun;

// The fixture building "Hus" on a slab with vertical edge insulation,
// calculated, with a copy "Hus kopia" and an uncalculated copy "Ny".
struct TFixture {
    // Owns the temporary database; Path() and Balance() both read through it, so it must outlive
    // every CLI run a test makes on the fixture.
    std::unique_ptr<TTestDb> Db;
    TFixture() {
        Db = std::make_unique<TTestDb>(std::vector<std::string>{
            ModelFixture("common.sql"), ModelFixture("SlabVerticalInsulation.sql")});
        // M works on the same connection as Db, so what it calculates and saves is what the CLI
        // later reads from the file.
        TDataModuleBuildingData M(Db->Db());
        M.OpenBuilding("Hus");
        // Throwing from the constructor fails any test that builds a TFixture before a CLI run,
        // instead of letting it compare output against an uncalculated building.
        if (!M.CalculateBuilding()) {
            throw std::runtime_error("the fixture cannot be calculated");
        }
        M.SaveBuilding();
        // Both copies are taken from "Hus" after it was calculated and saved, so they carry its
        // results; with || a failed first copy skips the second.
        if (!M.SaveBuildingAs("Hus kopia") || !M.SaveBuildingAs("Ny")) {
            throw std::runtime_error("the fixture cannot be prepared");
        }
        // Only the flag of "Ny" is cleared and its result rows stay, so the tests below show that
        // the flag alone makes balance and compare treat it as uncalculated.
        Db->Db().Exec("UPDATE Buildings SET CALCULATED = 'N' WHERE ID = 'Ny'");
    }
    const std::string& Path() const { return Db->Path(); }
    // The balance read straight from the database is the reference that the JSON and CSV output
    // must reproduce.
    TBuildingBalance Balance(const std::string& ID) const { return ReadBuildingBalance(Db->Db(), ID); }
};

// Empty fields are kept: "a;;b" gives three parts, a trailing separator gives a trailing "", and
// an empty string gives one empty part, so the count is always the number of separators plus one.
std::vector<std::string> Split(const std::string& S, char By) {
    std::vector<std::string> Parts;
    std::string Cur;
    for (char C : S) {
        if (C == By) {
            Parts.push_back(Cur);
            Cur.clear();
        } else {
            Cur += C;
        }
    }
    Parts.push_back(Cur);
    return Parts;
}

// A field of the CSV with its decimal comma, as a number.
double CsvNumber(std::string S) {
    // Every comma becomes a point so stod reads the decimal comma, e.g. "12,5" gives 12.5.
    for (char& C : S) {
        if (C == ',') C = '.';
    }
    size_t Used = 0;
    const double V = std::stod(S, &Used);
    // Used must cover the whole field, so trailing text after the number fails the test instead of
    // being dropped; stod throws on a field with no number at all.
    EXPECT_EQ(Used, S.size()) << S;
    return V;
}

TEST(CliBalance, CalcAndShowCarryTheBalance) {
    TFixture F;
    const TBuildingBalance B = F.Balance("Hus");
    // show is given "hus" in lower case and must still print the balance of "Hus", the same one
    // that calc prints.
    for (const std::vector<std::string>& Args :
         {std::vector<std::string>{"calc", "Hus", "--json"}, std::vector<std::string>{"show", "hus", "--json"}}) {
        SCOPED_TRACE(Args[0]);
        const TRun R = RunCliOn(F.Path(), Args);
        ASSERT_EQ(R.Code, 0) << R.Err;
        const json J = json::parse(R.Out).at("balance");
        ASSERT_EQ(J.at("months").size(), 12u);
        const json& Y = J.at("year");
        // L indexes both this array and Losses, so the names must stay in the order of the loss
        // indices.
        const char* const Losses[] = {"outer_walls", "roofs", "windows", "doors", "foundation", "ventilation", "leakage"};
        double Sum = 0;
        for (int L = 0; L < kBalanceLossCount; ++L) {
            const json& Part = Y.at("losses").at(Losses[L]);
            EXPECT_NEAR(Part.at("h").get<double>(), B.Balance.Year.Losses[size_t(L)].H, 1e-9) << Losses[L];
            EXPECT_NEAR(Part.at("kwh").get<double>(), B.Balance.Year.Losses[size_t(L)].KWh, 1e-9) << Losses[L];
            // Each share is that loss's fraction of the total, so the seven shares together must
            // come to 1.
            Sum += Part.at("share").get<double>();
        }
        EXPECT_NEAR(Sum, 1.0, 1e-12);
        EXPECT_GT(Y.at("losses").at("foundation").at("kwh").get<double>(), 0);
        double Solar = 0;
        for (const char* O : {"north", "south", "west", "east", "horizontal"}) {
            Solar += Y.at("solar_by_orientation").at(O).get<double>();
        }
        EXPECT_NEAR(Solar, Y.at("gains").at("solar").get<double>(), 1e-6);
        // The year's heating and utilised gains must match the HEATUSAGE and HEATLOSS − HEATUSAGE
        // totals that the calculation stored for the building.
        EXPECT_NEAR(Y.at("heating").get<double>(), F.Db->Float("SELECT HEATUSAGE FROM Buildings WHERE ID = 'Hus'"),
                    1e-6);
        EXPECT_NEAR(Y.at("utilised_gains").get<double>(),
                    F.Db->Float("SELECT HEATLOSS - HEATUSAGE FROM Buildings WHERE ID = 'Hus'"), 1e-6);
        // The window with direction code 7 loses heat under "other".
        EXPECT_GT(Y.at("windows_by_orientation").at("other").at("kwh").get<double>(), 0);
        EXPECT_NEAR(J.at("envelope").at("um_excluding_thermal_bridges").get<double>(),
                    F.Db->Float("SELECT UVALUE FROM Buildings WHERE ID = 'Hus'"), 1e-12);
    }
    // Results that no longer belong to the rows carry no balance.
    F.Db->Db().Exec("UPDATE LayeredComponents SET AREA = 50 WHERE BUILDING = 'Hus' AND ID = 'Yttervägg'");
    // Once the wall area changes, the stored results no longer fit the rows; show still exits 0
    // but reports the balance as null.
    const TRun Stale = RunCliOn(F.Path(), {"show", "Hus", "--json"});
    ASSERT_EQ(Stale.Code, 0) << Stale.Err;
    EXPECT_TRUE(json::parse(Stale.Out).at("balance").is_null());
}

// The CSV: byte-order mark, header row, semicolons and decimal commas, one
// line per part; it parses back to the numbers of the balance.
TEST(CliBalance, CsvParsesBackToTheSameNumbers) {
    TFixture F;
    const TRun R = RunCliOn(F.Path(), {"balance", "Hus", "--csv"});
    ASSERT_EQ(R.Code, 0) << R.Err;
    // The byte-order mark takes the first three bytes, and substr(3) drops it before the output is
    // split into lines.
    ASSERT_EQ(R.Out.substr(0, 3), "\xEF\xBB\xBF");
    std::vector<std::string> Lines = Split(R.Out.substr(3), '\n');
    // The output ends with a line break, so Split leaves one empty last element; it is checked,
    // then removed.
    ASSERT_EQ(Lines.back(), "");
    Lines.pop_back();
    // Lines end in "\r\n", and the "\r" is removed so the last month's field parses in full.
    for (std::string& L : Lines) {
        ASSERT_EQ(L.back(), '\r');
        L.pop_back();
    }
    const std::vector<std::string> Header = Split(Lines[0], ';');
    // Sixteen columns: part, H, year, share in percent, then the twelve months from index 4 (jan)
    // to 15 (dec).
    ASSERT_EQ(Header.size(), 16u);
    EXPECT_EQ(Header[0], "Del");
    EXPECT_EQ(Header[2], "År (kWh)");
    EXPECT_EQ(Header[4], "jan (kWh)");
    EXPECT_EQ(Header[15], "dec (kWh)");

    const THeatBalance& B = F.Balance("Hus").Balance;
    // Rows are keyed by the part name; if two rows had the same name, only the last would be kept.
    std::map<std::string, std::vector<std::string>> Rows;
    for (size_t I = 1; I < Lines.size(); ++I) {
        const std::vector<std::string> Fields = Split(Lines[I], ';');
        ASSERT_EQ(Fields.size(), 16u) << Lines[I];
        Rows[Fields[0]] = Fields;
    }
    // Each loss: H with two decimals, the year and the months with one.
    const char* const Names[] = {"Ytterväggar", "Tak", "Fönster", "Dörrar", "Husgrund", "Ventilation", "Luftläckage"};
    for (int L = 0; L < kBalanceLossCount; ++L) {
        SCOPED_TRACE(Names[L]);
        const auto& Row = Rows.at(Names[L]);
        // Each tolerance is half a unit of the printed decimal: 0.005 for H with two decimals,
        // 0.05 for the values with one.
        EXPECT_NEAR(CsvNumber(Row[1]), B.Year.Losses[size_t(L)].H, 0.005);
        EXPECT_NEAR(CsvNumber(Row[2]), B.Year.Losses[size_t(L)].KWh, 0.05);
        // The CSV gives the share in percent while LossShare is a fraction, hence the factor 100.
        EXPECT_NEAR(CsvNumber(Row[3]), B.Year.LossShare(L) * 100, 0.05);
        for (size_t M = 0; M < 12; ++M) {
            EXPECT_NEAR(CsvNumber(Row[4 + M]), B.Months[M].Losses[size_t(L)].KWh, 0.05);
        }
    }
    // Index 1 is south, in the order north, south, west, east, horizontal that the JSON test also
    // uses.
    EXPECT_NEAR(CsvNumber(Rows.at("Sol mot söder")[2]), B.Year.SolarByOrientation[1], 0.05);
    EXPECT_NEAR(CsvNumber(Rows.at("Fönster, övriga riktningar")[2]), B.Year.Windows[kOtherOrientation].KWh, 0.05);
    EXPECT_NEAR(CsvNumber(Rows.at("Uppvärmning")[2]), B.Year.Heating, 0.05);
    // Column 5 is February, because column 4 is January, so it is compared with Months[1].
    EXPECT_NEAR(CsvNumber(Rows.at("Uppvärmning")[5]), B.Months[1].Heating, 0.05);
    // The empty field is compared as text, because CsvNumber would throw on it.
    EXPECT_EQ(Rows.at("Uppvärmning")[1], ""); // a gain has no coefficient
    EXPECT_NEAR(CsvNumber(Rows.at("Förluster totalt")[2]), B.Year.TotalLoss(), 0.05);

    // The plain table names the building and Um.
    const TRun Plain = RunCliOn(F.Path(), {"balance", "Hus"});
    ASSERT_EQ(Plain.Code, 0) << Plain.Err;
    EXPECT_NE(Plain.Out.find("Värmebalans per byggnadsdel: Hus"), std::string::npos) << Plain.Out;
    EXPECT_NE(Plain.Out.find("Um, exkl. köldbryggor"), std::string::npos);
}

TEST(CliBalance, RefusesWhatItCannotShow) {
    TFixture F;
    // The flag of "Ny" is 'N', so balance exits 2 with nothing on stdout and tells on stderr which
    // command calculates it.
    const TRun NotCalculated = RunCliOn(F.Path(), {"balance", "Ny"});
    EXPECT_EQ(NotCalculated.Code, 2);
    EXPECT_EQ(NotCalculated.Out, "");
    EXPECT_NE(NotCalculated.Err.find("braskvalla-cli calc 'Ny'"), std::string::npos) << NotCalculated.Err;
    // An unknown building, a missing name, an unknown format option, and compare with one building
    // or with an unknown one each exit 1.
    EXPECT_EQ(RunCliOn(F.Path(), {"balance", "Villa"}).Code, 1);
    EXPECT_EQ(RunCliOn(F.Path(), {"balance"}).Code, 1);
    EXPECT_EQ(RunCliOn(F.Path(), {"balance", "Hus", "--xml"}).Code, 1);
    EXPECT_EQ(RunCliOn(F.Path(), {"compare", "Hus"}).Code, 1);
    EXPECT_EQ(RunCliOn(F.Path(), {"compare", "Hus", "Villa"}).Code, 1);
}

// The building against its own copy: every difference 0; an uncalculated
// building is marked, its figures empty, with the command that calculates it.
TEST(CliCompare, CopyUncalculatedAndTheTable) {
    TFixture F;
    const TRun R = RunCliOn(F.Path(), {"compare", "Hus", "Hus kopia", "Ny", "--json"});
    ASSERT_EQ(R.Code, 0) << R.Err;
    // Stderr stays empty in JSON mode even with "Ny" uncalculated; the calc hint shows up only in
    // the plain run below.
    EXPECT_EQ(R.Err, "");
    const json J = json::parse(R.Out);
    const json& List = J.at("buildings");
    ASSERT_EQ(List.size(), 3u);
    // The first building is the reference, so it has no differences.
    EXPECT_TRUE(List[0].at("differences").is_null());
    const TBuildingBalance B = F.Balance("Hus");
    for (int Fig = 0; Fig < kCompareFigureCount; ++Fig) {
        const char* Key = CompareFigureKey(Fig);
        EXPECT_NEAR(List[0].at("figures").at(Key).get<double>(), *CompareFigure(B, Fig), 1e-9) << Key;
        // The copy holds the same stored results, so each difference must be exactly 0, not just
        // close to it.
        EXPECT_EQ(List[1].at("differences").at(Key).at("value").get<double>(), 0) << Key;
        // Figures and differences of "Ny" are null although its result rows were never deleted.
        EXPECT_TRUE(List[2].at("figures").at(Key).is_null()) << Key;
        EXPECT_TRUE(List[2].at("differences").at(Key).is_null()) << Key;
    }
    EXPECT_EQ(List[2].at("calculated"), false);
    EXPECT_EQ(List[2].at("current"), false);
    EXPECT_EQ(J.at("units").at("heating_kwh"), "kWh");

    const TRun Plain = RunCliOn(F.Path(), {"compare", "Hus", "Ny"});
    ASSERT_EQ(Plain.Code, 0) << Plain.Err;
    EXPECT_NE(Plain.Out.find("2: Ny (ej beräknad)"), std::string::npos) << Plain.Out;
    EXPECT_NE(Plain.Err.find("braskvalla-cli calc 'Ny'"), std::string::npos) << Plain.Err;
    // A title, the buildings, a blank line, the column heads and the figures.
    const std::vector<std::string> Lines = Split(Plain.Out, '\n');
    // The extra 1 is the empty element that Split leaves after the final line break.
    EXPECT_EQ(Lines.size(), 1 + 2 + 1 + 1 + size_t(kCompareFigureCount) + 1);
}

// With the data folder's remembered language English, the tables are English.
TEST(CliBalance, LabelsFollowTheRememberedLanguage) {
    TFixture F;
    bvtest::TTempFolder Data;
    // The checkpoint writes the write-ahead log into the main file, so the file copied next holds
    // all of the fixture's changes.
    F.Db->Db().Exec("PRAGMA wal_checkpoint(TRUNCATE)");
    std::filesystem::copy_file(F.Path(), Data / "bvdb.s3db");
    bvtest::WriteFile(Data / "language.llf", "English\r\nX\r\n");
    const std::string Dir = Data.Path().string() + "/";
    // RunCli, not RunCliOn: the database and the language file are found only through --data-dir.
    const TRun R = RunCli({"--data-dir", Dir, "balance", "Hus", "--csv"});
    ASSERT_EQ(R.Code, 0) << R.Err;
    EXPECT_NE(R.Out.find("Part;H (W/K);Year (kWh)"), std::string::npos) << R.Out.substr(0, 200);
    EXPECT_NE(R.Out.find("\r\nOuter walls;"), std::string::npos);
    // Still semicolons and decimal commas: the format is the spreadsheets'.
    EXPECT_NE(R.Out.find(",0;"), std::string::npos);
    // Tests that run later in the same process would otherwise inherit this temporary data folder.
    unsetenv("BRASKVALLA_DATA_DIR"); // --data-dir set it for the process
}

} // namespace
