// The sun's position and the irradiation of vertical surfaces by the
// isotropic sky model (Liu and Jordan): a surface of tilt beta receives the
// beam on it, the sky's diffuse irradiation in the share (1 + cos beta) / 2
// of the sky it sees, and the ground's reflection of the global irradiation
// (albedo 0.2) in the share (1 - cos beta) / 2; for a wall beta = 90 degrees,
// so both shares are one half.
//
// Angles follow Duffie and Beckman, Solar Engineering of Thermal Processes:
// the declination and the equation of time by Spencer's Fourier series
// (eqs. 1.6.1b and 1.5.3), the hour angle negative in the morning, surface
// azimuths from south with west positive, longitudes east positive.
#pragma once

namespace bvclimate {

// The ground's reflectance the model assumes.
constexpr double kGroundAlbedo = 0.2;

// Surface azimuths of the four walls of a monthly climate, degrees from
// south, west positive.
constexpr double kAzimuthSouth = 0;
constexpr double kAzimuthEast = -90;
constexpr double kAzimuthWest = 90;
constexpr double kAzimuthNorth = 180;

struct TSunPosition {
    double Declination = 0; // radians
    double HourAngle = 0;   // radians, 0 at solar noon, positive in the afternoon
    double CosZenith = 0;   // positive while the sun is above the horizon
    double Latitude = 0;    // radians, of the place the position is for
};

// The equation of time in minutes on day DayOfYear (1 = 1 January) of a
// year of YearDays days.
double EquationOfTime(int DayOfYear, int YearDays);
// The declination in radians on that day.
double Declination(int DayOfYear, int YearDays);

// The sun seen from latitude and longitude (degrees, north and east
// positive) in the time zone TimeZone (hours from UTC of local standard
// time) at ClockHours hours after local standard midnight of day DayOfYear:
// solar time = clock time + (4 min/degree x (longitude - 15 x TimeZone) +
// equation of time).
TSunPosition SunPosition(double LatitudeDeg, double LongitudeDeg, double TimeZone, int DayOfYear, int YearDays,
                         double ClockHours);

// The cosine of the angle between the sun and the normal of a vertical
// surface facing AzimuthDeg (from south, west positive); negative when the
// sun is behind the surface.
double CosIncidenceVertical(const TSunPosition& Sun, double AzimuthDeg);

// The irradiation of a vertical surface over one hour from the hour's
// global horizontal, direct normal and diffuse horizontal irradiation (any
// unit, the result is in the same), with the sun at the middle of the hour:
// Direct x cos(incidence) while the sun is above the horizon and in front
// of the surface, plus Diffuse / 2, plus Global x 0.2 / 2.
double VerticalIrradiation(double Global, double Direct, double Diffuse, const TSunPosition& Sun, double AzimuthDeg);

} // namespace bvclimate
