// The database a new installation starts with: schema, predefined data and
// the template building, and the commands that create it.
#include "cli/CliCommand.h"
#include "tests/TestSupport.h"
#include "tests/cli/CliTestSupport.h"
#include "climate/ClimateProfile.h"
#include "climate/EpwFile.h"
#include "data/UnitBVDBConnect.h"
#include "data/UnitBuildingData.h"
#include "data/UnitClimateUpgrade.h"
#include "data/UnitInitDB.h"
#include "data/seed/EmbeddedSql.h"
#include "db/Database.h"
#include "db/Dataset.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// ---------------------------------------------------------------------------
// Helpers: a temporary folder and plain sqlite3 queries
// ---------------------------------------------------------------------------

using TTempDir = bvtest::TTempFolder;
using bvtest::ReadFile;
using bvtest::RunCli;
using bvtest::TRun;

struct TCell {
    int Type = SQLITE_NULL;
    double Num = 0;
    std::string Text;
    bool IsNull() const { return Type == SQLITE_NULL; }
};
using TRow = std::vector<TCell>;

class TDb {
public:
    explicit TDb(const fs::path& Path) {
        if (sqlite3_open_v2(Path.string().c_str(), &FDb, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << "cannot open " << Path << ": " << sqlite3_errmsg(FDb);
        }
    }
    ~TDb() { sqlite3_close(FDb); }
    TDb(const TDb&) = delete;
    TDb& operator=(const TDb&) = delete;

    std::vector<TRow> Query(const std::string& Sql, const std::vector<std::string>& Params = {}) {
        std::vector<TRow> Rows;
        sqlite3_stmt* St = nullptr;
        if (sqlite3_prepare_v2(FDb, Sql.c_str(), -1, &St, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << Sql << ": " << sqlite3_errmsg(FDb);
            return Rows;
        }
        for (size_t i = 0; i < Params.size(); ++i) {
            sqlite3_bind_text(St, static_cast<int>(i + 1), Params[i].c_str(), -1, SQLITE_TRANSIENT);
        }
        while (sqlite3_step(St) == SQLITE_ROW) {
            TRow R;
            for (int c = 0; c < sqlite3_column_count(St); ++c) {
                TCell Cell;
                Cell.Type = sqlite3_column_type(St, c);
                if (Cell.Type != SQLITE_NULL) {
                    Cell.Num = sqlite3_column_double(St, c);
                    Cell.Text = reinterpret_cast<const char*>(sqlite3_column_text(St, c));
                }
                R.push_back(Cell);
            }
            Rows.push_back(R);
        }
        sqlite3_finalize(St);
        return Rows;
    }
    double Number(const std::string& Sql, const std::vector<std::string>& Params = {}) {
        auto Rows = Query(Sql, Params);
        if (Rows.size() != 1 || Rows[0].empty() || Rows[0][0].IsNull()) {
            ADD_FAILURE() << "expected one value from: " << Sql;
            return NAN;
        }
        return Rows[0][0].Num;
    }
    // Runs a statement; returns SQLite's message, empty when it succeeded.
    std::string Exec(const std::string& Sql) {
        char* Err = nullptr;
        std::string Msg;
        if (sqlite3_exec(FDb, Sql.c_str(), nullptr, nullptr, &Err) != SQLITE_OK) {
            Msg = Err ? Err : "failed";
        }
        sqlite3_free(Err);
        return Msg;
    }

private:
    sqlite3* FDb = nullptr;
};

const std::vector<std::string> Kinds = {"OuterWall", "InnerWall", "Roof", "InnerRoof",
                                        "GroundFloor", "GroundSlab", "GroundWall"};
// The material column that offers a material for each kind.
const std::map<std::string, std::string> KindColumn = {
    {"OuterWall", "OUTERWALL"},     {"InnerWall", "INNERWALL"},   {"Roof", "ROOF"},
    {"InnerRoof", "INNERROOF"},     {"GroundFloor", "GROUNDFLOOR"}, {"GroundSlab", "GROUNDSLAB"},
    {"GroundWall", "GROUNDWALL"}};

// ---------------------------------------------------------------------------
// One shipped database for the tests that only read it
// ---------------------------------------------------------------------------

class ShippedDb : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Dir = new TTempDir;
        CreateDatabase((*Dir / "bvdb.s3db").string());
    }
    static void TearDownTestSuite() {
        delete Dir;
        Dir = nullptr;
    }
    void SetUp() override { Db = std::make_unique<TDb>(*Dir / "bvdb.s3db"); }

    static TTempDir* Dir;
    std::unique_ptr<TDb> Db;
};
TTempDir* ShippedDb::Dir = nullptr;

TEST_F(ShippedDb, OpensThroughTheDatabaseLayerWithEveryTable) {
    auto Conn = TDatabase::Open((*Dir / "bvdb.s3db").string());
    for (const char* T : {"Buildings", "LayeredComponents", "Layers", "Windows", "Doors", "Grounds", "Months",
                          "LayeredComponentsPreDef", "LayersPreDefUsed", "LayersPreDef", "WindowsPreDef",
                          "DoorsPreDef", "GroundsPreDef", "PreDefClimate", "PreDefMonths", "DefaultValueChoises",
                          "DefaultValues", "N50", "P50"}) {
        EXPECT_TRUE(Conn->TableExists(T)) << T;
    }
}

// The system appends rows without writing some required columns and relies
// on their defaults; rows like those must post.
TEST_F(ShippedDb, RowsAppendedWithoutTheirResultColumnsTakeTheDefaults) {
    struct TCase {
        const char* Insert;
        const char* Check; // must give 1
    } Cases[] = {
        // a new building outside the import: no time stamps, no capacity
        {"INSERT INTO Buildings (ID, AREA) VALUES ('Ny', 100)",
         "SELECT CREATED = '00:00:00' AND CHANGED = '00:00:00' AND CAPACITY = 0 AND INTPUNDEFW = 0 "
         "AND N50IDNO < 0 FROM Buildings WHERE ID = 'Ny'"},
        // NewLayeredComponent writes ID, NLAYERS, AREA, BUILDING, TYPE
        {"INSERT INTO LayeredComponents (ID, NLAYERS, AREA, BUILDING, TYPE) VALUES ('V', 0, 0, 'Ny', 'OuterWall')",
         "SELECT UVALUE = 0 AND OUTERCAPACITY = 0 AND INNERCAPACITY = 0 FROM LayeredComponents WHERE ID = 'V'"},
        // AddLayer writes the material's values, no results
        {"INSERT INTO Layers (BUILDING, TYPE, COMPONENT, POS, ID, THERMCOND, SPECCAP, DENSITY, DEPTH, LOCKEDDEPTH) "
         "VALUES ('Ny', 'OuterWall', 'V', 1, 'Betong', 1.7, 880, 2300, 200, 'N')",
         "SELECT RATIO = 0 AND PENDEPTH = 0 AND RVALUE = 0 FROM Layers WHERE COMPONENT = 'V'"},
        // NewDoor writes ID, BUILDING, UVALUE, AREA
        {"INSERT INTO Doors (ID, BUILDING) VALUES ('D', 'Ny')",
         "SELECT AREA = 0 AND UVALUE = 0 FROM Doors WHERE ID = 'D'"},
        {"INSERT INTO LayersPreDef (ID) VALUES ('Nytt material')",
         "SELECT THERMCOND = 0 AND OUTERWALL = 'N' AND SOIL = 'N' AND LOCKEDDEPTH = 'N' "
         "FROM LayersPreDef WHERE ID = 'Nytt material'"},
    };
    ASSERT_EQ(Db->Exec("BEGIN"), "");
    for (const auto& C : Cases) {
        EXPECT_EQ(Db->Exec(C.Insert), "") << C.Insert;
        EXPECT_EQ(Db->Number(C.Check), 1) << C.Check;
    }
    Db->Exec("ROLLBACK");
}

// Keys: names differing only in letter case are the same name, except for
// materials; a layer position may repeat while layers are renumbered.
TEST_F(ShippedDb, KeysMatchTheSystemsNotionOfTheSameName) {
    struct TCase {
        const char* Sql;
        bool Accepted;
    } Cases[] = {
        {"INSERT INTO Buildings (ID) VALUES ('DEFAULT')", false},
        {"INSERT INTO Months (BUILDING, MONTH) VALUES ('default', 3)", false},
        {"INSERT INTO Grounds (BUILDING, TYPE) VALUES ('default', 'SuspendedFloor')", false},
        {"INSERT INTO Windows (BUILDING, ID) VALUES ('Default', 'F1'), ('DEFAULT', 'f1')", false},
        {"INSERT INTO Doors (BUILDING, ID) VALUES ('Default', 'D1'), ('Default', 'd1')", false},
        {"INSERT INTO LayeredComponents (BUILDING, TYPE, ID) VALUES ('Default', 'Roof', 'T'), "
         "('default', 'ROOF', 't')",
         false},
        {"INSERT INTO LayeredComponents (BUILDING, TYPE, ID) VALUES ('Default', 'Roof', 'T'), "
         "('Default', 'InnerRoof', 'T')",
         true},
        {"INSERT INTO PreDefClimate (ID) VALUES ('stockholm')", false},
        {"INSERT INTO PreDefMonths (ID, MONTH) VALUES ('LUND', 1)", false},
        {"INSERT INTO DefaultValueChoises (IDNO, ID, TYPE) VALUES (1, 'x', 'P50')", false},
        {"INSERT INTO WindowsPreDef (ID) SELECT upper(ID) FROM WindowsPreDef LIMIT 1", false},
        {"INSERT INTO LayeredComponentsPreDef (ID, TYPE) SELECT lower(ID), upper(TYPE) FROM "
         "LayeredComponentsPreDef LIMIT 1",
         false},
        {"INSERT INTO LayersPreDefUsed (COMPONENT, POS, TYPE) SELECT lower(COMPONENT), POS, TYPE FROM "
         "LayersPreDefUsed WHERE POS = 1 LIMIT 1",
         false},
        // material names are matched with exact case: another case is another material
        {"INSERT INTO LayersPreDef (ID) VALUES ('betong, armerad')", true},
        {"INSERT INTO LayersPreDef (ID) VALUES ('Betong, armerad')", false},
        // shifting layers one row at a time passes through a repeated position
        {"INSERT INTO Layers (BUILDING, TYPE, COMPONENT, POS) VALUES ('Default', 'Roof', 'T', 1), "
         "('Default', 'Roof', 'T', 2); UPDATE Layers SET POS = 2 WHERE POS = 1 AND COMPONENT = 'T'",
         true},
    };
    for (const auto& C : Cases) {
        ASSERT_EQ(Db->Exec("SAVEPOINT k"), "");
        const std::string Msg = Db->Exec(C.Sql);
        EXPECT_EQ(Msg.empty(), C.Accepted) << C.Sql << " -> " << Msg;
        Db->Exec("ROLLBACK TO k; RELEASE k");
    }
}

// ---------------------------------------------------------------------------
// Climate profiles
// ---------------------------------------------------------------------------

// Published ranges for each location with a margin: yearly global
// irradiation on the horizontal (SMHI station statistics, kWh/m²) and the
// yearly mean temperature (SMHI normals 1991-2020, °C).
struct TLocation {
    const char* Id;
    double IrrMin, IrrMax;
    double TempMin, TempMax;
};
const TLocation Locations[] = {
    {"Lund", 950, 1100, 8.0, 10.0},      {"Göteborg", 900, 1050, 7.5, 9.5},  {"Stockholm", 920, 1060, 6.8, 8.8},
    {"Karlstad", 900, 1050, 5.8, 7.8},   {"Östersund", 800, 950, 2.3, 4.5},   {"Luleå", 830, 970, 1.3, 3.5},
    {"Kiruna", 700, 850, -2.0, 0.2},
};

TEST_F(ShippedDb, ClimateProfilesFromSouthToNorthArePlausible) {
    const int Days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    EXPECT_EQ(Db->Number("SELECT COUNT(*) FROM PreDefClimate"), std::size(Locations));
    double PrevTemp = 100;
    for (const TLocation& L : Locations) {
        SCOPED_TRACE(L.Id);
        auto Rows = Db->Query("SELECT MONTH, DAYS, TEMP, RADHOR, RADSOUTH, RADNORTH, RADEAST, RADWEST "
                              "FROM PreDefMonths WHERE ID = ? ORDER BY MONTH",
                              {L.Id});
        ASSERT_EQ(Rows.size(), 12u);
        double YearIrr = 0, YearTemp = 0;
        int PeakMonth = 0;
        double Peak = -1;
        for (int m = 0; m < 12; ++m) {
            const TRow& R = Rows[m];
            for (const TCell& C : R) ASSERT_FALSE(C.IsNull());
            EXPECT_EQ(R[0].Num, m + 1);
            EXPECT_EQ(R[1].Num, Days[m]);
            const double Hor = R[3].Num, South = R[4].Num, North = R[5].Num;
            for (int c = 3; c < 8; ++c) EXPECT_GE(R[c].Num, 0) << "month " << m + 1;
            const bool Winter = m >= 10 || m <= 1;
            // While the sun stays within a degree or two of the horizon (Luleå
            // in December, Kiruna in January) no beam reaches the ground and
            // all light is diffuse: south and north walls get the same.
            if (Winter && Hor >= 2) {
                EXPECT_GT(South, North) << "month " << m + 1;
            } else if (Winter) {
                EXPECT_GE(South, North) << "month " << m + 1;
            }
            if (Hor > Peak) {
                Peak = Hor;
                PeakMonth = m + 1;
            }
            YearIrr += Hor * Days[m] * 24 / 1000.0;
            YearTemp += R[2].Num * Days[m] / 365.0;
        }
        EXPECT_TRUE(PeakMonth == 6 || PeakMonth == 7) << PeakMonth;
        EXPECT_GE(YearIrr, L.IrrMin);
        EXPECT_LE(YearIrr, L.IrrMax);
        EXPECT_GE(YearTemp, L.TempMin);
        EXPECT_LE(YearTemp, L.TempMax);
        EXPECT_LT(YearTemp, PrevTemp) << "listed from south to north";
        PrevTemp = YearTemp;
        EXPECT_LT(Rows[0][2].Num, Rows[6][2].Num) << "January colder than July";
        auto Info = Db->Query("SELECT INFO FROM PreDefClimate WHERE ID = ?", {L.Id});
        ASSERT_EQ(Info.size(), 1u);
        EXPECT_FALSE(Info[0][0].Text.empty());
    }
}

// ---------------------------------------------------------------------------
// Materials and archived constructions
// ---------------------------------------------------------------------------

TEST_F(ShippedDb, MaterialsHavePositiveValuesAndPlainBooleans) {
    EXPECT_GE(Db->Number("SELECT COUNT(*) FROM LayersPreDef WHERE SOIL = 'N'"), 40);
    EXPECT_EQ(Db->Number("SELECT COUNT(*) FROM LayersPreDef WHERE NOT (THERMCOND > 0 AND SPECCAP > 0 AND "
                         "DENSITY > 0 AND DEPTH > 0)"),
              0);
    for (const char* Col : {"OUTERWALL", "INNERWALL", "ROOF", "INNERROOF", "GROUNDFLOOR", "GROUNDWALL",
                            "GROUNDSLAB", "SOIL", "LOCKEDDEPTH"}) {
        EXPECT_EQ(Db->Number(std::string("SELECT COUNT(*) FROM LayersPreDef WHERE ") + Col + " NOT IN ('Y', 'N')"),
                  0)
            << Col;
    }
    // every kind has materials to build from
    for (const auto& [Kind, Col] : KindColumn) {
        EXPECT_GE(Db->Number("SELECT COUNT(*) FROM LayersPreDef WHERE " + Col + " = 'Y'"), 5) << Kind;
    }
    // soils: ground conductivities, never offered as a layer
    auto Soils = Db->Query("SELECT ID, THERMCOND FROM LayersPreDef WHERE SOIL = 'Y'");
    EXPECT_GE(Soils.size(), 3u);
    for (const TRow& S : Soils) {
        EXPECT_GE(S[1].Num, 1.0) << S[0].Text;
        EXPECT_LE(S[1].Num, 4.0) << S[0].Text;
    }
    EXPECT_EQ(Db->Number("SELECT COUNT(*) FROM LayersPreDef WHERE SOIL = 'Y' AND 'Y' IN "
                         "(OUTERWALL, INNERWALL, ROOF, INNERROOF, GROUNDFLOOR, GROUNDWALL, GROUNDSLAB)"),
              0);
}

TEST_F(ShippedDb, ArchivedConstructionsAreBuiltFromArchivedMaterials) {
    const std::map<std::string, int> MinPerKind = {{"OuterWall", 3}, {"Roof", 3},        {"GroundSlab", 3},
                                                   {"InnerWall", 2}, {"InnerRoof", 2},   {"GroundFloor", 2},
                                                   {"GroundWall", 2}};
    for (const auto& [Kind, Min] : MinPerKind) {
        EXPECT_GE(Db->Number("SELECT COUNT(*) FROM LayeredComponentsPreDef WHERE TYPE = ?", {Kind}), Min) << Kind;
    }
    EXPECT_EQ(Db->Number("SELECT COUNT(*) FROM LayeredComponentsPreDef WHERE TYPE NOT IN ('OuterWall', "
                         "'InnerWall', 'Roof', 'InnerRoof', 'GroundFloor', 'GroundSlab', 'GroundWall')"),
              0);
    // no layer without its construction
    EXPECT_EQ(Db->Number("SELECT COUNT(*) FROM LayersPreDefUsed l WHERE NOT EXISTS (SELECT 1 FROM "
                         "LayeredComponentsPreDef c WHERE c.ID = l.COMPONENT AND c.TYPE = l.TYPE)"),
              0);

    auto Comps = Db->Query("SELECT ID, TYPE, NLAYERS FROM LayeredComponentsPreDef ORDER BY TYPE, ID");
    for (const TRow& C : Comps) {
        const std::string& Id = C[0].Text;
        const std::string& Kind = C[1].Text;
        SCOPED_TRACE(Kind + " " + Id);
        auto Layers = Db->Query(
            "SELECT l.POS, l.ID, l.THERMCOND, l.SPECCAP, l.DENSITY, l.DEPTH, l.LOCKEDDEPTH, "
            "m.ID, m.THERMCOND, m.SPECCAP, m.DENSITY, m.DEPTH, m.LOCKEDDEPTH, m." + KindColumn.at(Kind) +
                " FROM LayersPreDefUsed l LEFT JOIN LayersPreDef m ON m.ID = l.ID "
                "WHERE l.COMPONENT = ? AND l.TYPE = ? ORDER BY l.POS",
            {Id, Kind});
        ASSERT_GE(Layers.size(), 1u);
        EXPECT_EQ(C[2].Num, Layers.size()) << "NLAYERS";
        double R = 0;
        for (size_t i = 0; i < Layers.size(); ++i) {
            const TRow& L = Layers[i];
            SCOPED_TRACE("layer " + L[1].Text);
            EXPECT_EQ(L[0].Num, i + 1) << "positions run 1..n";
            ASSERT_FALSE(L[7].IsNull()) << "material not in the archive";
            EXPECT_EQ(L[2].Num, L[8].Num);
            EXPECT_EQ(L[3].Num, L[9].Num);
            EXPECT_EQ(L[4].Num, L[10].Num);
            EXPECT_GT(L[5].Num, 0);
            const bool Locked = L[12].Text == "Y";
            EXPECT_EQ(L[6].Num != 0, Locked);
            if (Locked) {
                EXPECT_EQ(L[5].Num, L[11].Num) << "fixed thickness";
            }
            EXPECT_EQ(L[13].Text, "Y") << "material offered for " << Kind;
            R += L[5].Num / 1000.0 / L[2].Num;
        }
        // a construction of the archive insulates like one built today or
        // in the past: U (with the surface resistances of walls) 0.05..4
        const double U = 1.0 / (R + 0.17);
        EXPECT_GT(U, 0.05);
        EXPECT_LT(U, 4.0);
    }
}

TEST_F(ShippedDb, ArchivedWindowsAndDoorsHavePlausibleValues) {
    auto Windows = Db->Query("SELECT ID, UVALUE, GVALUE, FRAMEFACTOR, AREA, SHADING FROM WindowsPreDef");
    EXPECT_GE(Windows.size(), 5u);
    for (const TRow& W : Windows) {
        SCOPED_TRACE(W[0].Text);
        for (int c = 1; c < 6; ++c) ASSERT_FALSE(W[c].IsNull());
        EXPECT_GT(W[1].Num, 0.3);
        EXPECT_LT(W[1].Num, 6.0);
        EXPECT_GT(W[2].Num, 0.0);
        EXPECT_LT(W[2].Num, 1.0) << "g is a fraction";
        EXPECT_GE(W[3].Num, 0.0);
        EXPECT_LT(W[3].Num, 100.0) << "frame share in percent";
        EXPECT_GT(W[3].Num, 1.0) << "frame share in percent, not a fraction";
        EXPECT_GT(W[4].Num, 0.0);
    }
    auto Doors = Db->Query("SELECT ID, AREA, UVALUE FROM DoorsPreDef");
    EXPECT_GE(Doors.size(), 3u);
    for (const TRow& D : Doors) {
        EXPECT_GT(D[1].Num, 0.0) << D[0].Text;
        EXPECT_GT(D[2].Num, 0.3) << D[0].Text;
        EXPECT_LT(D[2].Num, 6.0) << D[0].Text;
    }
}

// ---------------------------------------------------------------------------
// Default-value lists
// ---------------------------------------------------------------------------

// Each choice carries the values its look-up reads: N50 and P50 choices from
// 0 up, activities above 0, and the air-change choices exactly 6, 7 and 8;
// the own-value choice is negative, so that it triggers no look-up.
TEST_F(ShippedDb, EveryChoiceHasTheValuesItsLookupReads) {
    EXPECT_EQ(Db->Number("SELECT COUNT(*) FROM DefaultValueChoises WHERE TYPE = 'OWNDEF'"), 1);
    EXPECT_LT(Db->Number("SELECT IDNO FROM DefaultValueChoises WHERE TYPE = 'OWNDEF'"), 0);
    EXPECT_EQ(Db->Number("SELECT COUNT(*) FROM DefaultValueChoises WHERE TYPE NOT IN "
                         "('OWNDEF', 'P50', 'N50', 'AIRCHANGE', 'INTGAINS')"),
              0);
    EXPECT_EQ(Db->Number("SELECT COUNT(*) FROM DefaultValueChoises WHERE ID IS NULL OR ID = ''"), 0);

    struct TList {
        const char* List;
        double MinIdno;
        std::vector<std::string> ValueTypes;
    } Lists[] = {
        {"P50", 0, {"P50"}},
        {"N50", 0, {"N50"}},
        {"INTGAINS", 1, {"METINTGAIN", "APPINTGAIN"}},
    };
    for (const TList& L : Lists) {
        auto Choices = Db->Query("SELECT IDNO FROM DefaultValueChoises WHERE TYPE = ?", {L.List});
        EXPECT_GE(Choices.size(), 3u) << L.List;
        for (const TRow& C : Choices) {
            EXPECT_GE(C[0].Num, L.MinIdno) << L.List;
            EXPECT_FALSE(C[0].Num >= 6 && C[0].Num <= 8) << L.List << ": 6-8 are the air-change choices";
            for (const std::string& T : L.ValueTypes) {
                EXPECT_GT(Db->Number("SELECT DEFVALUE FROM DefaultValues WHERE TYPE = ? AND DEFAULTCHOICESIDNO = ?",
                                     {T, C[0].Text}),
                          0)
                    << L.List << " " << C[0].Text << " " << T;
            }
        }
    }
    const std::map<int, std::string> AirChange = {{6, "INAIRCHANGE"}, {7, "OUTAIRCHANGE"}, {8, "BALANCEDAIRCHANGE"}};
    auto Air = Db->Query("SELECT IDNO FROM DefaultValueChoises WHERE TYPE = 'AIRCHANGE' ORDER BY IDNO");
    ASSERT_EQ(Air.size(), 3u) << "other numbers would lock the flows without setting them";
    for (const TRow& A : Air) {
        const int Idno = static_cast<int>(A[0].Num);
        ASSERT_TRUE(AirChange.count(Idno)) << Idno;
        EXPECT_GT(Db->Number("SELECT DEFVALUE FROM DefaultValues WHERE TYPE = ? AND DEFAULTCHOICESIDNO = ?",
                             {AirChange.at(Idno), A[0].Text}),
                  0);
    }
    // the leakage tables list the same classes
    for (const char* T : {"P50", "N50"}) {
        EXPECT_EQ(Db->Number(std::string("SELECT COUNT(*) FROM ") + T + " t JOIN DefaultValues v ON v.TYPE = '" + T +
                             "' AND v.DEFAULTCHOICESIDNO = t.IDNO AND v.DEFVALUE = t." + T),
                  Db->Number(std::string("SELECT COUNT(*) FROM DefaultValueChoises WHERE TYPE = '") + T + "'"))
            << T;
    }
}

// ---------------------------------------------------------------------------
// The template building
// ---------------------------------------------------------------------------

// Every column of the template's rows that a calculation reads holds a
// value, or a new building copied from it could not be calculated.
TEST_F(ShippedDb, TemplateBuildingIsCompleteAndConsistent) {
    ASSERT_EQ(Db->Number("SELECT COUNT(*) FROM Buildings WHERE ID = 'Default'"), 1);
    struct TTable {
        const char* Table;
        const char* Where;
        std::set<std::string> MayBeNull;
    } Tables[] = {
        {"Buildings", "ID = 'Default'", {"GROUNDTYPE", "P50CLASS"}},
        {"Months", "BUILDING = 'Default'", {}},
        // The template is never calculated: its foundation has no results.
        {"Grounds", "BUILDING = 'Default'",
         {"PIC", "BPRIME", "DT", "DG", "DW", "U0", "DPSI", "UG", "UX", "UF", "UBF", "UBW"}},
    };
    for (const TTable& T : Tables) {
        auto Cols = Db->Query(std::string("SELECT name FROM pragma_table_info('") + T.Table + "')");
        ASSERT_FALSE(Cols.empty());
        for (const TRow& C : Cols) {
            if (T.MayBeNull.count(C[0].Text)) continue;
            EXPECT_EQ(Db->Number(std::string("SELECT COUNT(*) FROM ") + T.Table + " WHERE " + T.Where + " AND " +
                                 C[0].Text + " IS NULL"),
                      0)
                << T.Table << "." << C[0].Text;
        }
    }
    EXPECT_EQ(Db->Query("SELECT CALCULATED FROM Buildings WHERE ID = 'Default'")[0][0].Text, "N");

    // twelve months, equal to the climate profile the building names
    EXPECT_EQ(Db->Number("SELECT COUNT(*) FROM Months m JOIN Buildings b ON b.ID = m.BUILDING "
                         "JOIN PreDefMonths p ON p.ID = b.WEATHERID AND p.MONTH = m.MONTH "
                         "WHERE b.ID = 'Default' AND p.DAYS = m.DAYS AND p.TEMP = m.TEMP AND p.RADHOR = m.RADHOR "
                         "AND p.RADSOUTH = m.RADSOUTH AND p.RADNORTH = m.RADNORTH AND p.RADEAST = m.RADEAST "
                         "AND p.RADWEST = m.RADWEST"),
              12);
    EXPECT_EQ(Db->Number("SELECT COUNT(*) FROM Months WHERE BUILDING = 'Default'"), 12);
    EXPECT_EQ(Db->Number("SELECT COUNT(*) FROM Buildings b JOIN PreDefClimate c ON c.ID = b.WEATHERID "
                         "AND c.INFO = b.WEATHERINFO WHERE b.ID = 'Default'"),
              1);

    // one foundation row of a known kind on a shipped soil
    auto G = Db->Query("SELECT g.TYPE, g.GROUNDTHERMCOND, s.THERMCOND, g.AREA, g.PERIMETER FROM Grounds g "
                       "LEFT JOIN LayersPreDef s ON s.ID = g.SOILNAME AND s.SOIL = 'Y' WHERE g.BUILDING = 'Default'");
    ASSERT_EQ(G.size(), 1u);
    const std::set<std::string> GroundKinds = {
        "Slab",           "LowDensityWall", "SlabVerticalInsulation", "SlabHorizontalInsulation",
        "SuspendedFloor", "HeatedCellar",   "AlbaSlab",               "AlbaCrawlSpace",
        "FinlandVertical1", "FinlandVertical2", "FinlandSuspended1", "FinlandHeatedCellar1"};
    EXPECT_TRUE(GroundKinds.count(G[0][0].Text)) << G[0][0].Text;
    ASSERT_FALSE(G[0][2].IsNull()) << "SOILNAME names a soil";
    EXPECT_EQ(G[0][1].Num, G[0][2].Num) << "GROUNDTHERMCOND is the soil's";
    EXPECT_GT(G[0][3].Num, 0);
    EXPECT_GT(G[0][4].Num, 0);

    // the inputs are those the chosen defaults give
    struct TLookup {
        const char* Column;
        const char* ValueType;
        const char* IdnoColumn;
    } Lookups[] = {
        {"P50", "P50", "P50IDNO"},
        {"N50", "N50", "N50IDNO"},
        {"INTPMETABOLICW", "METINTGAIN", "INTGAINSDEF"},
        {"INTPAPPLIANCESW", "APPINTGAIN", "INTGAINSDEF"},
    };
    for (const TLookup& L : Lookups) {
        EXPECT_EQ(Db->Number(std::string("SELECT b.") + L.Column + " - v.DEFVALUE FROM Buildings b JOIN DefaultValues "
                             "v ON v.TYPE = '" + L.ValueType + "' AND v.DEFAULTCHOICESIDNO = b." + L.IdnoColumn +
                             " WHERE b.ID = 'Default'"),
                  0)
            << L.Column;
    }
    auto B = Db->Query("SELECT AIRCHANGEIDNO, VENTUNIT, VSUPLAREA, VEXLAREA, INTGAINUNIT, AREA, VOLUME, TEMPERATURE "
                       "FROM Buildings WHERE ID = 'Default'");
    ASSERT_EQ(B.size(), 1u);
    if (B[0][0].Num == 8) {
        const double V = Db->Number("SELECT DEFVALUE FROM DefaultValues WHERE TYPE = 'BALANCEDAIRCHANGE' AND "
                                    "DEFAULTCHOICESIDNO = 8");
        EXPECT_EQ(B[0][1].Num, 2);
        EXPECT_EQ(B[0][2].Num, V);
        EXPECT_EQ(B[0][3].Num, V);
    }
    EXPECT_EQ(B[0][4].Num, 1) << "an activity gives the gains in W";
    EXPECT_GT(B[0][5].Num, 0);
    EXPECT_GT(B[0][6].Num, B[0][5].Num) << "volume of more than one metre of height";
    EXPECT_GT(B[0][7].Num, 15);
}

// ---------------------------------------------------------------------------
// The example buildings
// ---------------------------------------------------------------------------

// The yearly space-heating demand per heated floor area (HEATINGPERM2,
// kWh/m²: no hot water, no household electricity) that a building of each
// kind has in Sweden. The monthly balance counts no thermal bridges, so a
// calculation lands in the lower half of what such buildings are measured
// to use.
//   * Timber house of the 2000s, Stockholm, FTX: from 2006 BBR allowed
//     110 kWh/m² in climate zone III for heating, hot water (about 20-25)
//     and the building's own electricity together, which leaves at most
//     about 80 for space heating; houses with heat recovery of the period
//     need 50-80, a calculation of one without thermal bridges a little
//     less: 45-100.
//   * Brick row house of the 1960s, Göteborg, heated cellar, exhaust air:
//     small houses of 1961-1975 use about 120-150 kWh/m² for heating and hot
//     water; the mild west coast and the cellar counted as heated floor area
//     pull it down: 90-160.
//   * School of the 1970s, Luleå, crawl space, FTX: schools of the period
//     use about 110-150 kWh/m² for heating, more in the north, less after
//     new windows: 80-170.
//   * Log farmhouse of the 1920s, Östersund, crawl space, natural draught:
//     old wooden houses with some added insulation in the cold inland north
//     need 150-250: 130-260.
struct TExample {
    const char* ID;
    double MinPerM2, MaxPerM2;
};
const TExample Examples[] = {
    {"Exempel Villa Stockholm 2000-tal", 45, 100},
    {"Exempel Radhus Göteborg 1960-tal", 90, 160},
    {"Exempel Skola Luleå 1970-tal", 80, 170},
    {"Exempel Gård Östersund 1920-tal", 130, 260},
};

// Every stored row of a building: the building row, then its members, each
// table in row order.
struct TTableRows {
    std::string Table;
    std::vector<std::string> Columns;
    std::vector<TRow> Rows;
};
std::vector<TTableRows> BuildingRows(TDb& Db, const std::string& ID) {
    std::vector<TTableRows> All;
    for (const char* T : {"Buildings", "Months", "Grounds", "LayeredComponents", "Layers", "Windows", "Doors"}) {
        TTableRows R{T, {}, {}};
        for (const TRow& C : Db.Query(std::string("SELECT name FROM pragma_table_info('") + T + "')")) {
            R.Columns.push_back(C[0].Text);
        }
        const char* Key = R.Table == "Buildings" ? "ID" : "BUILDING";
        R.Rows = Db.Query(std::string("SELECT * FROM ") + T + " WHERE " + Key + " = ? ORDER BY rowid", {ID});
        All.push_back(std::move(R));
    }
    return All;
}

// Equal rows: the same storage class and the same value, reals exactly. One
// failure per table, naming its first differences.
void ExpectSameRows(const std::vector<TTableRows>& Expected, const std::vector<TTableRows>& Actual) {
    ASSERT_EQ(Expected.size(), Actual.size());
    for (size_t t = 0; t < Expected.size(); ++t) {
        const TTableRows& E = Expected[t];
        const TTableRows& A = Actual[t];
        if (E.Rows.size() != A.Rows.size()) {
            ADD_FAILURE() << E.Table << ": " << E.Rows.size() << " rows shipped, " << A.Rows.size() << " calculated";
            continue;
        }
        int Differences = 0;
        std::ostringstream First;
        for (size_t r = 0; r < E.Rows.size(); ++r) {
            for (size_t c = 0; c < E.Columns.size(); ++c) {
                const TCell& X = E.Rows[r][c];
                const TCell& Y = A.Rows[r][c];
                if (X.Type == Y.Type && (X.Type == SQLITE_FLOAT ? X.Num == Y.Num : X.Text == Y.Text)) {
                    continue;
                }
                if (++Differences <= 3) {
                    First << "\n  row " << r + 1 << " " << E.Columns[c] << ": shipped " << X.Text << ", calculated "
                          << Y.Text;
                }
            }
        }
        EXPECT_EQ(Differences, 0) << E.Table << First.str();
    }
}

// Each example is shipped complete and calculated: calculated anew through
// the building data module it stores exactly the rows it was shipped with,
// and its demand is one such a building has. Its inputs are those of its
// default-value choices and its months those of its climate profile.
TEST(ExampleBuildings, ShipCalculatedWithTheDemandOfSuchABuilding) {
    TTempDir Dir;
    const fs::path File = Dir / "bvdb.s3db";
    CreateDatabase(File.string());
    TDb Db(File);
    EXPECT_EQ(Db.Number("SELECT COUNT(*) FROM Buildings"), 1 + std::size(Examples)) << "the template and the examples";

    for (const TExample& X : Examples) {
        SCOPED_TRACE(X.ID);
        const std::vector<TTableRows> Shipped = BuildingRows(Db, X.ID);
        ASSERT_EQ(Shipped[0].Rows.size(), 1u) << "the building exists";
        EXPECT_EQ(Db.Query("SELECT CALCULATED FROM Buildings WHERE ID = ?", {X.ID})[0][0].Text, "Y");
        EXPECT_FALSE(Db.Query("SELECT INFO FROM Buildings WHERE ID = ?", {X.ID})[0][0].Text.empty());

        // Every member takes part: constructions, windows and doors have an
        // area and a computed U, and so does the foundation.
        for (const char* T : {"LayeredComponents", "Windows", "Doors"}) {
            EXPECT_GT(Db.Number(std::string("SELECT COUNT(*) FROM ") + T + " WHERE BUILDING = ?", {X.ID}), 0) << T;
            EXPECT_EQ(Db.Number(std::string("SELECT COUNT(*) FROM ") + T +
                                    " WHERE BUILDING = ? AND NOT (AREA > 0 AND UVALUE > 0)",
                                {X.ID}),
                      0)
                << T;
        }
        EXPECT_GT(Db.Number("SELECT UVALUE FROM Grounds WHERE BUILDING = ?", {X.ID}), 0);
        EXPECT_EQ(Db.Number("SELECT COUNT(*) FROM Months m JOIN Buildings b ON b.ID = m.BUILDING "
                            "JOIN PreDefMonths p ON p.ID = b.WEATHERID AND p.MONTH = m.MONTH "
                            "WHERE b.ID = ? AND p.DAYS = m.DAYS AND p.TEMP = m.TEMP AND p.RADHOR = m.RADHOR "
                            "AND p.RADSOUTH = m.RADSOUTH AND p.RADNORTH = m.RADNORTH AND p.RADEAST = m.RADEAST "
                            "AND p.RADWEST = m.RADWEST",
                            {X.ID}),
                  12);
        struct TLookup {
            const char* Column;
            const char* ValueType;
            const char* IdnoColumn;
        } Lookups[] = {
            {"P50", "P50", "P50IDNO"},
            {"N50", "N50", "N50IDNO"},
            {"INTPMETABOLICW", "METINTGAIN", "INTGAINSDEF"},
            {"INTPAPPLIANCESW", "APPINTGAIN", "INTGAINSDEF"},
            {"VEXLAREA", "OUTAIRCHANGE", "AIRCHANGEIDNO"},
            {"VEXLAREA", "BALANCEDAIRCHANGE", "AIRCHANGEIDNO"},
            {"VSUPLAREA", "BALANCEDAIRCHANGE", "AIRCHANGEIDNO"},
        };
        for (const TLookup& L : Lookups) {
            auto D = Db.Query(std::string("SELECT b.") + L.Column + " - v.DEFVALUE FROM Buildings b JOIN DefaultValues "
                              "v ON v.TYPE = '" + L.ValueType + "' AND v.DEFAULTCHOICESIDNO = b." + L.IdnoColumn +
                              " WHERE b.ID = ?",
                              {X.ID});
            if (!D.empty()) {
                EXPECT_EQ(D[0][0].Num, 0) << L.Column << " is the value of the choice " << L.IdnoColumn;
            }
        }

        double PerM2 = NAN;
        {
            auto Conn = TDatabase::Open(File.string());
            TDataModuleBuildingData M(*Conn);
            M.OpenBuilding(X.ID);
            EXPECT_TRUE(M.IsCalculated()) << "opens as calculated";
            bool Done = false;
            EXPECT_NO_THROW(Done = M.CalculateBuilding());
            EXPECT_TRUE(Done);
            EXPECT_TRUE(M.IsCalculated());
            PerM2 = M.TableBuildings().FieldByName("HEATINGPERM2").AsFloat();
        }
        EXPECT_GE(PerM2, X.MinPerM2);
        EXPECT_LE(PerM2, X.MaxPerM2);
        ExpectSameRows(Shipped, BuildingRows(Db, X.ID));
    }
}

// ---------------------------------------------------------------------------
// Creating databases: CreateDatabase and init-db
// ---------------------------------------------------------------------------

std::set<std::string> FilesIn(const fs::path& Dir) {
    std::set<std::string> Names;
    for (const auto& E : fs::directory_iterator(Dir)) Names.insert(E.path().filename().string());
    return Names;
}

TEST(CreateDatabase, RefusesAnExistingPathAndLeavesItUnchanged) {
    TTempDir Dir;
    const fs::path File = Dir / "bvdb.s3db";
    { std::ofstream(File, std::ios::binary) << "my own data"; }
    fs::create_directory(Dir / "folder.s3db");

    for (const fs::path& P : {File, Dir / "folder.s3db"}) {
        const TRun R = RunCli({"init-db", P.string()});
        EXPECT_EQ(R.Code, cli::ExitFile) << P;
        EXPECT_NE(R.Err.find("already exists"), std::string::npos) << R.Err;
    }
    EXPECT_EQ(ReadFile(File), "my own data");
    EXPECT_TRUE(fs::is_directory(Dir / "folder.s3db"));
    EXPECT_TRUE(fs::is_empty(Dir / "folder.s3db"));
    EXPECT_EQ(FilesIn(Dir.Path()), (std::set<std::string>{"bvdb.s3db", "folder.s3db"}));
}

TEST(CreateDatabase, FailureLeavesNoFile) {
    TTempDir Dir;
    // A script that fails half-way: nothing of the database remains.
    const fs::path File = Dir / "new.s3db";
    const std::vector<TSqlScript> Broken = {{"schema", SchemaSql()},
                                            {"broken", "INSERT INTO Buildings (ID) VALUES ('A');\n"
                                                       "INSERT INTO NoSuchTable VALUES (1);"}};
    try {
        CreateDatabase(File.string(), Broken);
        ADD_FAILURE() << "a failing script was reported as success";
    } catch (const ECreateDatabase& E) {
        EXPECT_EQ(E.Kind(), ECreateDatabase::SqlError);
        EXPECT_NE(std::string(E.what()).find("broken"), std::string::npos) << E.what();
        EXPECT_NE(std::string(E.what()).find("NoSuchTable"), std::string::npos) << E.what();
    }
    EXPECT_TRUE(FilesIn(Dir.Path()).empty());

    // A building the creation cannot calculate (it has no months): nothing
    // remains either, no file of the connection that calculated.
    std::vector<TSqlScript> Uncalculable = ShippedSqlScripts();
    Uncalculable.push_back({"incomplete", "INSERT INTO Buildings (ID, AREA) VALUES ('Utan månader', 100);"});
    try {
        CreateDatabase(File.string(), Uncalculable);
        ADD_FAILURE() << "a building that cannot be calculated was reported as success";
    } catch (const ECreateDatabase& E) {
        EXPECT_EQ(E.Kind(), ECreateDatabase::SqlError);
        EXPECT_NE(std::string(E.what()).find("Utan månader"), std::string::npos) << E.what();
    }
    EXPECT_TRUE(FilesIn(Dir.Path()).empty());

    // A folder that does not exist: a file error, no file.
    const TRun Missing = RunCli({"init-db", (Dir / "missing" / "new.s3db").string()});
    EXPECT_EQ(Missing.Code, cli::ExitFile);
    EXPECT_FALSE(Missing.Err.empty());
    EXPECT_TRUE(FilesIn(Dir.Path()).empty());

    EXPECT_EQ(RunCli({"init-db"}).Code, cli::ExitUsage);
    EXPECT_EQ(RunCli({"init-db", "a", "b"}).Code, cli::ExitUsage);
}

TEST(CreateDatabase, InitDbCreatesTheShippedDatabase) {
    TTempDir Dir;
    const fs::path File = Dir / "x.s3db";
    const TRun R = RunCli({"init-db", File.string()});
    ASSERT_EQ(R.Code, cli::ExitOk);
    EXPECT_NE(R.Out.find(File.string()), std::string::npos);
    EXPECT_EQ(FilesIn(Dir.Path()), (std::set<std::string>{"x.s3db"})) << "no temporary or journal file left";
    TDb Db(File);
    EXPECT_EQ(Db.Number("SELECT COUNT(*) FROM Buildings WHERE ID = 'Default'"), 1);
    EXPECT_EQ(Db.Number("SELECT COUNT(*) FROM PreDefMonths"), 12 * Db.Number("SELECT COUNT(*) FROM PreDefClimate"));
}

// ---------------------------------------------------------------------------
// install-data
// ---------------------------------------------------------------------------

std::vector<std::string> Lines(const std::string& Text) {
    std::vector<std::string> L;
    std::istringstream S(Text);
    for (std::string Line; std::getline(S, Line);) L.push_back(Line);
    return L;
}

TEST(InstallData, FillsAMissingFolderAndNeverReplacesWhatIsThere) {
    TTempDir Dir;
    const fs::path Folder = Dir / "a" / "Braskvalla";
    TRun R = RunCli({"install-data", Folder.string()});
    ASSERT_EQ(R.Code, cli::ExitOk) << R.Out;
    EXPECT_NE(R.Out.find("Created the data folder"), std::string::npos) << R.Out;
    EXPECT_NE(R.Out.find("Created the database"), std::string::npos) << R.Out;
    const fs::path Db = Folder / "bvdb.s3db";
    ASSERT_TRUE(fs::is_regular_file(Db));
    EXPECT_EQ(Lines(ReadFile(Folder / "dbconnection")), (std::vector<std::string>{Db.string()}));

    // The user's work and a connection file naming another database survive
    // a second run.
    {
        TDb Conn(Db);
        ASSERT_EQ(Conn.Exec("INSERT INTO Buildings (ID) VALUES ('Mitt hus')"), "");
    }
    { std::ofstream(Folder / "dbconnection", std::ios::binary) << "/elsewhere/bvdb.s3db\n"; }
    // The shipped report layout is there, and a layout the user edited stays.
    EXPECT_NE(ReadFile(Folder / "buildingreport.html").find("{{TitleStr}}"), std::string::npos);
    { std::ofstream(Folder / "buildingreport.html", std::ios::binary) << "<p>{{TitleStr}} (min egen)</p>"; }
    R = RunCli({"--data-dir", Folder.string(), "install-data"});
    ASSERT_EQ(R.Code, cli::ExitOk);
    EXPECT_NE(R.Out.find("Kept the existing database"), std::string::npos) << R.Out;
    EXPECT_NE(R.Out.find("Kept the existing connection file"), std::string::npos) << R.Out;
    EXPECT_EQ(ReadFile(Folder / "dbconnection"), "/elsewhere/bvdb.s3db\n");
    TDb Conn(Db);
    EXPECT_EQ(Conn.Number("SELECT COUNT(*) FROM Buildings WHERE ID = 'Mitt hus'"), 1);
    EXPECT_EQ(ReadFile(Folder / "buildingreport.html"), "<p>{{TitleStr}} (min egen)</p>");
    EXPECT_EQ(FilesIn(Folder), (std::set<std::string>{"Help", "Language", "buildingreport.html", "bvdb.s3db", "dbconnection"}));
}

// The guide lies in subfolders: a language folder that was removed comes
// back, a page the user edited stays.
TEST(InstallData, RestoresMissingGuidePagesAndKeepsEditedOnes) {
    TTempDir Dir;
    const fs::path Folder = Dir / "Braskvalla";
    ASSERT_EQ(RunCli({"install-data", Folder.string()}).Code, cli::ExitOk);
    const std::string Shipped = ReadFile(Folder / "Help" / "en" / "index.html");
    EXPECT_NE(Shipped.find("<title>"), std::string::npos);
    EXPECT_TRUE(fs::is_regular_file(Folder / "Help" / "img" / "ImageGround0.svg"));
    fs::remove_all(Folder / "Help" / "en");
    { std::ofstream(Folder / "Help" / "sv" / "index.html", std::ios::binary) << "<p>min egen</p>"; }
    const TRun R = RunCli({"install-data", Folder.string()});
    ASSERT_EQ(R.Code, cli::ExitOk) << R.Err;
    EXPECT_EQ(ReadFile(Folder / "Help" / "en" / "index.html"), Shipped);
    EXPECT_EQ(ReadFile(Folder / "Help" / "sv" / "index.html"), "<p>min egen</p>");
}

TEST(InstallData, DefaultFolderComesFromTheEnvironment) {
    TTempDir Dir;
    const std::string Folder = (Dir / "data").string() + "/";
    const char* Old = std::getenv("BRASKVALLA_DATA_DIR");
    const std::string Saved = Old ? Old : "";
    setenv("BRASKVALLA_DATA_DIR", Folder.c_str(), 1);
    const int Rc = RunCli({"install-data"}).Code;
    if (Old) setenv("BRASKVALLA_DATA_DIR", Saved.c_str(), 1);
    else unsetenv("BRASKVALLA_DATA_DIR");
    ASSERT_EQ(Rc, cli::ExitOk);
    EXPECT_TRUE(fs::is_regular_file(Dir / "data" / "bvdb.s3db"));
    EXPECT_TRUE(fs::is_regular_file(Dir / "data" / "dbconnection"));
}

TEST(InstallData, RefusesWhatItCannotUse) {
    TTempDir Dir;
    { std::ofstream(Dir / "afile") << "x"; }
    const TRun R = RunCli({"install-data", (Dir / "afile").string()});
    EXPECT_EQ(R.Code, cli::ExitFile);
    EXPECT_NE(R.Err.find("not a folder"), std::string::npos) << R.Err;
    EXPECT_EQ(ReadFile(Dir / "afile"), "x");
    EXPECT_EQ(RunCli({"install-data", (Dir / "afile" / "sub").string()}).Code, cli::ExitFile);

    EXPECT_EQ(RunCli({"--db", "x.s3db", "install-data", Dir.Path().string()}).Code, cli::ExitUsage);
    EXPECT_EQ(RunCli({"install-data", "a", "b"}).Code, cli::ExitUsage);
    EXPECT_EQ(FilesIn(Dir.Path()), (std::set<std::string>{"afile"}));
}

// ---------------------------------------------------------------------------
// Climate profiles from weather files; the upgrade of older databases
// ---------------------------------------------------------------------------

// Stockholm, Göteborg and Luleå are their typical-year files computed as the
// climate import computes them, rounded to 0.1.
TEST_F(ShippedDb, WeatherFileProfilesAreTheirFilesRounded) {
    const std::pair<const char*, const char*> Profiles[] = {
        {"Stockholm", "SWE_ST_Stockholm.Arlanda.AP.024600_TMYx.2007-2021.epw"},
        {"Göteborg", "SWE_VG_Gothenburg-Landvetter.AP.025260_TMYx.2007-2021.epw"},
        {"Luleå", "SWE_NB_Lulea.AP.021860_TMYx.2009-2023.epw"},
    };
    for (const auto& [ID, File] : Profiles) {
        SCOPED_TRACE(ID);
        const std::string Path = std::string(BV_CLIMATE_EPW_DIR) + "/" + File;
        const TClimateProfile Imported = ClimateProfileFromEpw(ReadEpwFile(Path), Path);
        const TClimateMonths& M = Imported.Months;
        const auto Rows = Db->Query("SELECT DAYS, TEMP, RADHOR, RADSOUTH, RADEAST, RADWEST, RADNORTH "
                                    "FROM PreDefMonths WHERE ID = ? ORDER BY MONTH",
                                    {ID});
        ASSERT_EQ(Rows.size(), 12u);
        for (size_t m = 0; m < 12; ++m) {
            const TClimateMonth& C = M[m];
            const double Computed[] = {C.Temp, C.RadHor, C.RadSouth, C.RadEast, C.RadWest, C.RadNorth};
            EXPECT_EQ(Rows[m][0].Num, C.Days) << "month " << m + 1;
            for (size_t c = 0; c < std::size(Computed); ++c) {
                EXPECT_NEAR(Rows[m][c + 1].Num, Computed[c], 0.05 + 1e-9) << "month " << m + 1 << " column " << c;
            }
        }
        // The description is the import's, with the attribution the files' terms ask for.
        const std::string Info = Db->Query("SELECT INFO FROM PreDefClimate WHERE ID = ?", {ID})[0][0].Text;
        EXPECT_EQ(Info.rfind(Imported.Info, 0), 0u) << Info << "\n" << Imported.Info;
        EXPECT_NE(Info.find("Climate.OneBuilding.org, TMYx"), std::string::npos) << Info;
    }
}

// A database as the versions before the weather-file profiles made it:
// the shipped scripts with the climate profiles of then.
void CreatePreviousDatabase(const fs::path& File) {
    std::vector<TSqlScript> Scripts = ShippedSqlScripts();
    bool Found = false;
    for (TSqlScript& S : Scripts) {
        if (S.Name == "climate") {
            ASSERT_EQ(bv_embedded::PreviousSqlScriptCount, 1u);
            S.Text.assign(reinterpret_cast<const char*>(bv_embedded::PreviousSqlScripts[0].Bytes),
                          bv_embedded::PreviousSqlScripts[0].Size);
            Found = true;
        }
    }
    ASSERT_TRUE(Found);
    CreateDatabase(File.string(), Scripts);
}

std::vector<TRow> ProfileRows(TDb& Db, const std::string& ID) {
    std::vector<TRow> Rows = Db.Query("SELECT INFO FROM PreDefClimate WHERE ID = ?", {ID});
    for (TRow& R : Db.Query("SELECT * FROM PreDefMonths WHERE ID = ? ORDER BY MONTH", {ID})) {
        Rows.push_back(R);
    }
    return Rows;
}

bool SameCells(const std::vector<TRow>& A, const std::vector<TRow>& B) {
    if (A.size() != B.size()) {
        return false;
    }
    for (size_t r = 0; r < A.size(); ++r) {
        if (A[r].size() != B[r].size()) {
            return false;
        }
        for (size_t c = 0; c < A[r].size(); ++c) {
            const TCell& X = A[r][c];
            const TCell& Y = B[r][c];
            if (X.Type != Y.Type || (X.Type == SQLITE_FLOAT ? X.Num != Y.Num : X.Text != Y.Text)) {
                return false;
            }
        }
    }
    return true;
}

// The upgrade of a database made by the earlier version: the unchanged
// shipped profiles become the ones shipped now, the one the user changed
// stays as the user left it, the buildings keep their months, and a second
// run changes nothing.
TEST(ClimateUpgrade, ReplacesUnchangedShippedProfilesOnlyAndOnlyOnce) {
    TTempDir Dir;
    const fs::path Old = Dir / "old.s3db";
    const fs::path New = Dir / "new.s3db";
    CreatePreviousDatabase(Old);
    CreateDatabase(New.string());
    TDb Was(Old);
    TDb Now(New);
    // The user changed one month of Lund and the description of Karlstad.
    ASSERT_EQ(Was.Exec("UPDATE PreDefMonths SET TEMP = TEMP + 0.1 WHERE ID = 'Lund' AND MONTH = 1"), "");
    ASSERT_EQ(Was.Exec("UPDATE PreDefClimate SET INFO = INFO || ' Min anteckning.' WHERE ID = 'Karlstad'"), "");
    const std::vector<TRow> Lund = ProfileRows(Was, "Lund");
    const std::vector<TRow> Karlstad = ProfileRows(Was, "Karlstad");
    const std::vector<TTableRows> Building = BuildingRows(Was, "Exempel Skola Luleå 1970-tal");
    ASSERT_FALSE(SameCells(ProfileRows(Was, "Luleå"), ProfileRows(Now, "Luleå"))) << "the profile did change";

    // Made by the version before: the upgrade steps up to the climate.
    ASSERT_EQ(Was.Exec("PRAGMA user_version = 1"), "");

    // Opening it (as the application and the command-line tool do) upgrades
    // it and says once which profiles were replaced.
    std::vector<std::string> Notices = TDataModuleBVDBConnect::OpenFile(Old.string())->UpgradeNotices();
    const std::vector<std::string> Expected = {"Göteborg", "Stockholm", "Östersund", "Luleå", "Kiruna"};
    ASSERT_EQ(Notices.size(), 1u);
    EXPECT_EQ(Notices[0], ClimateUpgradeNotice(Expected));
    for (const std::string& ID : Expected) {
        EXPECT_TRUE(SameCells(ProfileRows(Was, ID), ProfileRows(Now, ID))) << ID;
    }
    EXPECT_TRUE(SameCells(ProfileRows(Was, "Lund"), Lund));
    EXPECT_TRUE(SameCells(ProfileRows(Was, "Karlstad"), Karlstad));
    EXPECT_EQ(Was.Number("SELECT COUNT(*) FROM PreDefClimate"), 7);
    EXPECT_EQ(Was.Number("SELECT COUNT(*) FROM PreDefMonths"), 84);
    ExpectSameRows(Building, BuildingRows(Was, "Exempel Skola Luleå 1970-tal"));
    for (const std::string& ID : Expected) {
        EXPECT_NE(Notices[0].find(ID), std::string::npos) << Notices[0];
    }
    EXPECT_EQ(Notices[0].find("Lund"), std::string::npos) << Notices[0];

    // Opened again, or the step run again: nothing more to do, nothing changed.
    const std::vector<TRow> After = Was.Query("SELECT * FROM PreDefMonths ORDER BY ID, MONTH");
    EXPECT_TRUE(TDataModuleBVDBConnect::OpenFile(Old.string())->UpgradeNotices().empty());
    {
        auto Db = TDatabase::Open(Old.string());
        EXPECT_TRUE(UpgradeShippedClimateProfiles(*Db).empty());
    }
    EXPECT_TRUE(SameCells(Was.Query("SELECT * FROM PreDefMonths ORDER BY ID, MONTH"), After));
    EXPECT_EQ(ClimateUpgradeNotice({}), "");

    // A database made by this version has nothing to upgrade.
    auto Current = TDatabase::Open(New.string());
    EXPECT_TRUE(UpgradeShippedClimateProfiles(*Current).empty());
}


} // namespace
