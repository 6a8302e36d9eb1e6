// The records against the database: loading a building for export, storing
// an imported one in one transaction, deleting, and whole round trips from
// one database through a file into another.
#include "ExchangeSamples.h"

#include "db/Database.h"
#include "exchange/UnitBuildingFile.h"
#include "exchange/UnitExportData.h"
#include "exchange/UnitExportImport.h"
#include "exchange/UnitExportImportOld1.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

using TRows = std::vector<std::vector<TValue>>;

// The seven tables that hold a building and its members; the round-trip test compares each of
// them, and TotalRows sums their row counts.
const char* const BuildingTables[] = {"Buildings", "Grounds", "Months", "LayeredComponents",
                                      "Layers", "Doors", "Windows"};

// Each test gets two databases with the schema in a temporary folder. A is loaded first and B
// receives what A exports, so a round trip runs A to file bytes to B.
class ExportDb : public ::testing::Test {
protected:
    void SetUp() override {
        A = NewDatabase("a.s3db");
        B = NewDatabase("b.s3db");
    }
    // Both databases are closed here, before the fixture's members are destroyed; Dir is declared
    // before A and B, so it outlives them in any case.
    void TearDown() override {
        A.reset();
        B.reset();
    }

    std::unique_ptr<TDatabase> NewDatabase(const std::string& Name) {
        return bvtest::CreateSchemaDatabase(Dir.File(Name));
    }

    // Buildings is filtered on its ID column and every member table on BUILDING, so Rows(Db,
    // "Layers", "Garage") runs "SELECT * FROM Layers WHERE BUILDING = ?1 ORDER BY rowid". Ordering
    // by rowid makes two databases compare equal only if their rows were inserted in the same
    // order.
    static TRows Rows(TDatabase& Db, const std::string& Table, const std::string& Building = "") {
        // Every column but the rowid, in table order.
        const std::string Where =
            Building.empty() ? "" : Table == "Buildings" ? " WHERE ID = ?1" : " WHERE BUILDING = ?1";
        TStatement St = Db.Prepare("SELECT * FROM " + Table + Where + " ORDER BY rowid");
        // The placeholder exists only when a building was given, so binding is skipped otherwise.
        if (!Building.empty())
            St.Bind(1, Building);
        TRows R;
        while (St.Step()) {
            std::vector<TValue> Row;
            for (int C = 0; C < St.ColumnCount(); ++C)
                Row.push_back(St.Column(C));
            R.push_back(std::move(Row));
        }
        return R;
    }

    // Used to show that a store which throws adds no row to any building table.
    static size_t TotalRows(TDatabase& Db) {
        size_t N = 0;
        for (const char* T : BuildingTables)
            N += Rows(Db, T).size();
        return N;
    }

    // Returns column 0 of the first row; a query that yields no row is reported as a failure that
    // names the SQL.
    static TValue One(TDatabase& Db, const std::string& Sql) {
        TStatement St = Db.Prepare(Sql);
        EXPECT_TRUE(St.Step()) << Sql;
        return St.Column(0);
    }

    // Exports the named buildings of Db into file bytes.
    static TBytes Export(TDatabase& Db, const std::vector<std::string>& Ids) {
        // One module and one writer serve all ids. The writer is told the building count up front,
        // and each building is loaded from whatever row LocateBuilding made current.
        TDataModuleExportBuilding M(Db);
        TBuildingFileWriter W(static_cast<int32_t>(Ids.size()));
        for (const std::string& Id : Ids) {
            EXPECT_TRUE(M.LocateBuilding(Id)) << Id;
            TExpBuilding2 Building;
            Building.LoadFromDatabase(M);
            W.Add(Building);
        }
        return W.Bytes();
    }

    // Stores every building of the file into Db; returns the errors.
    static std::vector<std::string> Import(TDatabase& Db, const TBytes& Bytes) {
        TDataModuleExportBuilding M(Db);
        TBuildingFileReader R(Bytes);
        std::vector<std::string> Errors;
        TReadBuilding Rb;
        // Rb is reused, so each Next call refills it.
        while (R.Next(Rb)) {
            if (!Rb.Building) {
                Errors.push_back(Rb.Error);
                continue;
            }
            try {
                Rb.Building->StoreToDatabase(M);
            } catch (const std::exception& E) {
                Errors.push_back(E.what());
            }
        }
        return Errors;
    }

    bvtest::TTempFolder Dir;
    std::unique_ptr<TDatabase> A;
    std::unique_ptr<TDatabase> B;
};

// Golden file into A, two buildings exported from A, then imported into B. Every table must match
// row for row. A second export from B must give the same bytes.
TEST_F(ExportDb, BuildingWithEveryMemberKindRoundTripsIntoAnotherDatabase) {
    ASSERT_TRUE(Import(*A, ReadTestFile("exchange/golden_v2.bvf")).empty());
    const TBytes File = Export(*A, {"Villa Ekbacken", "Garage"});
    ASSERT_TRUE(Import(*B, File).empty());
    for (const char* T : BuildingTables)
        EXPECT_EQ(Rows(*A, T), Rows(*B, T)) << T;
    // Three layer rows in the whole of A, which guards against the comparison above passing on
    // empty tables.
    EXPECT_EQ(Rows(*A, "Layers").size(), 3u);
    // And the second export is the same file.
    EXPECT_EQ(Export(*B, {"Villa Ekbacken", "Garage"}), File);

    // What the round trip gives back is the building of the file, apart
    // from the time stamps, whose column holds the time of day only.
    TDataModuleExportBuilding M(*B);
    ASSERT_TRUE(M.LocateBuilding("villa ekbacken")); // letter case ignored
    TExpBuilding2 Got;
    Got.LoadFromDatabase(M);
    TExpBuilding2 Want = SampleVilla();
    // Stamps are fractions of a day: 0.5 is 12:00:00 and 0.75 is 18:00:00. This matches the
    // '12:00:00' CREATED column checked in the next test.
    EXPECT_EQ(Got.PCreated, 0.5);
    EXPECT_EQ(Got.PChanged, 0.75);
    // Copying the stamps lets the equality check cover every other field.
    Want.PCreated = Got.PCreated;
    Want.PChanged = Got.PChanged;
    EXPECT_TRUE(Got == Want);
}

// Each query yields one value, compared as a TValue, so the type must match too: N50IDNO must come
// back as the integer 40000, not a real.
TEST_F(ExportDb, PropertiesLandInTheirColumns) {
    ASSERT_TRUE(Import(*A, ReadTestFile("exchange/golden_v2.bvf")).empty());
    struct {
        const char* Sql;
        TValue Expected;
    } const Cases[] = {
        // The crossed-over capacities.
        {"SELECT OUTERCAPACITY FROM LayeredComponents WHERE ID = 'Tak'", 8.0},
        {"SELECT INNERCAPACITY FROM LayeredComponents WHERE ID = 'Tak'", 9.0},
        {"SELECT VENTLOSS FROM Buildings WHERE ID = 'Villa Ekbacken'", 5432.1},
        {"SELECT INTGAIN FROM Buildings WHERE ID = 'Villa Ekbacken'", 4321.0},
        {"SELECT WEATHERID FROM Buildings WHERE ID = 'Villa Ekbacken'", std::string("Stockholm")},
        {"SELECT CALCULATED FROM Buildings WHERE ID = 'Villa Ekbacken'", std::string("Y")},
        {"SELECT N50IDNO FROM Buildings WHERE ID = 'Villa Ekbacken'", int64_t{40000}},
        {"SELECT CREATED FROM Buildings WHERE ID = 'Villa Ekbacken'", std::string("12:00:00")},
        {"SELECT GROUNDTYPE IS NULL AND P50CLASS IS NULL FROM Buildings WHERE ID = 'Garage'", int64_t{1}},
        {"SELECT RADHOR FROM Months WHERE BUILDING = 'Villa Ekbacken' AND MONTH = 3", 50.0},
        {"SELECT SOLGAIN FROM Months WHERE BUILDING = 'Villa Ekbacken' AND MONTH = 3", 200.0},
        {"SELECT INTPOWER FROM Months WHERE BUILDING = 'Villa Ekbacken' AND MONTH = 3", 450.0},
        {"SELECT SPECCAP FROM Layers WHERE ID = 'Tegel'", 840.0},
        {"SELECT PENDEPTH FROM Layers WHERE ID = 'Tegel'", 0.15},
        {"SELECT LOCKEDDEPTH FROM Layers WHERE ID = 'Tegel'", std::string("Y")},
        {"SELECT TYPE FROM Grounds WHERE BUILDING = 'Villa Ekbacken'", std::string("Slab")},
        {"SELECT SPECIALVAR5 FROM Grounds WHERE BUILDING = 'Villa Ekbacken'", int64_t{300}},
        {"SELECT DIRECTION FROM Windows WHERE ID = 'åäö'", int64_t{4}},
        // A building without a foundation row gets none.
        {"SELECT COUNT(*) FROM Grounds WHERE BUILDING = 'Garage'", int64_t{0}},
    };
    // The failing SQL is printed with the mismatch.
    for (const auto& C : Cases)
        EXPECT_EQ(One(*A, C.Sql), C.Expected) << C.Sql;
}

TEST_F(ExportDb, Version1FileImportsWithTheDefaultsOfTheConversion) {
    // Taken before the import, so the CREATED time of day should lie within five seconds of it.
    const double Before = NowAsDateTime();
    ASSERT_TRUE(Import(*A, ReadTestFile("exchange/golden_v1.bvf")).empty());
    for (const char* Col : {"AIRCHANGEIDNO", "INTGAINSDEF", "P50IDNO", "N50IDNO"})
        EXPECT_EQ(One(*A, std::string("SELECT ") + Col + " FROM Buildings WHERE ID = 'Gammalt hus'"),
                  TValue(int64_t{-1}))
            << Col;
    // The month rows are numbered by position and belong to the building.
    const TRows Months = Rows(*A, "Months", "Gammalt hus");
    // The second column is the month number; in rowid order it must run 1 to 12.
    ASSERT_EQ(Months.size(), 12u);
    for (int K = 0; K < 12; ++K)
        EXPECT_EQ(Months[K][1], TValue(int64_t{K + 1}));
    EXPECT_EQ(One(*A, "SELECT COUNT(*) FROM Months WHERE BUILDING = 'Annat hus'"), TValue(int64_t{0}));
    EXPECT_EQ(One(*A, "SELECT ID FROM Windows WHERE BUILDING = 'Gammalt hus'"),
              TValue(std::string("€ \xC2\x8DŸåÿ")));
    // The time of the import, as time of day.
    const auto Created = std::get<std::string>(One(*A, "SELECT CREATED FROM Buildings WHERE ID = 'Gammalt hus'"));
    // The fraction of the day times 86400 gives seconds since midnight, e.g. a fraction of 0.5 is
    // 43200. CREATED is "HH:MM:SS", so its fields start at offsets 0, 3 and 6.
    const double Secs = (Before - std::floor(Before)) * 86400.0;
    const int H = std::stoi(Created.substr(0, 2)), Mi = std::stoi(Created.substr(3, 2)),
              S = std::stoi(Created.substr(6, 2));
    EXPECT_LT(std::fabs(H * 3600 + Mi * 60 + S - Secs), 5.0) << Created;
}

// Three stores that each throw must leave the row total unchanged. The same module must then still
// store and load a good building.
TEST_F(ExportDb, AFailedStoreLeavesNothingAndTheModuleUsable) {
    ASSERT_TRUE(Import(*A, ReadTestFile("exchange/golden_v2.bvf")).empty());
    const size_t Before = TotalRows(*A);
    TDataModuleExportBuilding M(*A);

    TExpBuilding2 TwoSameWindows = SampleVilla();
    TwoSameWindows.RenameBuilding("Kopia");
    TwoSameWindows.Windows[1].PID = "söder"; // the same window name, letter case aside
    EXPECT_THROW(TwoSameWindows.StoreToDatabase(M), EDatabaseError);

    TExpBuilding2 LongName = SampleGarage();
    // 101 characters are refused, while the 100-character name further down stores.
    LongName.RenameBuilding(std::string(101, 'x'));
    EXPECT_THROW(LongName.StoreToDatabase(M), EDatabaseError);

    // The golden import already put Garage into A, so storing it again collides on the Buildings
    // key.
    TExpBuilding2 TakenName = SampleGarage(); // the key of Buildings
    EXPECT_THROW(TakenName.StoreToDatabase(M), EDatabaseError);
    EXPECT_EQ(TotalRows(*A), Before);

    // The views are consistent again: the next building stores and exports.
    TExpBuilding2 Fine = SampleVilla();
    Fine.RenameBuilding(std::string(100, 'y'));
    Fine.StoreToDatabase(M);
    ASSERT_TRUE(M.LocateBuilding(std::string(100, 'y')));
    // After the failures, locating the new building shows exactly its two windows.
    EXPECT_EQ(M.TableWindows.RecordCount(), 2);
    TExpBuilding2 Back;
    Back.LoadFromDatabase(M);
    EXPECT_EQ(Back.Layers.size(), 3u);
}

// The foundation kind is stored as the catalogue spells it, whatever its
// letter case in the file; a kind no one knows stores nothing of the
// building and names the kind.
TEST_F(ExportDb, TheFoundationKindIsStoredAsTheCatalogueSpellsIt) {
    TDataModuleExportBuilding M(*A);
    const struct {
        const char* InFile;
        const char* Stored;
    } Cases[] = {{"heatedcellar", "HeatedCellar"}, {"SLAB", "Slab"}, {"Slab", "Slab"}};
    int N = 0;
    for (const auto& C : Cases) {
        TExpBuilding2 B = SampleVilla();
        // A distinct name per case ("Hus 1", "Hus 2", ...) avoids the key collision a second store
        // would cause.
        const std::string Name = "Hus " + std::to_string(++N);
        B.RenameBuilding(Name);
        B.Ground.PTypeString = C.InFile;
        B.StoreToDatabase(M);
        EXPECT_EQ(One(*A, "SELECT TYPE FROM Grounds WHERE BUILDING = '" + Name + "'"), TValue(std::string(C.Stored)))
            << C.InFile;
    }
    // Counted after the three good stores, so only the failed one is measured.
    const size_t Before = TotalRows(*A);
    TExpBuilding2 Unknown = SampleVilla();
    Unknown.RenameBuilding("Igloo");
    Unknown.Ground.PTypeString = "Igloo";
    try {
        Unknown.StoreToDatabase(M);
        ADD_FAILURE() << "an unknown foundation kind was stored";
    } catch (const EExchangeError& E) {
        // The message must name the kind in double quotes.
        EXPECT_NE(std::string(E.what()).find("\"Igloo\""), std::string::npos) << E.what();
    }
    EXPECT_EQ(TotalRows(*A), Before);
}

// Members whose own building field names another building are still stored under V's name: no
// window lands under the other name, all 12 months and both windows land under the villa.
TEST_F(ExportDb, MembersAreStoredUnderTheBuildingsOwnName) {
    TDataModuleExportBuilding M(*A);
    TExpBuilding2 V = SampleVilla();
    V.Windows[0].PBuilding = "Grannens hus";
    V.Months[4].PBuilding = "Grannens hus";
    V.StoreToDatabase(M);
    EXPECT_EQ(One(*A, "SELECT COUNT(*) FROM Windows WHERE BUILDING = 'Grannens hus'"), TValue(int64_t{0}));
    EXPECT_EQ(One(*A, "SELECT COUNT(*) FROM Months WHERE BUILDING = 'Villa Ekbacken'"), TValue(int64_t{12}));
    EXPECT_EQ(One(*A, "SELECT COUNT(*) FROM Windows WHERE BUILDING = 'Villa Ekbacken'"), TValue(int64_t{2}));
}

TEST_F(ExportDb, DeleteRemovesOneBuildingWholly) {
    ASSERT_TRUE(Import(*A, ReadTestFile("exchange/golden_v2.bvf")).empty());
    TDataModuleExportBuilding M(*A);
    TExpBuilding2 Other = SampleVilla();
    Other.RenameBuilding("Villa Ekbacken 2");
    Other.StoreToDatabase(M);
    // The copy's layers are captured so the deletion can be shown to leave them untouched.
    const TRows Kept = Rows(*A, "Layers", "Villa Ekbacken 2");

    ASSERT_TRUE(M.LocateBuilding("VILLA EKBACKEN"));
    M.DeleteCurrentBuilding();
    for (const char* T : BuildingTables)
        EXPECT_TRUE(Rows(*A, T, "Villa Ekbacken").empty()) << T;
    EXPECT_EQ(Rows(*A, "Layers", "Villa Ekbacken 2"), Kept);
    // Garage and the copy remain.
    EXPECT_EQ(Rows(*A, "Buildings").size(), 2u);
}

TEST_F(ExportDb, AReplaceThatFailsKeepsTheOldBuilding) {
    // Deleting and storing inside one transaction: a failed store takes the
    // deletion back with it.
    ASSERT_TRUE(Import(*A, ReadTestFile("exchange/golden_v2.bvf")).empty());
    const TRows Before = Rows(*A, "Layers");
    TDataModuleExportBuilding M(*A);
    TExpBuilding2 Broken = SampleVilla();
    // A duplicated door repeats its key, so the store throws after the deletion has run.
    Broken.Doors.push_back(Broken.Doors[0]); // the same door twice
    {
        // Tx goes out of scope at the brace without a commit, and the test expects both the
        // deletion and the partial store to be undone there.
        TDatabase::TTransaction Tx(*A);
        ASSERT_TRUE(M.LocateBuilding("Villa Ekbacken"));
        M.DeleteCurrentBuilding();
        EXPECT_THROW(Broken.StoreToDatabase(M), EDatabaseError);
    }
    // The module's views were read inside the undone transaction; after RefreshAll they show the
    // restored rows.
    M.RefreshAll();
    EXPECT_EQ(Rows(*A, "Layers"), Before);
    ASSERT_TRUE(M.LocateBuilding("Villa Ekbacken"));
    EXPECT_EQ(M.TableLayers.RecordCount(), 3);
}

TEST_F(ExportDb, ExportRefusesABuildingWithoutTwelveMonths) {
    ASSERT_TRUE(Import(*A, ReadTestFile("exchange/golden_v2.bvf")).empty());
    // Removing one month leaves Garage with 11 rows. Loading must throw and report that count.
    A->Exec("DELETE FROM Months WHERE BUILDING = 'Garage' AND MONTH = 7");
    TDataModuleExportBuilding M(*A);
    ASSERT_TRUE(M.LocateBuilding("Garage"));
    TExpBuilding2 G;
    try {
        G.LoadFromDatabase(M);
        // Reached only if loading succeeded with 11 months.
        FAIL();
    } catch (const EExchangeError& E) {
        EXPECT_NE(std::string(E.what()).find("Garage has 11 month rows"), std::string::npos) << E.what();
    }
}

TEST_F(ExportDb, EmptyColumnsExportAsZeroAndEmpty) {
    ASSERT_TRUE(Import(*A, ReadTestFile("exchange/golden_v2.bvf")).empty());
    // Each NULL column must load as zero, an empty string or false.
    A->Exec("UPDATE Buildings SET AREA = NULL, INFO = NULL, FACADES = NULL, CALCULATED = NULL "
            "WHERE ID = 'Villa Ekbacken'");
    TDataModuleExportBuilding M(*A);
    ASSERT_TRUE(M.LocateBuilding("Villa Ekbacken"));
    TExpBuilding2 V;
    V.LoadFromDatabase(M);
    EXPECT_EQ(V.PArea, 0.0);
    EXPECT_EQ(V.PInfo, "");
    EXPECT_EQ(V.PFacades, 0);
    EXPECT_FALSE(V.PCalculated);
}

} // namespace
