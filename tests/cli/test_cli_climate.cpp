// import-climate: a profile from an EPW weather file, a taken name refused
// or replaced, a file that cannot be used refused with nothing stored.
#include "data/UnitInitDB.h"
#include "tests/TestSupport.h"
#include "tests/cli/CliTestSupport.h"
#include "tests/climate/EpwSamples.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using bvtest::RunCliOn;
using bvtest::TRun;
using bvtest::TTempFolder;

// Every row of the two climate tables, as text, in stored order.
std::vector<std::string> ClimateRows(const std::string& File, const std::string& ID = "") {
    // The file is opened anew each time, so the rows read are the ones the CLI committed.
    auto Db = TDatabase::Open(File);
    std::vector<std::string> R;
    // With an empty ID both queries return every row; otherwise the same ID is bound to both.
    const std::string Where = ID.empty() ? "" : " WHERE ID = ?";
    // Climate rows come first and month rows after them, each in rowid order, so comparing two
    // snapshots also catches rows that were added, removed or reinserted.
    for (const std::string& Sql :
         {"SELECT ID || '|' || INFO FROM PreDefClimate" + Where + " ORDER BY rowid",
          "SELECT ID || '|' || MONTH || '|' || DAYS || '|' || TEMP || '|' || RADNORTH || '|' || RADSOUTH || '|' || "
          "RADWEST || '|' || RADEAST || '|' || RADHOR FROM PreDefMonths" +
              Where + " ORDER BY rowid"}) {
        TStatement St = Db->Prepare(Sql);
        if (!ID.empty()) {
            St.Bind(1, ID);
        }
        while (St.Step()) {
            // The || concatenation returns text, read as a std::string; std::get throws if the
            // column holds another type.
            R.push_back(std::get<std::string>(St.Column(0)));
        }
    }
    return R;
}

// The months' values of a profile, without its name.
std::vector<std::string> MonthValues(const std::string& File, const std::string& ID) {
    auto Db = TDatabase::Open(File);
    // The rows are ordered by MONTH and the ID is left out, so two profiles with equal data
    // compare equal whatever their names or insertion order.
    TStatement St = Db->Prepare("SELECT MONTH || '|' || DAYS || '|' || TEMP || '|' || RADNORTH || '|' || RADSOUTH || "
                                "'|' || RADWEST || '|' || RADEAST || '|' || RADHOR FROM PreDefMonths WHERE ID = ? "
                                "ORDER BY MONTH");
    St.Bind(1, ID);
    std::vector<std::string> R;
    while (St.Step()) {
        R.push_back(std::get<std::string>(St.Column(0)));
    }
    return R;
}

// The shipped Luleå is the Luleå file as the command imports it.
TEST(CliImportClimate, StoresTheFilesProfileUnderItsCityAndRefusesATakenName) {
    TTempFolder Dir;
    const std::string Db = Dir.File("bvdb.s3db");
    // CreateDatabase includes the shipped profiles, among them "Luleå"; the tests below use
    // CreateSchemaDatabase, where ClimateRows starts out empty.
    CreateDatabase(Db);
    const std::string Lulea = std::string(BV_CLIMATE_EPW_DIR) + "/SWE_NB_Lulea.AP.021860_TMYx.2009-2023.epw";

    // Without --name the profile is stored under the name taken from the file, which is also
    // printed on stdout.
    const TRun R = RunCliOn(Db, {"import-climate", Lulea});
    EXPECT_EQ(R.Code, 0) << R.Err;
    EXPECT_EQ(R.Out, "Lulea.AP\n");
    EXPECT_EQ(R.Err, "");
    const std::vector<std::string> Imported = MonthValues(Db, "Lulea.AP");
    ASSERT_EQ(Imported.size(), 12u);
    EXPECT_EQ(Imported, MonthValues(Db, "Luleå"));

    const std::vector<std::string> Before = ClimateRows(Db);
    for (const std::vector<std::string>& Args : std::vector<std::vector<std::string>>{
             {"import-climate", Lulea}, {"import-climate", "--name", "luleå", Lulea}}) {
        const TRun T = RunCliOn(Db, Args);
        EXPECT_EQ(T.Code, 3);
        EXPECT_EQ(T.Out, "");
        EXPECT_NE(T.Err.find("already exists"), std::string::npos) << T.Err;
        EXPECT_NE(T.Err.find("--replace"), std::string::npos) << T.Err;
        EXPECT_EQ(ClimateRows(Db), Before);
    }
}

TEST(CliImportClimate, ReplaceKeepsTheStoredName) {
    TTempFolder Dir;
    const std::string Db = Dir.File("bvdb.s3db");
    bvtest::CreateSchemaDatabase(Db);
    // Warm(T) returns a callback that gives every hour temperature T and zero for the other three
    // values, so a.epw holds 2 and b.epw holds 5.
    const auto Warm = [](double T) {
        return [T](int, int, int) { return bvtest::THourValues{T, 0, 0, 0}; };
    };
    bvtest::WriteFile(Dir / "a.epw", bvtest::MakeEpw("Kallbacka,,,,,60,18,1,0", Warm(2)));
    bvtest::WriteFile(Dir / "b.epw", bvtest::MakeEpw("Annanstans,,,,,60,18,1,0", Warm(5)));

    // The --name=value form gives the same result as a separate value.
    EXPECT_EQ(RunCliOn(Db, {"import-climate", Dir.File("a.epw"), "--name=Östra Kallbacka"}).Out,
              "Östra Kallbacka\n");
    // The name given in another case finds the stored profile, and stdout shows that its stored
    // spelling is kept.
    const TRun R = RunCliOn(Db, {"import-climate", "--replace", "--name", "ÖSTRA KALLBACKA", Dir.File("b.epw")});
    EXPECT_EQ(R.Code, 0) << R.Err;
    EXPECT_EQ(R.Out, "Östra Kallbacka\n");
    const std::vector<std::string> Rows = ClimateRows(Db);
    // One climate row plus twelve month rows: the replacement leaves no rows of the old profile
    // behind.
    ASSERT_EQ(Rows.size(), 13u);
    EXPECT_NE(Rows[0].find("Annanstans"), std::string::npos) << Rows[0];
    // January with 31 days and temperature 5.0 from b.epw, so the months were replaced as well as
    // the description.
    EXPECT_EQ(Rows[1], "Östra Kallbacka|1|31|5.0|0.0|0.0|0.0|0.0|0.0");
}

TEST(CliImportClimate, AFileThatCannotBeUsedStoresNothing) {
    TTempFolder Dir;
    const std::string Db = Dir.File("bvdb.s3db");
    bvtest::CreateSchemaDatabase(Db);
    // Only 2 March at hour 7 has 9999 in the second value, which the error names as global
    // horizontal radiation.
    bvtest::WriteFile(Dir / "missing.epw", bvtest::MakeEpw("Kallbacka,,,,,60,18,1,0", [](int M, int D, int H) {
                          return bvtest::THourValues{0, M == 3 && D == 2 && H == 7 ? 9999.0 : 0.0, 0, 0};
                      }));
    bvtest::WriteFile(Dir / "nolat.epw", bvtest::MakeEpw("Kallbacka,,,,,,18,1,0", [](int, int, int) {
                          return bvtest::THourValues{};
                      }));
    // The first expected line number works out as 8 + 60 × 24 + 7 = 1455, the seventh data line of
    // the 61st day.
    struct TCase {
        std::string File;
        std::string Says;
    } Cases[] = {
        // 8 header lines, 31 + 28 days, 1 March, then 2 March hour 7.
        {Dir.File("missing.epw"), "line " + std::to_string(8 + (59 + 1) * 24 + 7) +
                                      ", field 14 (global horizontal radiation): '9999' marks a missing value"},
        {Dir.File("nolat.epw"), "line 1, field 7 (latitude)"},
        {Dir.File("nothere.epw"), "cannot open"},
        {Dir.Path().string(), "folder"},
    };
    // Each refusal exits 3, prints nothing on stdout, names the cause and says "nothing stored",
    // and no climate row is written.
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.File);
        const TRun R = RunCliOn(Db, {"import-climate", C.File});
        EXPECT_EQ(R.Code, 3);
        EXPECT_EQ(R.Out, "");
        EXPECT_NE(R.Err.find(C.Says), std::string::npos) << R.Err;
        EXPECT_NE(R.Err.find("nothing stored"), std::string::npos) << R.Err;
        EXPECT_TRUE(ClimateRows(Db).empty());
    }
}

TEST(CliImportClimate, WrongArgumentsAreUsageErrors) {
    TTempFolder Dir;
    const std::string Db = Dir.File("bvdb.s3db");
    bvtest::CreateSchemaDatabase(Db);
    // No file, two files, --name without a value or with a blank one, --name given twice, and an
    // unknown option.
    for (const std::vector<std::string>& Args : std::vector<std::vector<std::string>>{
             {"import-climate"},
             {"import-climate", "a.epw", "b.epw"},
             {"import-climate", "a.epw", "--name"},
             {"import-climate", "a.epw", "--name", "  "},
             {"import-climate", "a.epw", "--name", "x", "--name", "y"},
             {"import-climate", "a.epw", "--on-conflict=replace"},
         }) {
        const TRun R = RunCliOn(Db, Args);
        // Exit 1 marks these as usage errors, unlike the exit 3 of the file errors above.
        EXPECT_EQ(R.Code, 1) << Args.back() << ": " << R.Err;
    }
    EXPECT_TRUE(ClimateRows(Db).empty());
}

} // namespace
