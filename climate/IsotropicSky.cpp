/*
 * Computes where the sun is in a given hour and how much irradiation a vertical wall receives
 * then. SunPosition turns clock time into solar time using the longitude offset from the zone
 * meridian and the equation of time. It then combines latitude, declination and hour angle into
 * the cosine of the zenith. VerticalIrradiation takes that position, which also carries the
 * latitude, and adds beam, sky and ground terms.
 */
#include "climate/IsotropicSky.h"

#include <cmath>
#include <numbers>

namespace bvclimate {

namespace {

constexpr double kPi = std::numbers::pi;

// Day 1 gives 0 and the angle runs just short of 2 pi on the last day, with YearDays 365 or 366.
double DayAngle(int DayOfYear, int YearDays) {
    return 2 * kPi * (DayOfYear - 1) / YearDays;
}

double Radians(double Degrees) { return Degrees * kPi / 180; }

} // namespace

double EquationOfTime(int DayOfYear, int YearDays) {
    const double B = DayAngle(DayOfYear, YearDays);
    return 229.2 * (0.000075 + 0.001868 * std::cos(B) - 0.032077 * std::sin(B) - 0.014615 * std::cos(2 * B) -
                    0.04089 * std::sin(2 * B));
}

double Declination(int DayOfYear, int YearDays) {
    const double B = DayAngle(DayOfYear, YearDays);
    return 0.006918 - 0.399912 * std::cos(B) + 0.070257 * std::sin(B) - 0.006758 * std::cos(2 * B) +
           0.000907 * std::sin(2 * B) - 0.002697 * std::cos(3 * B) + 0.00148 * std::sin(3 * B);
}

TSunPosition SunPosition(double LatitudeDeg, double LongitudeDeg, double TimeZone, int DayOfYear, int YearDays,
                         double ClockHours) {
    TSunPosition S;
    S.Latitude = Radians(LatitudeDeg);
    S.Declination = Declination(DayOfYear, YearDays);
    // Example: longitude 18 east in time zone 1 gives 4 x (18 - 15) = 12 minutes, so clock 12.0
    // becomes 12.2 plus the equation of time over 60.
    const double SolarHours =
        ClockHours + (4 * (LongitudeDeg - 15 * TimeZone) + EquationOfTime(DayOfYear, YearDays)) / 60;
    // 15 degrees per hour from solar noon, so solar 9.0 gives -45 degrees.
    S.HourAngle = Radians(15 * (SolarHours - 12));
    S.CosZenith = std::cos(S.Latitude) * std::cos(S.Declination) * std::cos(S.HourAngle) +
                  std::sin(S.Latitude) * std::sin(S.Declination);
    return S;
}

double CosIncidenceVertical(const TSunPosition& Sun, double AzimuthDeg) {
    // Duffie and Beckman eq. 1.6.2 with slope 90 degrees.
    const double G = Radians(AzimuthDeg);
    const double SinD = std::sin(Sun.Declination), CosD = std::cos(Sun.Declination);
    return -SinD * std::cos(Sun.Latitude) * std::cos(G) +
           CosD * std::sin(Sun.Latitude) * std::cos(G) * std::cos(Sun.HourAngle) +
           CosD * std::sin(G) * std::sin(Sun.HourAngle);
}

double VerticalIrradiation(double Global, double Direct, double Diffuse, const TSunPosition& Sun, double AzimuthDeg) {
    double Beam = 0;
    // The beam counts only with the sun above the horizon and in front of the wall.
    if (Sun.CosZenith > 0) {
        const double CosIncidence = CosIncidenceVertical(Sun, AzimuthDeg);
        if (CosIncidence > 0) {
            Beam = Direct * CosIncidence;
        }
    }
    // Example: Global 400, Direct 300, Diffuse 100 and cos incidence 0.5 give 150 + 50 + 40 = 240.
    return Beam + Diffuse * 0.5 + Global * kGroundAlbedo * 0.5;
}

} // namespace bvclimate
