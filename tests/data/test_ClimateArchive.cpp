// Storing a climate profile into the archive: whole or not at all, a taken
// name refused or replaced under its stored spelling.
#include "data/UnitClimateArchive.h"
#include "tests/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using bvtest::TTempFolder;

TClimateProfile Profile(double Base, const std::string& Info) {
    TClimateProfile P;
    P.Name = "ignored";
    P.Info = Info;
    for (size_t M = 0; M < 12; ++M) {
        TClimateMonth& C = P.Months[M];
        C.Days = M == 1 ? 28 : 30;
        C.Temp = Base + M + 0.04;
        C.RadHor = Base + 10 * M + 0.06;
        C.RadSouth = Base + 1;
        C.RadEast = Base + 2;
        C.RadWest = Base + 3;
        C.RadNorth = Base + 4;
    }
    return P;
}

struct TArchive {
    TTempFolder Dir;
    std::unique_ptr<TDatabase> Db = bvtest::CreateSchemaDatabase(Dir.File("a.s3db"));

    // Every row of the two tables, as text.
    std::vector<std::string> Rows() {
        std::vector<std::string> R;
        for (const char* Sql : {"SELECT ID || '|' || INFO FROM PreDefClimate ORDER BY rowid",
                                "SELECT ID || '|' || MONTH || '|' || DAYS || '|' || TEMP || '|' || RADNORTH || '|' || "
                                "RADSOUTH || '|' || RADWEST || '|' || RADEAST || '|' || RADHOR FROM PreDefMonths "
                                "ORDER BY rowid"}) {
            TStatement St = Db->Prepare(Sql);
            while (St.Step()) {
                R.push_back(std::get<std::string>(St.Column(0)));
            }
        }
        return R;
    }
};

TEST(StoreClimateProfile, StoresTheDescriptionAndTwelveRoundedMonths) {
    TArchive A;
    EXPECT_EQ(StoreClimateProfile(*A.Db, Profile(1, "från fil"), "  Kallbacka  ", false), "Kallbacka");
    const std::vector<std::string> Rows = A.Rows();
    ASSERT_EQ(Rows.size(), 13u);
    EXPECT_EQ(Rows[0], "Kallbacka|från fil");
    EXPECT_EQ(Rows[1], "Kallbacka|1|30|1.0|5.0|2.0|4.0|3.0|1.1");
    EXPECT_EQ(Rows[2], "Kallbacka|2|28|2.0|5.0|2.0|4.0|3.0|11.1");
    EXPECT_EQ(FindClimateProfile(*A.Db, "KALLBACKA"), std::optional<std::string>("Kallbacka"));
    EXPECT_EQ(FreeClimateName(*A.Db, "kallbacka"), "kallbacka (1)");
    EXPECT_EQ(FreeClimateName(*A.Db, "Annan"), "Annan");
}

// A name taken in any letter case is refused and nothing changes; with
// Replace the profile's rows are replaced under the stored spelling, which
// the buildings that use it name.
TEST(StoreClimateProfile, ATakenNameIsRefusedOrReplacedUnderItsStoredSpelling) {
    TArchive A;
    StoreClimateProfile(*A.Db, Profile(1, "först"), "Östra Kallbacka", false);
    StoreClimateProfile(*A.Db, Profile(5, "annan"), "Annan", false);
    const std::vector<std::string> Before = A.Rows();
    for (const char* Name : {"Östra Kallbacka", "ÖSTRA KALLBACKA", " östra kallbacka"}) {
        try {
            StoreClimateProfile(*A.Db, Profile(2, "sedan"), Name, false);
            ADD_FAILURE() << Name << " was stored";
        } catch (const EClimateNameTaken& E) {
            EXPECT_EQ(E.Existing(), "Östra Kallbacka");
        }
        EXPECT_EQ(A.Rows(), Before);
    }
    EXPECT_EQ(StoreClimateProfile(*A.Db, Profile(2, "sedan"), "östra KALLBACKA", true), "Östra Kallbacka");
    const std::vector<std::string> After = A.Rows();
    ASSERT_EQ(After.size(), 26u);
    EXPECT_EQ(After[0], "Annan|annan");
    EXPECT_EQ(After[1], "Östra Kallbacka|sedan");
    EXPECT_EQ(After.back(), "Östra Kallbacka|12|30|13.0|6.0|3.0|5.0|4.0|112.1");
}

// A store that fails half-way (here the seventh month) leaves nothing of
// the new profile, and a replaced one as it was.
TEST(StoreClimateProfile, AFailureHalfWayStoresNothing) {
    TArchive A;
    StoreClimateProfile(*A.Db, Profile(1, "först"), "Kallbacka", false);
    A.Db->Exec("CREATE TRIGGER NoJuly BEFORE INSERT ON PreDefMonths WHEN NEW.MONTH = 7 "
               "BEGIN SELECT RAISE(ABORT, 'the disk is full'); END");
    const std::vector<std::string> Before = A.Rows();
    EXPECT_THROW(StoreClimateProfile(*A.Db, Profile(2, "ny"), "Ny ort", false), EDatabaseError);
    EXPECT_EQ(A.Rows(), Before);
    EXPECT_THROW(StoreClimateProfile(*A.Db, Profile(2, "ny"), "Kallbacka", true), EDatabaseError);
    EXPECT_EQ(A.Rows(), Before);
}

TEST(CheckClimateName, RefusesEmptyAndOverlongNamesCountingCharacters) {
    EXPECT_THROW(CheckClimateName(""), EClimateName);
    EXPECT_THROW(CheckClimateName(" \t "), EClimateName);
    std::string Hundred;
    for (int I = 0; I < 100; ++I) {
        Hundred += "å";
    }
    EXPECT_EQ(CheckClimateName(Hundred), Hundred);
    EXPECT_THROW(CheckClimateName(Hundred + "a"), EClimateName);
}

} // namespace
