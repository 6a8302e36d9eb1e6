// The heat balance of a calculated building divided among its parts: the
// transmission through outer walls, roofs, windows, doors and the foundation,
// ventilation and air leakage, the internal and solar gains (solar by
// orientation), the utilised gains and the heating demand, for every month
// and the year.
//
// Each part is computed the way the monthly balance computes the whole:
// a loss is (Ti - Te) x H x 24 x days / 1000 for a heated month (Ti > Te) and
// 0 otherwise; a solar gain is the irradiance of its orientation times the
// orientation's glazing (area-weighted means of g, shading and glazed
// fraction, as the building forms them) times the hours. The parts are not
// rounded: their sum differs from the whole number of kWh the building
// stores for the month by that rounding only, at most half a kWh per month
// and value. A larger difference means that the stored results do not
// belong to the stored inputs (an input changed after the calculation); the
// breakdown then says so (Consistent() is false).
//
// The envelope's mean U-value, Um = sum(U x A) / sum(A) over the enclosing
// parts, includes no thermal bridges: the building has no input for them.
#pragma once

#include <array>
#include <cstdint>

// The losses, in the order every view lists them.
enum TBalanceLoss : int {
    blOuterWalls = 0,
    blRoofs,
    blWindows,
    blDoors,
    blFoundation,
    blVentilation,
    blLeakage,
};
constexpr int kBalanceLossCount = 7;
// The enclosing parts are the first five losses.
constexpr int kEnvelopePartCount = 5;

// Window orientations in the order of Windows.DIRECTION: 0 north, 1 south,
// 2 west, 3 east, 4 horizontal. Windows of another direction code lose heat
// but gain no sun; they are counted as a sixth, "other", orientation.
constexpr int kOrientationCount = 5;
constexpr int kOtherOrientation = kOrientationCount;

struct TPartLoss {
    double H = 0;   // heat-loss coefficient, W/K
    double KWh = 0; // energy, kWh
};

struct TBalancePeriod {
    std::array<TPartLoss, kBalanceLossCount> Losses{};
    // Windows by orientation, the sixth for other direction codes; they add
    // up to Losses[blWindows].
    std::array<TPartLoss, kOrientationCount + 1> Windows{};
    double InternalGain = 0; // kWh
    double SolarGain = 0;    // kWh, the sum of SolarByOrientation
    std::array<double, kOrientationCount> SolarByOrientation{};
    double UtilisedGains = 0; // kWh: (internal + solar) x utilisation factor
    double Heating = 0;       // kWh, the heating demand

    double TotalH() const;
    double TotalLoss() const;
    double TotalGain() const { return InternalGain + SolarGain; }
    // Loss Part as a fraction of the total loss (0 when there is none).
    double LossShare(int Part) const;
};

// Area and U x A of one enclosing part.
struct TEnvelopePart {
    double Area = 0; // m2
    double UA = 0;   // W/K
    double MeanU() const { return Area > 0 ? UA / Area : 0.0; }
};

struct TEnvelope {
    std::array<TEnvelopePart, kEnvelopePartCount> Parts{}; // walls, roofs, windows, doors, foundation
    double Area() const;
    double UA() const;
    // Um = sum(U x A) / sum(A), W/(m2 K); excludes thermal bridges. 0 for an
    // envelope without area.
    double MeanU() const;
};

// What the stored rows of a building give the breakdown.
struct TBalanceMonthInput {
    int32_t Days = 0;
    double Te = 0;                                     // outdoor mean temperature, C
    std::array<double, kOrientationCount> Irradiance{}; // W/m2, in orientation order
    // The month's stored results: kWh, UtilFactor in percent.
    double SolarGain = 0;
    double InternalGain = 0;
    double TransLoss = 0;
    double VentLoss = 0;
    double TotalLoss = 0;
    double UtilFactor = 0;
    double Heating = 0;
};

struct TBalanceInput {
    double Ti = 0;   // indoor temperature, C
    double HV = 0;   // ventilation coefficient, W/K
    double HInf = 0; // leakage coefficient, W/K
    TEnvelope Envelope;
    // U x A and area of the windows by orientation (sixth: other codes).
    std::array<TEnvelopePart, kOrientationCount + 1> Windows{};
    // The glazing of each orientation as the building forms it: area-weighted
    // means of g, shading fraction and glazed fraction, and the area.
    struct TGlazing {
        double GValue = 0;
        double Shading = 0;
        double GlazedFraction = 0;
        double Area = 0;
    };
    std::array<TGlazing, kOrientationCount> Glazing{};
    std::array<TBalanceMonthInput, 12> Months{};

    // Adds an enclosing construction of kind Part (walls, roofs, doors or the
    // foundation) with its U-value and area.
    void AddConstruction(int Part, double U, double Area);
    // Adds a window as the building does: one of area 0 counts nowhere; one
    // of direction 0..4 joins the glazing of its orientation. Shading and
    // GlazedFraction are fractions.
    void AddWindow(double U, double G, double Shading, double GlazedFraction, double Area, int64_t Direction);
};

struct THeatBalance {
    TBalancePeriod Year;
    std::array<TBalancePeriod, 12> Months{};
    TEnvelope Envelope;
    // The largest difference, over the months, between the sum of the parts
    // and the stored value of transmission, ventilation and solar gain, kWh.
    double MaxDeviation = 0;
    // True when every stored monthly value is the sum of its parts within
    // its rounding (half a kWh): the results belong to the inputs.
    bool Consistent() const;
};

// Half a kWh of rounding, and a margin for the arithmetic of the sums.
constexpr double kBalanceRounding = 0.5 + 1e-6;

// Divides the stored balance among the parts. The coefficients (H) of a
// period are the building's; a month that is not heated has no losses.
THeatBalance DivideHeatBalance(const TBalanceInput& In);
