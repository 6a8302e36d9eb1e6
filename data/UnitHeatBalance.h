// Where the heat of a stored building goes: its heat balance by part
// (model/HeatBalanceParts.h) read from the building's rows as the last
// calculation stored them, with the key figures that buildings are compared
// by.
#pragma once

#include "model/HeatBalanceParts.h"

#include <optional>
#include <string>
#include <vector>

class TDatabase;

struct TBuildingBalance {
    std::string ID;          // as stored
    bool Calculated = false; // the stored CALCULATED flag
    double FloorArea = 0;    // AREA, m2
    double HeatUsage = 0;    // HEATUSAGE, kWh
    THeatBalance Balance;

    // Calculated, and the stored results belong to the stored inputs.
    bool Current() const { return Calculated && Balance.Consistent(); }
    // Heating demand per m2 of floor area (0 without floor area).
    double HeatingPerFloorArea() const { return FloorArea > 0 ? HeatUsage / FloorArea : 0.0; }
};

// Reads building ID (the stored ID; letter case ignored) and divides its
// stored balance among the parts. Raises EBVException when there is no such
// building or one of its twelve months is missing.
TBuildingBalance ReadBuildingBalance(TDatabase& Db, const std::string& ID);

// ---------------------------------------------------------------------------
// Comparing buildings: the same figures of each, and their differences to
// the first.

enum TCompareFigure : int {
    cfHeating = 0,     // yearly heating demand, kWh
    cfHeatingPerArea,  // kWh per m2 floor area
    cfTransmissionH,   // transmission coefficient, W/K
    cfVentilationH,    // ventilation coefficient, W/K
    cfLeakageH,        // leakage coefficient, W/K
    cfMeanU,           // Um excluding thermal bridges, W/(m2 K)
    cfOuterWalls,      // the losses by part, kWh
    cfRoofs,
    cfWindows,
    cfDoors,
    cfFoundation,
    cfVentilation,
    cfLeakage,
    cfTotalLoss,       // the sum of the losses by part
    cfInternalGain,    // gains, kWh
    cfSolarGain,
    cfUtilisedGains,
};
constexpr int kCompareFigureCount = 17;

// The key of a figure in JSON ("heating_kwh", ...), its unit ("kWh") and the
// decimals it is shown with.
const char* CompareFigureKey(int Figure);
const char* CompareFigureUnit(int Figure);
int CompareFigureDecimals(int Figure);

// A figure of a building; nothing when the building is not current.
std::optional<double> CompareFigure(const TBuildingBalance& B, int Figure);

struct TCompareDifference {
    double Value = 0;                 // this building's figure minus the first's
    std::optional<double> Percent;    // of the first's figure (nothing when that is 0)
};
// The difference of building B's figure to the first building's; nothing
// when either is not current.
std::optional<TCompareDifference> CompareDifference(const TBuildingBalance& First, const TBuildingBalance& B,
                                                    int Figure);
