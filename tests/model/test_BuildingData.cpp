// The calculation of whole buildings through the building data module:
// one fixture per foundation kind against independently computed results,
// the failures of each error class, and the edge cases of the driver.
#include "data/UnitBuildingData.h"

#include "calc/MathError.h"
#include "tests/model/TestDb.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>

namespace {

using nlohmann::json;

// Every caller uses the result either as an SQL script handed to TTestDb or as text given to
// json::parse, so it carries the fixture's contents and not only its name.
std::string Fixture(const std::string& Name) { return ModelFixture(Name); }

// Collects what the module would show in its error box.
struct TReport : ICalcErrorReport {
    // One entry per error the module shows; the failure tests check for exactly one entry, so a
    // second box or a silent failure both fail them.
    std::vector<std::string> Texts;
    void ShowCalcError(const std::string& Text) override { Texts.push_back(Text); }
};

// Counts status notifications from the module. OnCall lets a test read the module's state at the
// moment of the notification rather than afterwards.
struct TCounter : IStatusObserver {
    int Calls = 0;
    // Left empty unless a test sets it; an empty std::function is skipped, so by default the
    // observer only counts.
    std::function<void()> OnCall;
    void StatusChanged() override {
        ++Calls;
        if (OnCall) OnCall();
    }
};

// A fixture database, the module on it, the building opened.
struct TSession {
    // Declared before M, so the database exists when M is built from Db.Db() and outlives M when
    // the session is destroyed in reverse order.
    TTestDb Db;
    TDataModuleBuildingData M;
    TReport Report;
    TSession(const std::vector<std::string>& Sql, const std::string& Building)
        : Db(Sql), M(Db.Db()) {
        // The report is set before the building is opened or calculated, so every calculation
        // error in a session goes into Texts; without one the error is thrown instead, as the test
        // without an error report shows.
        M.SetCalcErrorReport(&Report);
        M.OpenBuilding(Building);
    }
};

// Scripts run in this order: the shared rows, then the kind's own rows, then Extra. Extra
// therefore comes last, so its UPDATE or INSERT acts on rows the first two created. With the
// default Extra an empty script runs.
std::vector<std::string> KindFixture(const std::string& Kind, const std::string& Extra = "") {
    return {Fixture("common.sql"), Fixture(Kind + ".sql"), Extra};
}

// Wraps a fixture ID in single quotes so it can stand as an SQL string literal in the lookups
// below.
std::string Quote(const std::string& S) { return "'" + S + "'"; }

// Whole kWh are compared exactly, everything else to 1e-9 relative.
void ExpectValue(double Actual, const json& Expected, bool Whole, const std::string& What) {
    // Tolerance is relative above magnitude 1 and absolute below it. For E = 250 the allowed
    // difference is 2.5e-7, and for E = 0.3 it is 1e-9, because max(1.0, 0.3) is 1.
    const double E = Expected.get<double>();
    if (Whole) {
        EXPECT_EQ(Actual, E) << What;
    } else {
        EXPECT_NEAR(Actual, E, 1e-9 * std::max(1.0, std::fabs(E))) << What;
    }
}

// Columns compared exactly: the energy totals plus counts and codes (DAYS, NLAYERS, MONTH, POS,
// VENTTYPE, SPECIALVAR1 to 3). Every other column, including any not listed here, falls to the
// relative tolerance. The match is a linear scan on the exact spelling.
bool IsWholeKWh(const std::string& Column) {
    for (const char* C : {"INTGAIN", "SOLARGAIN", "HEATGAIN", "RADLOSS", "VENTLOSS", "HEATLOSS", "SOLGAIN", "DAYS",
                          "NLAYERS", "MONTH", "POS", "VENTTYPE", "SPECIALVAR1", "SPECIALVAR2", "SPECIALVAR3"}) {
        if (Column == C) return true;
    }
    return false;
}

const json& Expected() {
    // Parsed once, on the first call, through a function-local static; every test afterwards reads
    // the same object. at() on it throws for a missing key, which fails the calling test.
    static const json J = json::parse(Fixture("expected.json"));
    return J;
}

class WholeBuilding : public ::testing::TestWithParam<std::string> {};

// One run per foundation kind. Every value stored in the four result tables is checked against
// expected.json, and the row counts before and after show that storing updated rows instead of
// adding them.
TEST_P(WholeBuilding, StoredResultsMatchTheIndependentCalculation) {
    const std::string Kind = GetParam();
    // Throws, and so fails the test, if expected.json has no entry for this kind.
    const json& E = Expected().at(Kind);
    TSession S(KindFixture(Kind), "Hus");
    // Counted before calculating, to be compared after storing.
    const int64_t Components = S.Db.Int("SELECT COUNT(*) FROM LayeredComponents");
    const int64_t Layers = S.Db.Int("SELECT COUNT(*) FROM Layers");
    // ASSERT stops here, because all the checks below read rows that only a successful calculation
    // writes.
    ASSERT_TRUE(S.M.CalculateBuilding());
    EXPECT_TRUE(S.Report.Texts.empty());
    EXPECT_TRUE(S.M.IsCalculated());

    // Only the columns listed in the expected object are checked; other Buildings columns go
    // untested. A JSON boolean stands for the stored flag text "Y" or "N".
    for (const auto& [Col, V] : E.at("Buildings").items()) {
        const std::string Sql = "SELECT " + Col + " FROM Buildings WHERE ID = 'Hus'";
        if (V.is_boolean()) {
            EXPECT_EQ(S.Db.Text(Sql), V.get<bool>() ? "Y" : "N") << Col;
        } else {
            ExpectValue(S.Db.Float(Sql), V, IsWholeKWh(Col), "Buildings." + Col);
        }
    }
    EXPECT_EQ(S.Db.Int("SELECT COUNT(*) FROM Months WHERE BUILDING = 'Hus'"), 12);
    for (const json& Month : E.at("Months")) {
        // The MONTH value picks the row and is also compared itself in the inner loop, where it
        // matches trivially.
        const std::string M = std::to_string(Month.at("MONTH").get<int>());
        for (const auto& [Col, V] : Month.items()) {
            ExpectValue(S.Db.Float("SELECT " + Col + " FROM Months WHERE BUILDING = 'Hus' AND MONTH = " + M), V,
                        IsWholeKWh(Col), "Months[" + M + "]." + Col);
        }
    }
    // Storing adds no rows: every construction and layer went back to its own.
    EXPECT_EQ(S.Db.Int("SELECT COUNT(*) FROM LayeredComponents"), Components);
    EXPECT_EQ(S.Db.Int("SELECT COUNT(*) FROM Layers"), Layers);
    // The expected list must name every component row, so a row without an expected entry fails
    // here instead of going unchecked.
    EXPECT_EQ(E.at("LayeredComponents").size(), static_cast<size_t>(Components));
    for (const json& C : E.at("LayeredComponents")) {
        // Used only to label failure messages.
        const std::string Key = C.at("TYPE").get<std::string>() + "/" + C.at("ID").get<std::string>();
        // Of these five, only NLAYERS is in the exact list; the U-values, areas and capacities use
        // the relative tolerance.
        for (const char* Col : {"AREA", "NLAYERS", "UVALUE", "INNERCAPACITY", "OUTERCAPACITY"}) {
            ExpectValue(S.Db.Float(std::string("SELECT ") + Col + " FROM LayeredComponents WHERE BUILDING = 'Hus' "
                                   "AND TYPE = " + Quote(C.at("TYPE").get<std::string>()) + " AND ID = " + Quote(C.at("ID").get<std::string>())),
                        C.at(Col), IsWholeKWh(Col), Key + "." + Col);
        }
    }
    EXPECT_EQ(E.at("Layers").size(), static_cast<size_t>(Layers));
    for (const json& L : E.at("Layers")) {
        const std::string Pos = std::to_string(L.at("POS").get<int>());
        const std::string Key = L.at("TYPE").get<std::string>() + "/" + L.at("COMPONENT").get<std::string>() + "/" + Pos;
        // All four layer columns are fractional, so Whole is passed as false without a lookup.
        for (const char* Col : {"DEPTH", "RATIO", "PENDEPTH", "RVALUE"}) {
            ExpectValue(S.Db.Float(std::string("SELECT ") + Col + " FROM Layers WHERE BUILDING = 'Hus' AND TYPE = " +
                                   Quote(L.at("TYPE").get<std::string>()) + " AND COMPONENT = " + Quote(L.at("COMPONENT").get<std::string>()) +
                                   " AND POS = " + Pos),
                        L.at(Col), false, Key + "." + Col);
        }
    }
    // Exactly one foundation row, and its TYPE equals the parameter, so each kind's name is also
    // the stored type string.
    EXPECT_EQ(S.Db.Int("SELECT COUNT(*) FROM Grounds"), 1);
    EXPECT_EQ(S.Db.Text("SELECT TYPE FROM Grounds"), Kind);
    for (const auto& [Col, V] : E.at("Grounds").items()) {
        ExpectValue(S.Db.Float("SELECT " + Col + " FROM Grounds WHERE BUILDING = 'Hus'"), V, IsWholeKWh(Col),
                    "Grounds." + Col);
    }
}

// Twelve kinds. The name generator uses the parameter as the test name, so each kind name must
// stay a valid gtest name made only of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(EveryFoundationKind, WholeBuilding,
                         ::testing::Values("Slab", "LowDensityWall", "SlabVerticalInsulation",
                                           "SlabHorizontalInsulation", "SuspendedFloor", "HeatedCellar", "AlbaSlab",
                                           "AlbaCrawlSpace", "FinlandVertical1", "FinlandVertical2",
                                           "FinlandSuspended1", "FinlandHeatedCellar1"),
                         [](const auto& Info) { return Info.param; });

// A second calculation of an unchanged building gives the same rows.
TEST(Calculation, RepeatedCalculationChangesNothingMore) {
    TSession S(KindFixture("HeatedCellar"), "Hus");
    ASSERT_TRUE(S.M.CalculateBuilding());
    // Dump gives the whole database as text. Equal dumps mean the second run wrote exactly the
    // same values, not just the same row count.
    const std::string First = S.Db.Dump();
    ASSERT_TRUE(S.M.CalculateBuilding());
    EXPECT_EQ(S.Db.Dump(), First);
}

// Values entered in millimetres and percent come back exactly as entered,
// not divided and multiplied again.
TEST(Calculation, EnteredValuesSurviveTheRoundTripExactly) {
    // The extra script sets HEATEX and one layer's DEPTH to specific values, so these two are
    // among the entered values checked for an exact round trip.
    TSession S(KindFixture("SuspendedFloor", "UPDATE Buildings SET HEATEX = 7; UPDATE Layers SET DEPTH = 29 "
                                             "WHERE COMPONENT = 'Tak' AND POS = 1;"),
               "Hus");
    // printf with %.17g prints enough digits to tell any two doubles apart, so a change in the
    // last bit of an input shows up as a different string.
    const auto Inputs = [&] {
        std::string Out;
        for (const char* Sql :
             {"SELECT group_concat(printf('%.17g/%.17g', FRAMEFACTOR, SHADING), ' ') FROM Windows",
              "SELECT group_concat(printf('%.17g', DEPTH), ' ') FROM Layers",
              "SELECT printf('%.17g', HEATEX) FROM Buildings",
              "SELECT printf('%.17g/%.17g/%.17g', WALLHEIGHT, WALLDEPTH, SHIELDING) FROM Grounds"}) {
            Out += S.Db.Text(Sql) + "\n";
        }
        return Out;
    };
    const std::string Before = Inputs();
    ASSERT_TRUE(S.M.CalculateBuilding());
    EXPECT_EQ(Inputs(), Before);
}

// ---------------------------------------------------------------------------
// Failures: one of each class. Nothing is stored, the flags stay, the box
// shows the heading, CR LF, the member that failed, CR LF and what is wrong
// with it in the words of the input pages.

struct TFailure {
    // Used as the test name by the name generator, so it must be a valid gtest name.
    const char* Name;
    const char* Kind;
    // Extra script run after the kind's fixture; it breaks exactly one value.
    const char* Sql;
    // Expected second line of the box: the ID of the construction, window or door, "Hus" for
    // values of the building itself, and "Husgrund" for the foundation, including layers of the
    // foundation's own constructions.
    const char* Member;
    // Expected third line. Numbers in it use a decimal comma, as in -0,04.
    const char* Cause;
};

// gtest finds this overload through argument-dependent lookup in the same anonymous namespace and
// prints only the case's name, not the raw struct bytes.
void PrintTo(const TFailure& F, std::ostream* Out) { *Out << F.Name; }

class CalculationFailure : public ::testing::TestWithParam<TFailure> {};

TEST_P(CalculationFailure, ReportsTheMemberAndTheCauseAndStoresNothing) {
    const TFailure& F = GetParam();
    TSession S(KindFixture(F.Kind, F.Sql), "Hus");
    TCounter Observer;
    S.M.AttachObserver(&Observer);
    // State taken after opening the building but before the failing call; every check below
    // compares against it.
    const std::string Before = S.Db.Dump();
    const bool WasCalculated = S.M.IsCalculated();
    const bool WasModified = S.M.IsModified();

    // A failure reported through the box returns false instead of throwing.
    EXPECT_FALSE(S.M.CalculateBuilding());
    ASSERT_EQ(S.Report.Texts.size(), 1u);
    // Heading, member and cause, joined by CR LF and with no trailing line break.
    EXPECT_EQ(S.Report.Texts[0], std::string("Beräkningen kunde inte genomföras\r\n") + F.Member + "\r\n" + F.Cause);
    EXPECT_EQ(S.Db.Dump(), Before);
    EXPECT_EQ(S.M.IsCalculated(), WasCalculated);
    EXPECT_EQ(S.M.IsModified(), WasModified);
    // A failed calculation changes no status, so no observer is told.
    EXPECT_EQ(Observer.Calls, 0);
    // Observer is destroyed before S, so it is detached here to leave the module holding no
    // pointer to it.
    S.M.DetachObserver(&Observer);
}

// Thirty-four cases. Each one makes a single input invalid: zero where the calculation divides by
// it, negative where no input can be negative, or outside 0 to 1 or 0 to 100 %. The last case
// makes a door's area times U overflow a double, 1e200 x 1e200 being above about 1.8e308, and it
// is still reported as an error of that door.
INSTANTIATE_TEST_SUITE_P(
    EveryErrorClass, CalculationFailure,
    ::testing::Values(
        TFailure{"ConstructionWithoutLayers", "Slab",
                 "INSERT INTO LayeredComponents (BUILDING, TYPE, ID, AREA, UVALUE, NLAYERS, OUTERCAPACITY, "
                 "INNERCAPACITY) VALUES ('Hus', 'OuterWall', 'Tom vägg', 5, 0, 0, 0, 0);",
                 "Tom vägg", "Konstruktionen saknar skikt."},
        TFailure{"LayerOfZeroConductivity", "Slab",
                 "UPDATE Layers SET THERMCOND = 0 WHERE COMPONENT = 'Tak' AND POS = 2;", "Tak",
                 "Skikt 2 (Mineralull 40): konduktiviteten är 0 W/(m·K)."},
        TFailure{"InnerWallLayerOfZeroDensity", "Slab",
                 "UPDATE Layers SET DENSITY = 0 WHERE COMPONENT = 'Innervägg' AND POS = 2;", "Innervägg",
                 "Skikt 2 (Mineralull 40): densiteten är 0 kg/m³."},
        // Values no input can hold: the calculation refuses them before it
        // computes anything, though most would give a number.
        TFailure{"NegativeConstructionArea", "Slab", "UPDATE LayeredComponents SET AREA = -5 WHERE ID = 'Tak';",
                 "Tak", "Arean är -5 m², men värdet kan inte vara negativt."},
        TFailure{"NegativeLayerThickness", "Slab",
                 "UPDATE Layers SET DEPTH = -10 WHERE COMPONENT = 'Yttervägg' AND POS = 2;", "Yttervägg",
                 "Skikt 2 (Mineralull 36): tjockleken är -10 mm."},
        TFailure{"NegativeLayerConductivity", "Slab",
                 "UPDATE Layers SET THERMCOND = -0.04 WHERE COMPONENT = 'Tak' AND POS = 2;", "Tak",
                 "Skikt 2 (Mineralull 40): konduktiviteten är -0,04 W/(m·K)."},
        TFailure{"NegativeWindowArea", "Slab", "UPDATE Windows SET AREA = -2 WHERE ID = 'Norr';", "Norr",
                 "Arean är -2 m², men värdet kan inte vara negativt."},
        TFailure{"NegativeWindowU", "Slab", "UPDATE Windows SET UVALUE = -1.2 WHERE ID = 'Norr';", "Norr",
                 "U-värdet är -1,2 W/(m²·K), men värdet kan inte vara negativt."},
        TFailure{"WindowGAboveOne", "Slab", "UPDATE Windows SET GVALUE = 1.5 WHERE ID = 'Väster';", "Väster",
                 "g-värdet är 1,5, men värdet måste ligga mellan 0 och 1."},
        TFailure{"WindowShadingAbove100", "Slab", "UPDATE Windows SET SHADING = 120 WHERE ID = 'Öster';", "Öster",
                 "Avskärmningen är 120 %, men värdet måste ligga mellan 0 och 100 %."},
        TFailure{"WindowFrameBelow0", "Slab", "UPDATE Windows SET FRAMEFACTOR = -5 WHERE ID = 'Söder 1';",
                 "Söder 1", "Karmandelen är -5 %, men värdet måste ligga mellan 0 och 100 %."},
        TFailure{"NegativeDoorU", "Slab", "UPDATE Doors SET UVALUE = -1 WHERE ID = 'Entré';", "Entré",
                 "U-värdet är -1 W/(m²·K)."},
        TFailure{"NegativeDoorArea", "Slab", "UPDATE Doors SET AREA = -2 WHERE ID = 'Förråd';", "Förråd",
                 "Arean är -2 m²."},
        TFailure{"NegativeFloorArea", "Slab", "UPDATE Buildings SET AREA = -120;", "Hus",
                 "Golvarean är -120 m², men värdet kan inte vara negativt."},
        TFailure{"NegativeVolume", "Slab", "UPDATE Buildings SET VOLUME = -300;", "Hus",
                 "Volymen är -300 m³, men värdet kan inte vara negativt."},
        TFailure{"NegativeAirChangeRate", "Slab", "UPDATE Buildings SET AIRCHANGESPERH = -0.5;", "Hus",
                 "Luftomsättningen är -0,5 oms/h, men värdet kan inte vara negativt."},
        TFailure{"NegativeSupplyFlow", "SuspendedFloor", "UPDATE Buildings SET VSUP = -150;", "Hus",
                 "Tilluftsflödet är -150 m³/h, men värdet kan inte vara negativt."},
        TFailure{"HeatRecoveryAbove100", "SuspendedFloor", "UPDATE Buildings SET HEATEX = 110;", "Hus",
                 "Värmeåtervinningen är 110 %, men värdet måste ligga mellan 0 och 100 %."},
        TFailure{"NegativePerimeter", "Slab", "UPDATE Grounds SET PERIMETER = -40;", "Husgrund",
                 "Omkretsen är -40 m, men värdet kan inte vara negativt."},
        TFailure{"NegativeFoundationWallThickness", "HeatedCellar", "UPDATE Grounds SET WALLDEPTH = -300;",
                 "Husgrund", "Grundmurens tjocklek är -300 mm, men värdet kan inte vara negativt."},
        TFailure{"NegativeCrawlSpaceHeight", "SuspendedFloor", "UPDATE Grounds SET WALLHEIGHT = -500;", "Husgrund",
                 "Höjden är -500 mm, men värdet kan inte vara negativt."},
        TFailure{"ShieldingAbove100", "SuspendedFloor", "UPDATE Grounds SET SHIELDING = 150;", "Husgrund",
                 "Vindskyddsfaktorn är 150 %, men värdet måste ligga mellan 0 och 100 %."},
        TFailure{"NegativeEdgeInsulationThickness", "SlabVerticalInsulation", "UPDATE Grounds SET ISOWIDTH = -50;",
                 "Husgrund", "Isoleringens tjocklek är -50 mm, men värdet kan inte vara negativt."},
        TFailure{"NegativeFoundationLayer", "SuspendedFloor",
                 "UPDATE Layers SET DEPTH = -20 WHERE COMPONENT = 'Sockel norr';", "Husgrund",
                 "Grundmur Sockel norr: skikt 1 (Lättbetong 500): tjockleken är -20 mm."},
        TFailure{"SlabOnGroundOfZeroConductivity", "Slab", "UPDATE Grounds SET GROUNDTHERMCOND = 0;", "Husgrund",
                 "Markens konduktivitet (marktyp Sand) är 0 W/(m·K)."},
        TFailure{"LayerOfNegativeHeatCapacityAndThickness", "Slab",
                 "UPDATE Layers SET SPECCAP = -840, DEPTH = -5 WHERE COMPONENT = 'Tak' AND POS = 2;", "Tak",
                 "Skikt 2 (Mineralull 40): den specifika värmekapaciteten är -840 J/(kg·K) och tjockleken är -5 mm."},
        TFailure{"HeatedBasementOfDepthZero", "HeatedCellar", "UPDATE Grounds SET WALLHEIGHT = 0;", "Husgrund",
                 "Grundmurens djup under mark är 0 mm."},
        TFailure{"HeatedBasementOnGroundOfZeroConductivity", "HeatedCellar",
                 "UPDATE Grounds SET GROUNDTHERMCOND = 0;", "Husgrund",
                 "Markens konduktivitet (marktyp Sand) är 0 W/(m·K)."},
        TFailure{"FinlandBasementWithoutWallDepths", "FinlandHeatedCellar1",
                 "UPDATE Grounds SET SPECIALVAR2 = 0, SPECIALVAR3 = 0;", "Husgrund",
                 "Isoblockdjup och standardblockdjup under mark är båda 0 mm."},
        TFailure{"SlabOfZeroPerimeter", "Slab", "UPDATE Grounds SET PERIMETER = 0;", "Husgrund",
                 "Byggnadens yttre omkrets är 0 m."},
        TFailure{"EdgeInsulationOfZeroConductivity", "SlabVerticalInsulation", "UPDATE Grounds SET ISOCOND = 0;",
                 "Husgrund", "Isoleringens konduktivitet är 0 W/(m·K)."},
        TFailure{"LowDensityWallOfZeroConductivity", "LowDensityWall", "UPDATE Grounds SET ISOCOND = 0;",
                 "Husgrund", "Grundmurens konduktivitet är 0 W/(m·K)."},
        TFailure{"FinlandBlockNotChosen", "FinlandVertical2", "UPDATE Grounds SET SPECIALVAR1 = 5;", "Husgrund",
                 "Grundmurens tjocklek är inte vald."},
        TFailure{"FoundationConstructionOfZeroConductivity", "SuspendedFloor",
                 "UPDATE Layers SET THERMCOND = 0 WHERE COMPONENT = 'Golvbjälklag' AND POS = 2;", "Husgrund",
                 "Mellangolv Golvbjälklag: skikt 2 (Mineralull 37): konduktiviteten är 0 W/(m·K)."},
        TFailure{"DoorWhoseLossOverflows", "Slab",
                 "INSERT INTO Doors (BUILDING, ID, AREA, UVALUE) VALUES ('Hus', 'Jättedörr', 1e200, 1e200);",
                 "Jättedörr", "U-värdet 1e+200 W/(m²·K) gånger arean 1e+200 m² är för stort för beräkningen."}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// A crawl space worked out by hand from ISO 13370:2007, the clause on
// suspended floors (dg, Ug, Ux, 1/U = 1/Uf + 1/(Ug + Ux)), and the surface resistances of
// ISO 6946:2007, Table 1 (0.17 downward, 0.13 horizontal, 0.04 outside), for the
// SuspendedFloor fixture (floor 100 m2, P = 40 m, w = 0.3 m, h = 0.5 m,
// lambda = 2.0, openings 600 cm2, v = 4 m/s, fw = 5 %):
//   floor: sum R = 0.014/0.13 + 0.200/0.037 + 0.022/0.13 = 5.68233,
//          Uf = 1/(0.17 + 5.68233 + 0.17) = 0.166049 (room air / crawl-space air);
//   walls: 12 m2 of 0.2/1.7 + 0.05/0.036 = 1.50654 -> 1/(0.13 + 1.50654 + 0.04) = 0.596468,
//          8 m2 of 0.25/0.12 = 2.08333 -> 1/(0.13 + 2.08333 + 0.04) = 0.443787,
//          Uw = (12 x 0.596468 + 8 x 0.443787)/20 = 0.535396;
//   base insulation Rg = 0.05/0.036 = 1.38889 (its own layers only);
//   B' = 2 x 100/40 = 5, dg = 0.3 + 2.0 (0.17 + 1.38889 + 0.04) = 3.49778,
//   Ug = 2 x 2.0/(5 pi + 3.49778) ln(5 pi/3.49778 + 1) = 0.354703,
//   eps = 0.0600 m2 / 40 m = 0.0015 m2/m,
//   Ux = 2 x 0.5 x 0.535396/5 + 1450 x 0.0015 x 4 x 0.05/5 = 0.107079 + 0.087 = 0.194079,
//   1/U = 1/0.166049 + 1/(0.354703 + 0.194079): U = 0.127477 W/(m2 K).
TEST(Calculation, CrawlSpaceByHand) {
    // The tolerance of 5e-7 matches the six significant figures of the hand calculation above.
    TSession S(KindFixture("SuspendedFloor"), "Hus");
    ASSERT_TRUE(S.M.CalculateBuilding());
    // No WHERE clause is needed because the fixture holds a single foundation row.
    const auto G = [&](const char* Column) { return S.Db.Float(std::string("SELECT ") + Column + " FROM Grounds"); };
    EXPECT_NEAR(S.Db.Float("SELECT UVALUE FROM LayeredComponents WHERE ID = 'Golvbjälklag'"), 0.166049, 5e-7);
    EXPECT_NEAR(S.Db.Float("SELECT UVALUE FROM LayeredComponents WHERE ID = 'Sockel'"), 0.596468, 5e-7);
    EXPECT_NEAR(G("UF"), 0.166049, 5e-7);
    EXPECT_NEAR(G("UWALL"), 0.535396, 5e-7);
    EXPECT_NEAR(G("BPRIME"), 5.0, 1e-12);
    EXPECT_NEAR(G("DG"), 3.497778, 5e-7);
    EXPECT_NEAR(G("UG"), 0.354703, 5e-7);
    EXPECT_NEAR(G("UX"), 0.194079, 5e-7);
    EXPECT_NEAR(G("UVALUE"), 0.127477, 5e-7);
    // The kind's other quantities are not its own.
    EXPECT_TRUE(IsNullValue(S.Db.Value("SELECT UBW FROM Grounds")));
    EXPECT_TRUE(IsNullValue(S.Db.Value("SELECT DT FROM Grounds")));
}

// The Alba crawl space's fixed wall, 250 mm of concrete at 1.2 W/(m K),
// between crawl-space air and outdoor air: U = 1/(0.13 + 0.25/1.2 + 0.04).
TEST(Calculation, AlbaCrawlSpaceWallIsARealUValue) {
    TSession S(KindFixture("AlbaCrawlSpace"), "Hus");
    ASSERT_TRUE(S.M.CalculateBuilding());
    // 0.25/1.2 = 0.208333, 0.13 + 0.208333 + 0.04 = 0.378333, and 1/0.378333 = 2.643172.
    EXPECT_NEAR(S.Db.Float("SELECT UWALL FROM Grounds"), 2.643172, 5e-7);
}

// Soil that conducts nothing fails every kind, naming the soil, instead of
// a foundation that loses no heat.
TEST(Calculation, SoilOfZeroConductivityFailsEveryKind) {
    // The same twelve kinds as the parameterised suite.
    for (const char* Kind : {"Slab", "LowDensityWall", "SlabVerticalInsulation", "SlabHorizontalInsulation",
                             "SuspendedFloor", "HeatedCellar", "AlbaSlab", "AlbaCrawlSpace", "FinlandVertical1",
                             "FinlandVertical2", "FinlandSuspended1", "FinlandHeatedCellar1"}) {
        TSession S(KindFixture(Kind, "UPDATE Grounds SET GROUNDTHERMCOND = 0;"), "Hus");
        const std::string Before = S.Db.Dump();
        EXPECT_FALSE(S.M.CalculateBuilding()) << Kind;
        ASSERT_EQ(S.Report.Texts.size(), 1u) << Kind;
        // The soil name is read from the row, so each kind's fixture may use its own soil and the
        // message check still holds.
        const std::string Soil = S.Db.Text("SELECT SOILNAME FROM Grounds");
        EXPECT_EQ(S.Report.Texts[0], "Beräkningen kunde inte genomföras\r\nHusgrund\r\nMarkens konduktivitet (marktyp " +
                                         Soil + ") är 0 W/(m·K).")
            << Kind;
        EXPECT_EQ(S.Db.Dump(), Before) << Kind;
    }
}

// A window of area 0 is left out of the sums, whatever else it holds.
TEST(Calculation, WindowOfAreaZeroIsNotJudged) {
    // Each of these three values would fail validation on its own, as in the failure cases above,
    // if the window's area were not 0.
    TSession S(KindFixture("Slab", "UPDATE Windows SET GVALUE = 5, SHADING = 300, UVALUE = -1 WHERE ID = 'Tom';"),
               "Hus");
    EXPECT_TRUE(S.M.CalculateBuilding());
    EXPECT_TRUE(S.Report.Texts.empty());
}

// Results of an earlier method are kept but count as not calculated; a
// calculation records its method.
TEST(Calculation, ResultsOfAnEarlierMethodShowAsNotCalculated) {
    // The stored flag says calculated, but method 0 makes the module report it as not calculated.
    // The old HEATUSAGE of 1234 can still be read through the dataset.
    TSession S(KindFixture("Slab", "UPDATE Buildings SET CALCULATED = 'Y', CALCMETHOD = 0, HEATUSAGE = 1234;"), "Hus");
    EXPECT_FALSE(S.M.IsCalculated());
    EXPECT_DOUBLE_EQ(S.M.TableBuildings().FieldByName("HEATUSAGE").AsFloat(), 1234);
    ASSERT_TRUE(S.M.CalculateBuilding());
    EXPECT_TRUE(S.M.IsCalculated());
    // A successful calculation stores the current method number, so reopening the building at 376
    // reads it back as calculated.
    EXPECT_EQ(S.Db.Int("SELECT CALCMETHOD FROM Buildings"), kCalcMethodVersion);
    S.M.OpenBuilding("Hus");
    EXPECT_TRUE(S.M.IsCalculated());
}

TEST(Calculation, WithoutAnErrorReportTheCalculationErrorPassesOn) {
    // No error report is set on this module, unlike in TSession.
    TTestDb Db(KindFixture("HeatedCellar", "UPDATE Grounds SET WALLHEIGHT = 0;"));
    TDataModuleBuildingData M(Db.Db());
    M.OpenBuilding("Hus");
    try {
        // Throws from inside CalculateBuilding, so the return value is never reached.
        M.CalculateBuilding();
        FAIL() << "no exception";
    } catch (const ECalcException& E) {
        EXPECT_EQ(E.Member(), "Husgrund");
        EXPECT_EQ(E.Cause(), "Grundmurens djup under mark är 0 mm.");
        // what() is the box text without the heading: member, CR LF, cause.
        EXPECT_STREQ(E.what(), "Husgrund\r\nGrundmurens djup under mark är 0 mm.");
    }
}

// Errors outside the members (here the window sums) are not calculation
// errors of a member: they pass on, and nothing is stored either.
TEST(Calculation, WindowOverflowPassesOnAsAnArithmeticError) {
    // Area 1e200 times U 1e200 overflows in the window sums, which belong to no single member, so
    // the error surfaces as EMathError and not as a box message.
    TSession S(KindFixture("Slab", "INSERT INTO Windows (BUILDING, ID, UVALUE, GVALUE, SHADING, FRAMEFACTOR, AREA, "
                                   "DIRECTION) VALUES ('Hus', 'Jätte', 1e200, 0.5, 0, 0, 1e200, 1);"),
               "Hus");
    const std::string Before = S.Db.Dump();
    EXPECT_THROW(S.M.CalculateBuilding(), EMathError);
    EXPECT_TRUE(S.Report.Texts.empty());
    EXPECT_EQ(S.Db.Dump(), Before);
}

// A failure while storing (here at the last row whose values change, the
// last layer of the intermediate floor) rolls everything back; the views
// show the rows as they are again, and the next calculation works on them.
TEST(Calculation, FailingStoreLeavesEveryRowAsItWas) {
    TSession S(KindFixture("SuspendedFloor"), "Hus");
    const int64_t Components = S.Db.Int("SELECT COUNT(*) FROM LayeredComponents");
    // The trigger aborts only the update of layer 2 of 'Bjälklag', so every change made earlier in
    // the same store has to be rolled back for the dumps to match.
    S.Db.Db().Exec("CREATE TRIGGER NoLayer BEFORE UPDATE ON Layers WHEN NEW.COMPONENT = 'Bjälklag' AND NEW.POS = 2 "
                   "BEGIN SELECT RAISE(ABORT, 'skiktet spärrat'); END;");
    const std::string Before = S.Db.Dump();
    // The database error passes out of CalculateBuilding unchanged, and no box is shown.
    EXPECT_THROW(S.M.CalculateBuilding(), EDatabaseError);
    EXPECT_EQ(S.Db.Dump(), Before);
    EXPECT_FALSE(S.M.IsCalculated());
    EXPECT_FALSE(S.M.IsModified());
    // The module's views are read again after the rollback. They show the stored flag and the
    // stored U-values, here 0, instead of the values the failed calculation computed.
    EXPECT_FALSE(S.M.TableBuildings().FieldByName("CALCULATED").AsBoolean());
    EXPECT_DOUBLE_EQ(S.M.TableBuildings().FieldByName("UVALUE").AsFloat(), 0);
    EXPECT_DOUBLE_EQ(S.M.TableGroundFloors().FieldByName("UVALUE").AsFloat(), 0);
    EXPECT_EQ(S.M.TableMonths().RecordCount(), 12);

    // With the trigger gone, the same module calculates from the rolled-back rows and reaches the
    // suite's expected result for this kind.
    S.Db.Db().Exec("DROP TRIGGER NoLayer;");
    ASSERT_TRUE(S.M.CalculateBuilding());
    // The json value converts implicitly to double for EXPECT_NEAR.
    EXPECT_NEAR(S.Db.Float("SELECT UVALUE FROM Buildings"), Expected().at("SuspendedFloor").at("Buildings").at("UVALUE"),
                1e-12);
    EXPECT_EQ(S.Db.Int("SELECT COUNT(*) FROM LayeredComponents"), Components);
}

TEST(Calculation, MissingMonthIsAClearErrorAndStoresNothing) {
    TSession S(KindFixture("Slab"), "Hus");
    // Month 5 is found and deleted through the module's own dataset, so the building has eleven
    // months when the calculation starts.
    ASSERT_TRUE(S.M.TableMonths().Locate({"MONTH"}, {int64_t{5}}));
    S.M.TableMonths().Delete();
    const std::string Before = S.Db.Dump();
    try {
        S.M.CalculateBuilding();
        FAIL() << "no exception";
    } catch (const EBVException& E) {
        // The message must name month 5; the rest of its wording is not checked.
        EXPECT_NE(std::string(E.what()).find("Månad 5"), std::string::npos) << E.what();
    }
    EXPECT_EQ(S.Db.Dump(), Before);
}

TEST(Calculation, UnknownBuildingIsAClearError) {
    TTestDb Db(KindFixture("Slab"));
    TDataModuleBuildingData M(Db.Db());
    // Opening an unknown ID throws EBVException instead of leaving an empty building open.
    EXPECT_THROW(M.OpenBuilding("Finns inte"), EBVException);
    // A building object can be created without opening any building in the module first.
    auto B = M.CreateBuildingObject("Hus");
    EXPECT_THROW(B->Load("Finns inte"), EBVException);
}

// ---------------------------------------------------------------------------
// The driver's edge cases, on the small building "Liten"

TEST(Calculation, BuildingWithoutEnvelopeIsStoredUncalculatedWithItsOldResults) {
    // Deleting the doors, constructions and layers leaves the building with no envelope.
    TSession S({Fixture("minimal.sql"), "DELETE FROM Doors; DELETE FROM LayeredComponents; DELETE FROM Layers;"},
               "Liten");
    ASSERT_TRUE(S.M.IsCalculated()); // as stored
    ASSERT_TRUE(S.M.CalculateBuilding());
    // The calculation succeeds but sets the flag to "N". It keeps the earlier results, such as
    // HEATUSAGE 8765.5 and the monthly rows, and stores only a surface area of 0.
    EXPECT_FALSE(S.M.IsCalculated());
    EXPECT_EQ(S.Db.Text("SELECT CALCULATED FROM Buildings"), "N");
    EXPECT_DOUBLE_EQ(S.Db.Float("SELECT HEATUSAGE FROM Buildings"), 8765.5);
    EXPECT_DOUBLE_EQ(S.Db.Float("SELECT HEATLOSS FROM Buildings"), 13000);
    EXPECT_DOUBLE_EQ(S.Db.Float("SELECT SURFACEAREA FROM Buildings"), 0);
    EXPECT_DOUBLE_EQ(S.Db.Float("SELECT HEATUSAGE FROM Months WHERE MONTH = 3"), 1486.5);
    EXPECT_DOUBLE_EQ(S.Db.Float("SELECT UTILFACTOR FROM Months WHERE MONTH = 3"), 97);
    EXPECT_DOUBLE_EQ(S.Db.Float("SELECT RADLOSS FROM Months WHERE MONTH = 12"), 600);
    EXPECT_DOUBLE_EQ(S.Db.Float("SELECT LEAKLOSSCOEFF FROM Buildings"), 20);
}

TEST(Calculation, VentilationInputs) {
    struct Case {
        const char* Name;
        const char* Sql;
        double V50;
        double Supply;
        double Extract;
    };
    // From the numbers of these cases: 900 is 3.0 x 300 and 150 is 0.5 x 300. 40 l/s is 40 x 3.6 =
    // 144 m3/h. Per floor area, 0.35 x 120 x 3.6 = 151.2 and 0.4 x 120 x 3.6 = 172.8 m3/h.
    const Case Cases[] = {
        // Leakage per envelope area without the foundation: 0.8 x (300 - 100) x 3.6.
        {"type 1", "UPDATE Buildings SET VENTTYPE = 1, P50 = 0.8;", 576, 150, 160},
        {"type 2", "UPDATE Buildings SET VENTTYPE = 2, N50 = 3.0;", 900, 150, 160},
        {"type 0", "UPDATE Buildings SET VENTTYPE = 0, AIRCHANGESPERH = 0.5;", 150, 150, 160},
        {"unit l/s", "UPDATE Buildings SET VENTTYPE = 1, VENTUNIT = 1;", 576, 40 * 3.6, 45 * 3.6},
        {"unit l/(s m2)", "UPDATE Buildings SET VENTTYPE = 1, VENTUNIT = 2, VSUPLAREA = 0.35;", 576, 151.2,
         0.4 * 120 * 3.6},
    };
    for (const Case& K : Cases) {
        SCOPED_TRACE(K.Name);
        TSession S({Fixture("minimal.sql"), K.Sql}, "Liten");
        ASSERT_TRUE(S.M.CalculateBuilding());
        // The balance is read from the module's calculation object after the run; Months[6] is one
        // month's entry, checked against the stored V50.
        const BALANCE& B = S.M.CalculationBuilding()->GetBalance();
        EXPECT_NEAR(B.Vent.SupplyFlow, K.Supply, 1e-9);
        EXPECT_NEAR(B.Vent.ExtractFlow, K.Extract, 1e-9);
        EXPECT_NEAR(B.Months[6].Vent.Flow50, K.V50, 1e-9);
        EXPECT_NEAR(S.Db.Float("SELECT V50 FROM Buildings"), K.V50, 1e-9);
        // The ventilation inputs leave the envelope area at 300 in every case.
        EXPECT_NEAR(S.Db.Float("SELECT SURFACEAREA FROM Buildings"), 300, 1e-9);
    }
}

TEST(Calculation, InternalGainsInWattsIgnoreTheFloorArea) {
    // With the unit set to watts, the floor area of 999 must not scale the gains.
    TSession S({Fixture("minimal.sql"), "UPDATE Buildings SET INTGAINUNIT = 1, AREA = 999;"}, "Liten");
    ASSERT_TRUE(S.M.CalculateBuilding());
    EXPECT_DOUBLE_EQ(S.M.CalculationBuilding()->GetBalance().P, 600); // 100 + 200 + 250 + 50 W
    // Stored monthly energy is whole kWh: 31 days x 600 W x 24 h / 1000 = 446.4, stored as 446 and
    // compared exactly.
    EXPECT_EQ(S.Db.Float("SELECT INTGAIN FROM Months WHERE MONTH = 1"), 446); // 31 x 600 x 24 / 1000 = 446.4
    for (const auto& [Col, V] : {std::pair{"INTPMETABOLIC", 1.5}, {"INTPLIGHTING", 1.0}, {"INTPAPPLIANCES", 2.0},
                                 {"INTPUNDEF", 0.5}}) {
        EXPECT_DOUBLE_EQ(S.Db.Float(std::string("SELECT ") + Col + " FROM Buildings"), V) << Col;
    }
}

TEST(Calculation, InternalGainsPerFloorArea) {
    TSession S({Fixture("minimal.sql")}, "Liten");
    ASSERT_TRUE(S.M.CalculateBuilding());
    // The default unit is per floor area: 5 W/m2 x 120 m2 = 600 W.
    EXPECT_DOUBLE_EQ(S.M.CalculationBuilding()->GetBalance().P, 5.0 * 120);
}

TEST(Calculation, GlazingGroupsTakeAreaWeightedMeans) {
    TSession S(KindFixture("Slab"), "Hus");
    auto B = S.M.CreateBuildingObject("Hus");
    // Computed on a standalone building object, without storing anything.
    B->Compute();
    const GLAZING& South = B->GetBalance().Glazing[GLZ_SOUTH];
    // "Söder 1" 2 m2 g 0.6 and "Söder 2" 6 m2 g 0.5; the window of area 0
    // facing south adds nothing.
    EXPECT_DOUBLE_EQ(South.Area, 8);
    // (2 x 0.6 + 6 x 0.5)/8 = 4.2/8 = 0.525.
    EXPECT_NEAR(South.GValue, 0.525, 1e-15);
    EXPECT_NEAR(South.Shading, (2 * 0.2 + 6 * 0.1) / 8, 1e-15);
    EXPECT_NEAR(South.GlazedFraction, (2 * 0.7 + 6 * 0.75) / 8, 1e-15);
    EXPECT_DOUBLE_EQ(B->GetBalance().Glazing[GLZ_NORTH].Area, 3);
    EXPECT_DOUBLE_EQ(B->GetBalance().Glazing[GLZ_WEST].Area, 2.5);
    EXPECT_NEAR(B->GetBalance().Glazing[GLZ_EAST].GlazedFraction, 0.65, 1e-15);
    EXPECT_DOUBLE_EQ(B->GetBalance().Glazing[GLZ_HORIZONTAL].Area, 1.2);

    // The window of direction 7 adds its area and loss but no solar gain.
    auto Without = [&] {
        TSession T(KindFixture("Slab", "DELETE FROM Windows WHERE ID = 'Okänd';"), "Hus");
        auto W = T.M.CreateBuildingObject("Hus");
        W->Compute();
        return std::pair{W->GetBalance().HT, W->GetSurfaceArea()};
    }();
    EXPECT_NEAR(B->GetBalance().HT - Without.first, 1.4, 1e-9);
    EXPECT_NEAR(B->GetSurfaceArea() - Without.second, 1.0, 1e-9);
}

TEST(Calculation, UnknownFoundationKindKeepsTheFoundationHeld) {
    // A fresh building object holds a suspended floor.
    TSession S({Fixture("minimal.sql"), "UPDATE Grounds SET TYPE = 'Okänd';"
                                        "INSERT INTO LayeredComponents (BUILDING, TYPE, ID, AREA, UVALUE, NLAYERS, "
                                        "OUTERCAPACITY, INNERCAPACITY) VALUES ('Liten', 'GroundFloor', 'Golv', 100, 0, "
                                        "1, 0, 0); INSERT INTO Layers (BUILDING, TYPE, COMPONENT, POS, ID, THERMCOND, "
                                        "SPECCAP, DENSITY, DEPTH) VALUES ('Liten', 'GroundFloor', 'Golv', 1, 'Trä', "
                                        "0.13, 1600, 500, 100);"},
               "Liten");
    ASSERT_TRUE(S.M.CalculateBuilding());
    // The calculation object keeps the suspended floor it holds by default, because no kind
    // matched.
    EXPECT_NE(dynamic_cast<TSuspendedFloor*>(S.M.CalculationBuilding()->GetGround().get()), nullptr);
    EXPECT_EQ(S.Db.Int("SELECT COUNT(*) FROM Grounds"), 1);
    // The stored TYPE string is not rewritten to the kind that was used.
    EXPECT_EQ(S.Db.Text("SELECT TYPE FROM Grounds"), "Okänd");
    EXPECT_GT(S.Db.Float("SELECT UVALUE FROM Grounds"), 0);
    // The suspended floor between room air and crawl-space air:
    // 1 / (0.17 + 0.1 / 0.13 + 0.17).
    EXPECT_NEAR(S.Db.Float("SELECT UVALUE FROM LayeredComponents WHERE ID = 'Golv'"), 1 / (0.34 + 0.1 / 0.13), 1e-12);

    // A building object that holds another kind keeps that one.
    TSession R({Fixture("minimal.sql")}, "Liten");
    auto B = R.M.CreateBuildingObject("Liten");
    // Created on the stored kind, a slab on ground.
    ASSERT_NE(dynamic_cast<TSlabonGround*>(B->GetGround().get()), nullptr);
    R.Db.Db().Exec("UPDATE Grounds SET TYPE = 'Okänd';");
    // The module rereads its data before Load, so Load sees the unknown TYPE.
    R.M.RefreshAllData();
    B->Load("Liten");
    // Loading an unknown kind keeps the slab object already held instead of replacing it.
    EXPECT_NE(dynamic_cast<TSlabonGround*>(B->GetGround().get()), nullptr);
}

TEST(Calculation, ChangeBuildingID) {
    TSession S(KindFixture("HeatedCellar"), "Hus");
    auto B = S.M.CreateBuildingObject("Hus");
    try {
        // An empty ID is rejected, and the ID of the building and of each member stays as it was.
        B->ChangeBuildingID("");
        FAIL() << "no exception";
    } catch (const ECalcException& E) {
        EXPECT_STREQ(E.what(), "Kan ej skapa byggnad utan ID!");
    }
    EXPECT_EQ(B->GetID(), "Hus");
    EXPECT_EQ(B->GetOuterWalls()[0]->GetBuilding(), "Hus");
    EXPECT_EQ(B->GetOuterWalls()[0]->GetLayers()[0]->GetBuilding(), "Hus");
    // Storing under the same ID rewrites the existing rows: still one building and no component
    // rows under another ID.
    B->Store();
    EXPECT_EQ(S.Db.Int("SELECT COUNT(*) FROM Buildings"), 1);
    EXPECT_EQ(S.Db.Int("SELECT COUNT(*) FROM LayeredComponents WHERE BUILDING <> 'Hus'"), 0);

    // A new ID: the next Store writes a whole copy, every member included.
    B->ChangeBuildingID("Kopia");
    // After the ID change, each of the six member tables gets as many rows under the new ID as
    // under the old one.
    B->Store();
    for (const char* T : {"Months", "LayeredComponents", "Layers", "Windows", "Doors", "Grounds"}) {
        const std::string Table = T;
        EXPECT_EQ(S.Db.Int("SELECT COUNT(*) FROM " + Table + " WHERE BUILDING = 'Kopia'"),
                  S.Db.Int("SELECT COUNT(*) FROM " + Table + " WHERE BUILDING = 'Hus'"))
            << Table;
    }
    EXPECT_EQ(S.Db.Text("SELECT TYPE FROM Grounds WHERE BUILDING = 'Kopia'"), "HeatedCellar");
    // Every copied layer has an original at the same type, component and position with the same
    // depth and conductivity.
    EXPECT_EQ(S.Db.Int("SELECT COUNT(*) FROM Layers L WHERE BUILDING = 'Kopia' AND NOT EXISTS (SELECT 1 FROM Layers O "
                       "WHERE O.BUILDING = 'Hus' AND O.TYPE = L.TYPE AND O.COMPONENT = L.COMPONENT AND O.POS = L.POS "
                       "AND O.DEPTH = L.DEPTH AND O.THERMCOND = L.THERMCOND)"),
              0);
    // The copy calculates to the same results.
    S.M.OpenBuilding("Kopia");
    ASSERT_TRUE(S.M.CalculateBuilding());
    S.M.OpenBuilding("Hus");
    ASSERT_TRUE(S.M.CalculateBuilding());
    EXPECT_DOUBLE_EQ(S.Db.Float("SELECT HEATUSAGE FROM Buildings WHERE ID = 'Kopia'"),
                     S.Db.Float("SELECT HEATUSAGE FROM Buildings WHERE ID = 'Hus'"));
}

// ---------------------------------------------------------------------------
// The module around the calculation

TEST(Module, CalculationPostsPendingEditsFirst) {
    TSession S(KindFixture("Slab"), "Hus");
    TDataset& Walls = S.M.TableOuterWalls();
    // The wall's stored area is 12 m2, so setting 22 makes it 10 m2 larger.
    ASSERT_TRUE(Walls.Locate({"ID"}, {std::string("Betongvägg")}));
    Walls.Edit();
    Walls.FieldByName("AREA").SetFloat(22); // 10 m2 more, not posted
    // The edit is posted before the calculation reads the data, so the surface area includes the
    // extra 10 m2.
    ASSERT_TRUE(S.M.CalculateBuilding());
    EXPECT_NEAR(S.Db.Float("SELECT SURFACEAREA FROM Buildings"),
                Expected().at("Slab").at("Buildings").at("SURFACEAREA").get<double>() + 10, 1e-9);
}

TEST(Module, SuccessfulCalculationMarksCalculatedAndNotifiesOnce) {
    TSession S(KindFixture("AlbaSlab"), "Hus");
    TCounter Observer;
    bool CalculatedSeen = false;
    // Records the flag at the moment of the notification, which shows it is set before observers
    // are told.
    Observer.OnCall = [&] { CalculatedSeen = S.M.IsCalculated(); };
    S.M.AttachObserver(&Observer);
    // Attaching the same observer twice still gives one call per notification.
    S.M.AttachObserver(&Observer); // attached once only
    EXPECT_FALSE(S.M.IsCalculated());
    EXPECT_FALSE(S.M.IsModified());
    ASSERT_TRUE(S.M.CalculateBuilding());
    EXPECT_EQ(Observer.Calls, 1);
    EXPECT_TRUE(CalculatedSeen);
    EXPECT_TRUE(S.M.IsCalculated());
    // The calculation's writes count as unsaved changes.
    EXPECT_TRUE(S.M.IsModified()); // the calculation's writes are changes
    EXPECT_TRUE(S.M.TableBuildings().FieldByName("CALCULATED").AsBoolean());

    // An edit makes the building not calculated again.
    S.M.TableDoors().First();
    // Starting an edit alone clears the calculated state and notifies again; Cancel at 648 leaves
    // the door row unchanged.
    S.M.TableDoors().Edit();
    EXPECT_FALSE(S.M.IsCalculated());
    EXPECT_GE(Observer.Calls, 2);
    S.M.TableDoors().Cancel();
    S.M.DetachObserver(&Observer);
}

TEST(Module, OpenBuildingTakesTheStoredFlag) {
    // Both fixture buildings are loaded, and 'liten' opens the stored 'Liten', so IDs are matched
    // without regard to case.
    TSession S({Fixture("minimal.sql"), Fixture("common.sql"), Fixture("Slab.sql")}, "liten");
    EXPECT_EQ(S.M.TableBuildings().FieldByName("ID").AsString(), "Liten");
    EXPECT_TRUE(S.M.IsCalculated());
    EXPECT_EQ(S.M.TableDoors().RecordCount(), 1);
    S.M.OpenBuilding("HUS");
    EXPECT_FALSE(S.M.IsCalculated());
    // The views follow the newly opened building: two doors instead of one, and twelve months.
    EXPECT_EQ(S.M.TableDoors().RecordCount(), 2);
    EXPECT_EQ(S.M.TableMonths().RecordCount(), 12);
    // The layer view is positioned on a layer of the current outer wall.
    EXPECT_EQ(S.M.TableOuterWallLayers().FieldByName("COMPONENT").AsString(),
              S.M.TableOuterWalls().FieldByName("ID").AsString());
    ASSERT_NE(S.M.CalculationBuilding(), nullptr);
    ASSERT_NE(S.M.SnapshotBuilding(), nullptr);
    // The snapshot carries the stored spelling of the ID, not the "HUS" that was passed in.
    EXPECT_EQ(S.M.SnapshotBuilding()->GetID(), "Hus");
    // Calculating one building leaves the other's rows alone.
    const double Before = S.Db.Float("SELECT HEATUSAGE FROM Buildings WHERE ID = 'Liten'");
    // Calculating 'Hus' leaves the rows of 'Liten' alone.
    ASSERT_TRUE(S.M.CalculateBuilding());
    EXPECT_DOUBLE_EQ(S.Db.Float("SELECT HEATUSAGE FROM Buildings WHERE ID = 'Liten'"), Before);
}

TEST(Observers, AttachOnceDetachAnyNotifyInOrder) {
    TSubject Subject;
    std::vector<int> Calls;
    struct TObs : IStatusObserver {
        std::vector<int>& Log;
        int N;
        TObs(std::vector<int>& L, int I) : Log(L), N(I) {}
        void StatusChanged() override { Log.push_back(N); }
    } A(Calls, 1), B(Calls, 2), C(Calls, 3);
    // B is attached first, A next, the second B is ignored, and C is attached and then removed.
    // Detaching C a second time is harmless.
    Subject.Attach(&B);
    Subject.Attach(&A);
    Subject.Attach(&B);
    Subject.Attach(&C);
    Subject.Detach(&C);
    Subject.Detach(&C);
    // Observers are called in the order of their first attachment, once each.
    Subject.Notify();
    EXPECT_EQ(Calls, (std::vector<int>{2, 1}));
}

} // namespace
