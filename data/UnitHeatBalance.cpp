/*
 * Rebuilds a building's heat balance from its stored rows and reads comparison figures out of it.
 * ReadBuildingBalance reads the building row, its outer walls and roofs, doors, foundation,
 * windows and twelve month rows into a TBalanceInput. It turns the ventilation columns into the
 * ventilation and infiltration coefficients and hands the input to DivideHeatBalance.
 * CompareFigure picks one figure from the resulting TBuildingBalance, kFigures supplies each
 * figure's key, unit and decimals, and CompareDifference subtracts one building's figure from
 * another's.
 */
#include "data/UnitHeatBalance.h"
#include "db/KeyLookup.h"

#include "calc/EN832Lib.h"
#include "calc/MathError.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "model/UnitConstructionObjects.h"

#include <cmath>
#include <stdexcept>
#include <string_view>

namespace {

// A stored number; NULL and text read as 0 (a building whose rows hold such
// values has results that do not match them, which the breakdown reports).
double Num(const TValue& V) {
    if (const auto* D = std::get_if<double>(&V)) return *D;
    if (const auto* I = std::get_if<int64_t>(&V)) return static_cast<double>(*I);
    return 0.0;
}

// Doubles are truncated toward zero: 2.9 gives 2 and -2.9 gives -2.
int64_t Int(const TValue& V) {
    if (const auto* I = std::get_if<int64_t>(&V)) return *I;
    if (const auto* D = std::get_if<double>(&V)) return static_cast<int64_t>(*D);
    return 0;
}

// The members of a building, found as the building's views find them:
// ASCII names as SQLite's NOCASE compares them (which the index serves),
// others with the full case folding.
std::string Own(const std::string& ID) { return " WHERE " + KeyEqualsCondition("BUILDING", ID); }

// The ventilation record the building forms from its row (its Load and
// Compute), for the two coefficients of the balance.
VENTILATION VentilationOf(TStatement& B) {
    // Columns as selected in ReadBuildingBalance.
    VENTILATION V;
    // VENTTYPE 1 or 2 counts as mechanical ventilation; any other value, including NULL read as 0,
    // counts as natural.
    const int64_t Type = Int(B.Column(3));
    V.Mechanical = Type == 1 || Type == 2;
    const double Area = Num(B.Column(2));
    const double Volume = Num(B.Column(4));
    // Natural flow is the air change rate times the volume, e.g. 0.5 × 300 = 150; the product is
    // formed in long double and then narrowed.
    V.NaturalAirFlow = static_cast<double>(static_cast<long double>(Num(B.Column(5))) * Volume);
    // VENTUNIT chooses which column pair holds the flows. With 0, VSUP and VEX are used as stored.
    // With 1, the values are multiplied by 3.6 (50 gives 180). With 2, they are multiplied by the
    // area and 3.6 (0.35 × 100 × 3.6 = 126). Any other value leaves SupplyFlow and ExtractFlow
    // unassigned here.
    switch (Int(B.Column(6))) {
    case 0:
        V.SupplyFlow = Num(B.Column(7));
        V.ExtractFlow = Num(B.Column(8));
        break;
    case 1:
        V.SupplyFlow = static_cast<double>(Num(B.Column(9)) * 3.6L);
        V.ExtractFlow = static_cast<double>(Num(B.Column(10)) * 3.6L);
        break;
    case 2:
        V.SupplyFlow = static_cast<double>(static_cast<long double>(Num(B.Column(11))) * Area * 3.6L);
        V.ExtractFlow = static_cast<double>(static_cast<long double>(Num(B.Column(12))) * Area * 3.6L);
        break;
    default:
        break;
    }
    // HEATEX is stored as a percentage: 75 becomes 0.75.
    V.HeatExEff = Num(B.Column(13)) / 100.0;
    // Mechanical ventilation takes its leakage flow from V50; natural ventilation reuses the
    // natural air flow.
    V.Flow50 = V.Mechanical ? Num(B.Column(14)) : V.NaturalAirFlow;
    V.Facades = static_cast<int32_t>(Int(B.Column(15)));
    V.Shielding = static_cast<int32_t>(Int(B.Column(16)));
    return V;
}

} // namespace

TBuildingBalance ReadBuildingBalance(TDatabase& Db, const std::string& ID) {
    TBuildingBalance R;
    TBalanceInput In;
    {
        // The name without regard to case, the stored name first.
        TStatement B = Db.Prepare(
            "SELECT ID, BV_TRUE(CALCULATED), AREA, VENTTYPE, VOLUME, AIRCHANGESPERH, VENTUNIT, VSUP, VEX, "
            "VSUPLSEK, VEXLSEK, VSUPLAREA, VEXLAREA, HEATEX, V50, FACADES, SHIELDING, TEMPERATURE, HEATUSAGE "
            "FROM Buildings WHERE " + KeyEqualsCondition("ID", ID, "?1") +
            " ORDER BY ID = ?1 COLLATE BINARY DESC LIMIT 1");
        // The one binding serves both uses of ?1: the key match and the ordering that puts an
        // exact-case match first, so "Villa" wins over "villa" when both exist.
        B.Bind(1, ID);
        if (!B.Step()) {
            throw EBVException("Byggnaden " + ID + " finns inte");
        }
        // From here on the stored spelling is used, and every member query below binds R.ID rather
        // than the caller's ID.
        R.ID = std::get<std::string>(B.Column(0));
        R.Calculated = Int(B.Column(1)) != 0;
        R.FloorArea = Num(B.Column(2));
        In.Ti = Num(B.Column(17));
        R.HeatUsage = Num(B.Column(18));
        const VENTILATION V = VentilationOf(B);
        try {
            ClearMathFlags();
            In.HV = VentilationCoefficient(V);
            In.HInf = InfiltrationCoefficient(V);
        } catch (const std::runtime_error&) {
            // Inputs the calculation refuses: there is no stored balance of
            // them to divide; the coefficients stay 0 and the breakdown does
            // not match the stored losses.
            In.HV = In.HInf = 0;
        }
    }
    const std::string Member = Own(R.ID);
    {
        TStatement C = Db.Prepare("SELECT TYPE, UVALUE, AREA FROM LayeredComponents" + Member +
                                  " AND TYPE IN ('OuterWall', 'Roof') ORDER BY rowid");
        C.Bind(1, R.ID);
        while (C.Step()) {
            // The SQL already limits TYPE to the two kinds; any row that does not match
            // kComponentTypeOuterWall by SameText is counted as a roof.
            const bool Wall = SameText(std::get<std::string>(C.Column(0)), kComponentTypeOuterWall);
            In.AddConstruction(Wall ? blOuterWalls : blRoofs, Num(C.Column(1)), Num(C.Column(2)));
        }
    }
    {
        TStatement D = Db.Prepare("SELECT UVALUE, AREA FROM Doors" + Member + " ORDER BY rowid");
        D.Bind(1, R.ID);
        while (D.Step()) {
            In.AddConstruction(blDoors, Num(D.Column(0)), Num(D.Column(1)));
        }
    }
    {
        // The foundation counts when it has area, as the building counts it.
        TStatement G = Db.Prepare("SELECT UVALUE, AREA FROM Grounds" + Member + " ORDER BY rowid LIMIT 1");
        // Only the first foundation row by rowid is read, and only when its area is above zero; a
        // zero or negative area adds nothing.
        G.Bind(1, R.ID);
        if (G.Step() && Num(G.Column(1)) > 0) {
            In.AddConstruction(blFoundation, Num(G.Column(0)), Num(G.Column(1)));
        }
    }
    {
        TStatement W = Db.Prepare("SELECT UVALUE, GVALUE, SHADING, FRAMEFACTOR, AREA, DIRECTION FROM Windows" +
                                  Member + " ORDER BY rowid");
        W.Bind(1, R.ID);
        while (W.Step()) {
            const TValue Direction = W.Column(5);
            // SHADING and FRAMEFACTOR are percentages: shading 20 becomes 0.2, and frame factor 30
            // becomes a glass fraction of 0.7. A NULL direction is passed as -1.
            In.AddWindow(Num(W.Column(0)), Num(W.Column(1)), Num(W.Column(2)) / 100.0, 1.0 - Num(W.Column(3)) / 100.0,
                         Num(W.Column(4)), IsNullValue(Direction) ? -1 : Int(Direction));
        }
    }
    {
        TStatement M = Db.Prepare(
            "SELECT MONTH, DAYS, TEMP, RADNORTH, RADSOUTH, RADWEST, RADEAST, RADHOR, SOLGAIN, INTGAIN, RADLOSS, "
            "VENTLOSS, HEATLOSS, UTILFACTOR, HEATUSAGE FROM Months" +
            Member + " ORDER BY MONTH");
        M.Bind(1, R.ID);
        std::array<bool, 12> Seen{};
        while (M.Step()) {
            // Month numbers outside 1 to 12 are skipped; if a month appears twice, the later row
            // overwrites the earlier one's values.
            const int64_t Month = Int(M.Column(0));
            if (Month < 1 || Month > 12) {
                continue;
            }
            TBalanceMonthInput& MI = In.Months[static_cast<size_t>(Month - 1)];
            Seen[static_cast<size_t>(Month - 1)] = true;
            MI.Days = static_cast<int32_t>(Int(M.Column(1)));
            MI.Te = Num(M.Column(2));
            // Columns 3 onward give one irradiance per orientation, in the selected order
            // RADNORTH, RADSOUTH, RADWEST, RADEAST, RADHOR.
            for (size_t O = 0; O < static_cast<size_t>(kOrientationCount); ++O) {
                MI.Irradiance[O] = Num(M.Column(3 + static_cast<int>(O)));
            }
            MI.SolarGain = Num(M.Column(8));
            MI.InternalGain = Num(M.Column(9));
            MI.TransLoss = Num(M.Column(10));
            MI.VentLoss = Num(M.Column(11));
            MI.TotalLoss = Num(M.Column(12));
            MI.UtilFactor = Num(M.Column(13));
            MI.Heating = Num(M.Column(14));
        }
        // All twelve months must be present; the first missing month raises before any division is
        // done.
        for (size_t M2 = 0; M2 < Seen.size(); ++M2) {
            if (!Seen[M2]) {
                throw EBVException("Månad " + std::to_string(M2 + 1) + " saknas för byggnaden " + R.ID);
            }
        }
    }
    R.Balance = DivideHeatBalance(In);
    return R;
}

// ---------------------------------------------------------------------------

namespace {

struct TFigureInfo {
    const char* Key;
    const char* Unit;
    int Decimals;
};

// The array index is the figure number that Info looks up, so the order of the entries must follow
// the cf figure constants.
const TFigureInfo kFigures[kCompareFigureCount] = {
    {"heating_kwh", "kWh", 0},
    {"heating_kwh_per_m2", "kWh/m²", 1},
    {"h_transmission", "W/K", 1},
    {"h_ventilation", "W/K", 1},
    {"h_leakage", "W/K", 1},
    {"um_excluding_thermal_bridges", "W/(m²·K)", 3},
    {"outer_walls_kwh", "kWh", 0},
    {"roofs_kwh", "kWh", 0},
    {"windows_kwh", "kWh", 0},
    {"doors_kwh", "kWh", 0},
    {"foundation_kwh", "kWh", 0},
    {"ventilation_kwh", "kWh", 0},
    {"leakage_kwh", "kWh", 0},
    {"total_loss_kwh", "kWh", 0},
    {"internal_gain_kwh", "kWh", 0},
    {"solar_gain_kwh", "kWh", 0},
    {"utilised_gains_kwh", "kWh", 0},
};

// Every key, unit and decimals lookup goes through this check, so an unknown figure raises
// std::out_of_range rather than reading past the array.
const TFigureInfo& Info(int Figure) {
    if (Figure < 0 || Figure >= kCompareFigureCount) {
        throw std::out_of_range("no figure " + std::to_string(Figure));
    }
    return kFigures[Figure];
}

} // namespace

const char* CompareFigureKey(int Figure) { return Info(Figure).Key; }
const char* CompareFigureUnit(int Figure) { return Info(Figure).Unit; }
int CompareFigureDecimals(int Figure) { return Info(Figure).Decimals; }

std::optional<double> CompareFigure(const TBuildingBalance& B, int Figure) {
    // When the balance is not current, every figure gives none, including a figure number that
    // does not exist; nothing is raised then.
    if (!B.Current()) {
        return std::nullopt;
    }
    const TBalancePeriod& Y = B.Balance.Year;
    switch (Figure) {
    case cfHeating:
        return B.HeatUsage;
    case cfHeatingPerArea:
        return B.HeatingPerFloorArea();
    case cfTransmissionH:
        return B.Balance.Envelope.UA();
    case cfVentilationH:
        return Y.Losses[blVentilation].H;
    case cfLeakageH:
        return Y.Losses[blLeakage].H;
    case cfMeanU:
        return B.Balance.Envelope.MeanU();
    case cfOuterWalls:
    case cfRoofs:
    case cfWindows:
    case cfDoors:
    case cfFoundation:
    case cfVentilation:
    case cfLeakage:
        // The index is Figure minus cfOuterWalls, so cfOuterWalls reads Losses[0], cfRoofs reads
        // Losses[1] and so on through cfLeakage.
        return Y.Losses[static_cast<size_t>(Figure - cfOuterWalls)].KWh;
    case cfTotalLoss:
        // The sum of the parts, as the balance's table shows it.
        return Y.TotalLoss();
    case cfInternalGain:
        return Y.InternalGain;
    case cfSolarGain:
        return Y.SolarGain;
    case cfUtilisedGains:
        return Y.UtilisedGains;
    default:
        break;
    }
    // A figure number inside the table but not handled by the switch gets past this check and
    // gives none.
    Info(Figure); // raises for a figure that does not exist
    return std::nullopt;
}

std::optional<TCompareDifference> CompareDifference(const TBuildingBalance& First, const TBuildingBalance& B,
                                                    int Figure) {
    const std::optional<double> A = CompareFigure(First, Figure);
    const std::optional<double> V = CompareFigure(B, Figure);
    if (!A || !V) {
        return std::nullopt;
    }
    TCompareDifference D;
    // The difference is B minus First, with the percent taken against |First|: 200 to 150 gives
    // -50 and -25 %, and -200 to 150 gives 350 and 175 %; when First is 0, Percent is not assigned
    // here.
    D.Value = *V - *A;
    if (*A != 0) {
        D.Percent = D.Value / std::fabs(*A) * 100.0;
    }
    return D;
}
