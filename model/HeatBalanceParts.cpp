/*
 * Computes the per-part breakdown of a building's stored monthly heat balance. A TBalanceInput is
 * filled first through AddConstruction and AddWindow, which add up U x A and area per enclosing
 * part and per window orientation. DivideHeatBalance then takes those sums and the ventilation and
 * leakage coefficients, recomputes each part's monthly loss and each orientation's solar gain, and
 * records in MaxDeviation how far the recomputed sums stray from the stored month totals. Finally
 * it adds the months into the year. The summing helpers of TBalancePeriod and TEnvelope serve the
 * views that show the result.
 */
#include "model/HeatBalanceParts.h"

#include <algorithm>
#include <cmath>

namespace {

// Used both for a loss (H x 24 x days) and for the hours a month's irradiance acts over.
constexpr long double kHoursPerDay = 24.0L;
constexpr long double kWhPerKWh = 1000.0L;

} // namespace

double TBalancePeriod::TotalH() const {
    double S = 0;
    for (const TPartLoss& L : Losses) {
        S += L.H;
    }
    return S;
}

double TBalancePeriod::TotalLoss() const {
    double S = 0;
    for (const TPartLoss& L : Losses) {
        S += L.KWh;
    }
    return S;
}

double TBalancePeriod::LossShare(int Part) const {
    const double Total = TotalLoss();
    // Part must be a TBalanceLoss value. Example: a part of 300 kWh out of 1200 kWh in total gives
    // 0.25.
    return Total > 0 ? Losses[static_cast<size_t>(Part)].KWh / Total : 0.0;
}

double TEnvelope::Area() const {
    double S = 0;
    for (const TEnvelopePart& P : Parts) {
        S += P.Area;
    }
    return S;
}

double TEnvelope::UA() const {
    double S = 0;
    for (const TEnvelopePart& P : Parts) {
        S += P.UA;
    }
    return S;
}

double TEnvelope::MeanU() const {
    const double A = Area();
    return A > 0 ? UA() / A : 0.0;
}

void TBalanceInput::AddConstruction(int Part, double U, double Area) {
    // Part indexes Envelope.Parts, so it must lie below kEnvelopePartCount; ventilation and
    // leakage have no area and come in as HV and HInf instead. Repeated calls add up, so several
    // walls accumulate into one part.
    TEnvelopePart& P = Envelope.Parts[static_cast<size_t>(Part)];
    P.UA += U * Area;
    P.Area += Area;
}

void TBalanceInput::AddWindow(double U, double G, double Shading, double GlazedFraction, double Area,
                              int64_t Direction) {
    // A window of area 0 adds nothing, not even to the window loss.
    if (Area == 0) {
        return;
    }
    AddConstruction(blWindows, U, Area);
    // A direction code such as 7 or -1 goes to index kOtherOrientation: it adds to the window
    // loss, but it gets no glazing entry and so no solar gain.
    const bool Oriented = Direction >= 0 && Direction < kOrientationCount;
    TEnvelopePart& W = Windows[static_cast<size_t>(Oriented ? Direction : kOtherOrientation)];
    W.UA += U * Area;
    W.Area += Area;
    if (!Oriented) {
        return;
    }
    // The running area-weighted mean the building forms its glazing groups
    // with, so that the gains come out as the balance computed them.
    TGlazing& Gl = Glazing[static_cast<size_t>(Direction)];
    // Example: existing glazing of 2 m² with g 0.5, plus a new window of 1 m² with g 0.8, gives g
    // = (1 x 0.8 + 0.5 x 2) / 3 = 0.6, and the area becomes 3 m².
    const long double A = Area;
    const long double ABar = Gl.Area;
    const auto Mean = [&](double X, double XBar) {
        return A + ABar != 0 ? static_cast<double>((A * X + XBar * ABar) / (A + ABar)) : 0.0;
    };
    Gl.GValue = Mean(G, Gl.GValue);
    Gl.Shading = Mean(Shading, Gl.Shading);
    Gl.GlazedFraction = Mean(GlazedFraction, Gl.GlazedFraction);
    Gl.Area = static_cast<double>(A + ABar);
}

bool THeatBalance::Consistent() const { return MaxDeviation <= kBalanceRounding; }

THeatBalance DivideHeatBalance(const TBalanceInput& In) {
    THeatBalance B;
    B.Envelope = In.Envelope;
    // The coefficients are the building's, the same in every period.
    std::array<double, kBalanceLossCount> H{};
    for (int P = 0; P < kEnvelopePartCount; ++P) {
        H[static_cast<size_t>(P)] = In.Envelope.Parts[static_cast<size_t>(P)].UA;
    }
    H[blVentilation] = In.HV;
    H[blLeakage] = In.HInf;

    const auto Deviation = [&B](long double Parts, double Stored) {
        B.MaxDeviation = std::max(B.MaxDeviation, static_cast<double>(std::fabs(Parts - Stored)));
    };

    for (size_t M = 0; M < 12; ++M) {
        const TBalanceMonthInput& MI = In.Months[M];
        TBalancePeriod& P = B.Months[M];
        const long double Hours = static_cast<long double>(MI.Days) * kHoursPerDay;
        const bool Heated = In.Ti > MI.Te;
        const long double DT = static_cast<long double>(In.Ti) - MI.Te;
        // Example: Ti 20, Te -5, H 100 W/K and 31 days give 25 x 100 x 24 / 1000 x 31 = 1860 kWh.
        // When Te >= Ti, every loss of the month is 0.
        const auto Energy = [&](double Coefficient) {
            return Heated ? DT * Coefficient * kHoursPerDay / kWhPerKWh * MI.Days : 0.0L;
        };
        long double Trans = 0;
        for (size_t L = 0; L < kBalanceLossCount; ++L) {
            P.Losses[L].H = H[L];
            const long double E = Energy(H[L]);
            P.Losses[L].KWh = static_cast<double>(E);
            // Only the five enclosing parts make up the transmission. Ventilation and leakage are
            // checked separately, against VentLoss.
            if (L < static_cast<size_t>(kEnvelopePartCount)) {
                Trans += E;
            }
        }
        // The windows use the same Energy, so that their orientations add up to Losses[blWindows].
        for (size_t O = 0; O < P.Windows.size(); ++O) {
            P.Windows[O].H = In.Windows[O].UA;
            P.Windows[O].KWh = static_cast<double>(Energy(In.Windows[O].UA));
        }
        Deviation(Trans, MI.TransLoss);
        Deviation(static_cast<long double>(P.Losses[blVentilation].KWh) + P.Losses[blLeakage].KWh, MI.VentLoss);

        long double Solar = 0;
        for (size_t O = 0; O < static_cast<size_t>(kOrientationCount); ++O) {
            const TBalanceInput::TGlazing& G = In.Glazing[O];
            // Example: irradiance 50 W/m², g 0.6, glazed fraction 0.8, area 3 m², shading 0.2 and
            // 720 hours give 50 x 0.6 x 0.8 x 3 x 0.8 x 720 / 1000 = 41.472 kWh.
            const long double S = static_cast<long double>(MI.Irradiance[O]) * G.GValue * G.GlazedFraction * G.Area *
                                  (1.0L - G.Shading) * Hours / kWhPerKWh;
            P.SolarByOrientation[O] = static_cast<double>(S);
            Solar += S;
        }
        P.SolarGain = static_cast<double>(Solar);
        Deviation(Solar, MI.SolarGain);
        // The internal gain is copied, not recomputed, so it plays no part in MaxDeviation.
        P.InternalGain = MI.InternalGain;
        // What the gains saved is what the loss and the demand leave over.
        P.UtilisedGains = MI.TotalLoss - MI.Heating;
        P.Heating = MI.Heating;
    }

    // The year's H values are copied, not summed, because the coefficients are the same every
    // month. Its energies are the sums of the monthly values after they were cast to double.
    TBalancePeriod& Y = B.Year;
    for (size_t L = 0; L < kBalanceLossCount; ++L) {
        Y.Losses[L].H = H[L];
    }
    for (size_t O = 0; O < Y.Windows.size(); ++O) {
        Y.Windows[O].H = In.Windows[O].UA;
    }
    for (const TBalancePeriod& P : B.Months) {
        for (size_t L = 0; L < kBalanceLossCount; ++L) {
            Y.Losses[L].KWh += P.Losses[L].KWh;
        }
        for (size_t O = 0; O < Y.Windows.size(); ++O) {
            Y.Windows[O].KWh += P.Windows[O].KWh;
        }
        for (size_t O = 0; O < static_cast<size_t>(kOrientationCount); ++O) {
            Y.SolarByOrientation[O] += P.SolarByOrientation[O];
        }
        Y.SolarGain += P.SolarGain;
        Y.InternalGain += P.InternalGain;
        Y.UtilisedGains += P.UtilisedGains;
        Y.Heating += P.Heating;
    }
    return B;
}
