// The heat balance by part: the parts of every example building and of a
// building of each foundation kind add up to the totals the calculation
// stored; the edge cases of parts without area and a building without
// windows; stale results; comparing a building with its copy and with a
// better-insulated variant.
#include "data/UnitBuildingData.h"
#include "data/UnitHeatBalance.h"
#include "data/UnitInitDB.h"
#include "model/HeatBalanceParts.h"
#include "tests/model/TestDb.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numeric>

namespace {

std::vector<std::string> KindFixture(const std::string& Kind, const std::string& Extra = "") {
    return {ModelFixture("common.sql"), ModelFixture(Kind + ".sql"), Extra};
}

// A fixture database with its building calculated through the module.
struct TCalculated {
    TTestDb Db;
    TDataModuleBuildingData M;
    explicit TCalculated(const std::vector<std::string>& Sql, const std::string& Building = "Hus")
        : Db(Sql), M(Db.Db()) {
        M.OpenBuilding(Building);
        if (!M.CalculateBuilding()) {
            throw std::runtime_error("the fixture cannot be calculated");
        }
    }
};

double Stored(TDatabase& Db, const std::string& Sql, const std::string& ID) {
    TStatement St = Db.Prepare(Sql);
    St.Bind(1, ID);
    if (!St.Step()) {
        throw std::runtime_error("no row: " + Sql);
    }
    const TValue V = St.Column(0);
    if (const auto* D = std::get_if<double>(&V)) return *D;
    if (const auto* I = std::get_if<int64_t>(&V)) return static_cast<double>(*I);
    throw std::runtime_error("not a number: " + Sql);
}

double Sum(const std::array<TPartLoss, kBalanceLossCount>& L, int From, int To) {
    double S = 0;
    for (int P = From; P < To; ++P) {
        S += L[static_cast<size_t>(P)].KWh;
    }
    return S;
}

// Every figure of the breakdown against the values the building stores,
// read here on their own.
void ExpectPartsAddUpToTheStoredTotals(TDatabase& Db, const std::string& ID) {
    SCOPED_TRACE(ID);
    const TBuildingBalance B = ReadBuildingBalance(Db, ID);
    ASSERT_TRUE(B.Calculated);
    EXPECT_TRUE(B.Balance.Consistent()) << "largest difference " << B.Balance.MaxDeviation << " kWh";
    const auto Building = [&](const char* Column) {
        return Stored(Db, std::string("SELECT ") + Column + " FROM Buildings WHERE ID = ?", ID);
    };
    const auto Month = [&](const char* Column, size_t M) {
        return Stored(Db, std::string("SELECT ") + Column + " FROM Months WHERE BUILDING = ? AND MONTH = " +
                              std::to_string(M + 1),
                      ID);
    };
    const double Rel = 1e-9;

    // The coefficients and the envelope are those the calculation stored.
    const THeatBalance& H = B.Balance;
    EXPECT_NEAR(H.Envelope.UA(), Building("RADLOSSCOEFF"), Rel * Building("RADLOSSCOEFF"));
    EXPECT_NEAR(H.Envelope.Area(), Building("SURFACEAREA"), Rel * Building("SURFACEAREA"));
    EXPECT_NEAR(H.Envelope.MeanU(), Building("UVALUE"), Rel * Building("UVALUE"));
    EXPECT_NEAR(H.Year.Losses[blVentilation].H, Building("VENTLOSSCOEFF"), 1e-9);
    EXPECT_NEAR(H.Year.Losses[blLeakage].H, Building("LEAKLOSSCOEFF"), 1e-9);
    EXPECT_NEAR(H.Year.TotalH(), Building("HEATLOSSCOEFF"), Rel * Building("HEATLOSSCOEFF"));

    // Each month within the rounding of its stored whole kWh.
    for (size_t M = 0; M < 12; ++M) {
        SCOPED_TRACE("month " + std::to_string(M + 1));
        const TBalancePeriod& P = H.Months[M];
        EXPECT_NEAR(Sum(P.Losses, 0, kEnvelopePartCount), Month("RADLOSS", M), 0.5);
        EXPECT_NEAR(Sum(P.Losses, blVentilation, kBalanceLossCount), Month("VENTLOSS", M), 0.5);
        EXPECT_NEAR(P.TotalLoss(), Month("HEATLOSS", M), 1.0);
        double Solar = 0;
        for (double S : P.SolarByOrientation) {
            EXPECT_GE(S, 0);
            Solar += S;
        }
        EXPECT_NEAR(Solar, Month("SOLGAIN", M), 0.5);
        EXPECT_EQ(P.InternalGain, Month("INTGAIN", M));
        EXPECT_NEAR(P.UtilisedGains, (Month("SOLGAIN", M) + Month("INTGAIN", M)) * Month("UTILFACTOR", M) / 100,
                    1e-6);
        EXPECT_EQ(P.Heating, Month("HEATUSAGE", M));
        double Windows = 0;
        for (const TPartLoss& W : P.Windows) {
            Windows += W.KWh;
        }
        EXPECT_NEAR(Windows, P.Losses[blWindows].KWh, 1e-9);
    }
    // The year: twelve months of rounding at most.
    const TBalancePeriod& Y = H.Year;
    EXPECT_NEAR(Sum(Y.Losses, 0, kEnvelopePartCount), Building("RADLOSS"), 6.0);
    EXPECT_NEAR(Sum(Y.Losses, blVentilation, kBalanceLossCount), Building("VENTLOSS"), 6.0);
    EXPECT_NEAR(Y.SolarGain, Building("SOLARGAIN"), 6.0);
    EXPECT_EQ(Y.InternalGain, Building("INTGAIN"));
    EXPECT_NEAR(Y.UtilisedGains, Building("HEATLOSS") - Building("HEATUSAGE"), 1e-6);
    EXPECT_NEAR(Y.Heating, Building("HEATUSAGE"), 1e-6);
    double Shares = 0;
    for (int L = 0; L < kBalanceLossCount; ++L) {
        Shares += Y.LossShare(L);
    }
    EXPECT_NEAR(Shares, 1.0, 1e-12);
}

struct TSumCase {
    std::string Name;
    // Empty: every building of the shipped database but the template.
    std::string Kind;
};

class PartsAddUp : public ::testing::TestWithParam<TSumCase> {};

TEST_P(PartsAddUp, ToTheStoredTotalsOfEveryMonthAndTheYear) {
    const TSumCase& C = GetParam();
    if (C.Kind.empty()) {
        bvtest::TTempFolder Dir;
        const std::string Path = Dir.File("shipped.s3db");
        CreateDatabase(Path);
        auto Db = TDatabase::Open(Path);
        TStatement St = Db->Prepare("SELECT ID FROM Buildings WHERE ID <> 'Default' ORDER BY ID");
        std::vector<std::string> IDs;
        while (St.Step()) {
            IDs.push_back(std::get<std::string>(St.Column(0)));
        }
        ASSERT_GE(IDs.size(), 4u);
        for (const std::string& ID : IDs) {
            ExpectPartsAddUpToTheStoredTotals(*Db, ID);
        }
        return;
    }
    TCalculated S(KindFixture(C.Kind));
    ExpectPartsAddUpToTheStoredTotals(S.Db.Db(), "Hus");
    // The foundation loses heat in every kind of the fixtures.
    EXPECT_GT(ReadBuildingBalance(S.Db.Db(), "Hus").Balance.Year.Losses[blFoundation].KWh, 0);
}

INSTANTIATE_TEST_SUITE_P(
    ExamplesAndFoundationKinds, PartsAddUp,
    ::testing::Values(TSumCase{"ShippedExamples", ""}, TSumCase{"Slab", "Slab"},
                      TSumCase{"LowDensityWall", "LowDensityWall"},
                      TSumCase{"SlabVerticalInsulation", "SlabVerticalInsulation"},
                      TSumCase{"SlabHorizontalInsulation", "SlabHorizontalInsulation"},
                      TSumCase{"SuspendedFloor", "SuspendedFloor"}, TSumCase{"HeatedCellar", "HeatedCellar"},
                      TSumCase{"AlbaSlab", "AlbaSlab"}, TSumCase{"AlbaCrawlSpace", "AlbaCrawlSpace"},
                      TSumCase{"FinlandVertical1", "FinlandVertical1"}, TSumCase{"FinlandVertical2", "FinlandVertical2"},
                      TSumCase{"FinlandSuspended1", "FinlandSuspended1"},
                      TSumCase{"FinlandHeatedCellar1", "FinlandHeatedCellar1"}),
    [](const auto& Info) { return Info.param.Name; });

// A January worked through by hand: Ti 20 C, Te -5 C, 31 days; walls
// U x A 100 W/K and roof 50 W/K; 10 m2 of south glazing (g 0.6, shading
// 0.2, glazed 0.7) under 30 W/m2.
TEST(DivideHeatBalance, JanuaryByHand) {
    TBalanceInput In;
    In.Ti = 20;
    In.HInf = 51;
    In.AddConstruction(blOuterWalls, 0.5, 200);
    In.AddConstruction(blRoofs, 0.25, 200);
    In.AddWindow(0, 0.6, 0.2, 0.7, 4, 1);
    In.AddWindow(0, 0.6, 0.2, 0.7, 6, 1);
    TBalanceMonthInput& Jan = In.Months[0];
    Jan.Days = 31;
    Jan.Te = -5;
    Jan.Irradiance[1] = 30;
    Jan.TransLoss = 2790;
    Jan.VentLoss = 949;
    Jan.SolarGain = 75;
    Jan.InternalGain = 446;
    Jan.TotalLoss = 3739;
    Jan.Heating = 3218.46;
    for (size_t M = 1; M < 12; ++M) {
        In.Months[M].Days = 30;
        In.Months[M].Te = 25; // not heated
    }
    const THeatBalance B = DivideHeatBalance(In);
    const TBalancePeriod& P = B.Months[0];
    EXPECT_NEAR(P.Losses[blOuterWalls].KWh, 25 * 100 * 24 / 1000.0 * 31, 1e-9); // 1860
    EXPECT_NEAR(P.Losses[blRoofs].KWh, 930, 1e-9);
    EXPECT_NEAR(P.Losses[blLeakage].KWh, 948.6, 1e-9);
    EXPECT_EQ(P.Losses[blVentilation].KWh, 0);
    EXPECT_NEAR(P.SolarByOrientation[1], 74.9952, 1e-9);
    EXPECT_NEAR(P.UtilisedGains, 3739 - 3218.46, 1e-9);
    EXPECT_NEAR(B.MaxDeviation, 0.4, 1e-9); // the ventilation loss, 948.6 stored as 949
    EXPECT_TRUE(B.Consistent());
    // Months that are not heated have gains but no losses; the year is
    // January's then.
    EXPECT_EQ(B.Months[6].TotalLoss(), 0);
    EXPECT_EQ(B.Months[6].Losses[blOuterWalls].H, 100);
    EXPECT_NEAR(B.Year.TotalLoss(), 2790 + 948.6, 1e-9);
    EXPECT_NEAR(B.Year.LossShare(blOuterWalls), 1860 / 3738.6, 1e-12);
    EXPECT_NEAR(B.Envelope.MeanU(), 150.0 / 410, 1e-12);
}

// A door and a wall of area 0 lose nothing; a building without windows has
// no window loss and no sun in any month, and still adds up.
TEST(HeatBalance, PartWithoutAreaAndBuildingWithoutWindows) {
    TCalculated S(KindFixture("Slab", "UPDATE Doors SET AREA = 0; UPDATE LayeredComponents SET AREA = 0 "
                                      "WHERE TYPE = 'Roof'; DELETE FROM Windows;"));
    ExpectPartsAddUpToTheStoredTotals(S.Db.Db(), "Hus");
    const TBuildingBalance B = ReadBuildingBalance(S.Db.Db(), "Hus");
    for (const int Part : {blDoors, blRoofs, blWindows}) {
        EXPECT_EQ(B.Balance.Year.Losses[static_cast<size_t>(Part)].H, 0) << Part;
        EXPECT_EQ(B.Balance.Year.Losses[static_cast<size_t>(Part)].KWh, 0) << Part;
        EXPECT_EQ(B.Balance.Envelope.Parts[static_cast<size_t>(Part)].Area, 0) << Part;
    }
    EXPECT_EQ(B.Balance.Year.SolarGain, 0);
    EXPECT_EQ(S.Db.Float("SELECT SOLARGAIN FROM Buildings"), 0);
    EXPECT_GT(B.Balance.Year.Losses[blOuterWalls].KWh, 0);
    EXPECT_GT(B.Balance.Year.Heating, 0);
}

// Results that no longer belong to the rows are not divided as if they did.
TEST(HeatBalance, ResultsThatDoNotBelongToTheInputsAreNotCurrent) {
    const struct {
        const char* Name;
        const char* Sql;
    } Cases[] = {
        {"a wall's area", "UPDATE LayeredComponents SET AREA = AREA + 5 WHERE ID = 'Yttervägg'"},
        {"the indoor temperature", "UPDATE Buildings SET TEMPERATURE = 21"},
        {"a window's orientation", "UPDATE Windows SET DIRECTION = 0 WHERE ID = 'Söder 2'"},
        {"the air flow", "UPDATE Buildings SET VSUP = VSUP + 20, VEX = VEX + 20"},
        {"the climate", "UPDATE Months SET TEMP = TEMP - 1 WHERE MONTH = 3"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        TCalculated S(KindFixture("SuspendedFloor", "UPDATE Buildings SET VENTTYPE = 1, VENTUNIT = 0"));
        ASSERT_TRUE(ReadBuildingBalance(S.Db.Db(), "Hus").Current());
        S.Db.Db().Exec(C.Sql);
        const TBuildingBalance B = ReadBuildingBalance(S.Db.Db(), "Hus");
        EXPECT_FALSE(B.Balance.Consistent());
        EXPECT_FALSE(B.Current());
        EXPECT_FALSE(CompareFigure(B, cfOuterWalls).has_value());
    }
    // A building stored as not calculated is not current either.
    TCalculated S(KindFixture("Slab"));
    S.Db.Db().Exec("UPDATE Buildings SET CALCULATED = 'N'");
    const TBuildingBalance B = ReadBuildingBalance(S.Db.Db(), "hus");
    EXPECT_EQ(B.ID, "Hus");
    EXPECT_TRUE(B.Balance.Consistent());
    EXPECT_FALSE(B.Current());
    EXPECT_THROW(ReadBuildingBalance(S.Db.Db(), "Villa"), EBVException);
}

// A building against its own copy: every difference is 0. Against a copy
// with thicker wall insulation: the wall loss falls; the other parts and the
// gains stay exactly as they were; the coefficients, Um, the utilised gains
// and the demand follow.
TEST(Comparison, CopyAndThickerWallInsulation) {
    TCalculated S(KindFixture("SlabVerticalInsulation"));
    S.M.SaveBuilding(); // save as returns the building to its saved state
    ASSERT_TRUE(S.M.SaveBuildingAs("Hus kopia"));
    ASSERT_TRUE(S.M.SaveBuildingAs("Hus tjockare vägg"));
    S.Db.Db().Exec("UPDATE Layers SET DEPTH = DEPTH + 100 WHERE BUILDING = 'Hus tjockare vägg' AND "
                   "COMPONENT = 'Yttervägg' AND ID = 'Mineralull 36'");
    S.M.RefreshAllData();
    ASSERT_TRUE(S.M.CalculateBuilding());
    TDatabase& Db = S.Db.Db();
    const TBuildingBalance Base = ReadBuildingBalance(Db, "Hus");
    const TBuildingBalance Copy = ReadBuildingBalance(Db, "Hus kopia");
    const TBuildingBalance Thick = ReadBuildingBalance(Db, "Hus tjockare vägg");
    for (const TBuildingBalance* B : {&Base, &Copy, &Thick}) {
        ASSERT_TRUE(B->Current()) << B->ID;
    }
    for (int F = 0; F < kCompareFigureCount; ++F) {
        SCOPED_TRACE(CompareFigureKey(F));
        const auto Same = CompareDifference(Base, Copy, F);
        ASSERT_TRUE(Same.has_value());
        EXPECT_EQ(Same->Value, 0);
        if (*CompareFigure(Base, F) != 0) {
            EXPECT_EQ(Same->Percent.value(), 0);
        }
    }
    const auto Diff = [&](int F) { return CompareDifference(Base, Thick, F).value(); };
    const double Walls = *CompareFigure(Base, cfOuterWalls);
    EXPECT_LT(Diff(cfOuterWalls).Value, -0.05 * Walls);
    EXPECT_NEAR(*Diff(cfOuterWalls).Percent, Diff(cfOuterWalls).Value / Walls * 100, 1e-9);
    for (const int F : {cfRoofs, cfWindows, cfDoors, cfFoundation, cfVentilation, cfLeakage, cfInternalGain,
                        cfSolarGain, cfVentilationH, cfLeakageH}) {
        EXPECT_EQ(Diff(F).Value, 0) << CompareFigureKey(F);
    }
    for (const int F : {cfTransmissionH, cfMeanU, cfTotalLoss, cfHeating, cfHeatingPerArea}) {
        EXPECT_LT(Diff(F).Value, 0) << CompareFigureKey(F);
    }
    // Less loss leaves more of the same gains unused.
    EXPECT_LT(Diff(cfUtilisedGains).Value, 0);
    EXPECT_NEAR(Diff(cfHeating).Value, Thick.HeatUsage - Base.HeatUsage, 1e-9);
    EXPECT_NEAR(*Diff(cfHeating).Percent, (Thick.HeatUsage - Base.HeatUsage) / Base.HeatUsage * 100, 1e-9);
}

} // namespace
