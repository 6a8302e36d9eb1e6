#!/usr/bin/env python3
"""Writes the climate profiles of the shipped database (data/seed/climate.sql).

Input: tools/climate/stations.csv, one profile a line, in the order they are
written. A line names either

  * a weather file in EnergyPlus format (column FILE, in tools/climate/epw/):
    the profile is computed from its hourly values exactly as the program's
    climate import does (climate/ClimateProfile.h): monthly means of the
    dry-bulb temperature and of the global horizontal irradiation, and of
    the hourly irradiation of the four walls by the isotropic sky with the
    sun at the middle of each hour; or
  * the monthly mean temperatures and monthly global horizontal irradiation
    of a station without such a file: the walls' irradiation then comes from
    the monthly model below.

Output: one PreDefClimate row and twelve PreDefMonths rows per profile, the
irradiance in W/m2 averaged over all hours of the month, rounded to 0.1.

The monthly model (see README.md in this folder for the references and the
comparison with the hourly computation):
  1. Every day of the month: its extraterrestrial irradiation, its sun path.
     The month's clearness index KT = H / H0 over the whole month.
  2. Snow: in a month with snow cover (judged from the mean temperature)
     part of the global irradiation is light reflected between the snow and
     the sky, which reaches the ground as diffuse light (Hay 1979). The
     first-pass global irradiation H' = H (1 - rho_snow rho_sky) /
     (1 - 0.2 rho_sky) is what the diffuse-fraction correlation is applied to.
  3. Diffuse fraction Hd'/H' from the monthly correlation of Erbs, Klein and
     Duffie (1982), continued below KT = 0.3 (where the original clamp held
     the diffuse share at about 65 %) up to all diffuse for an overcast month.
  4. The beam can be no more than a clear sky gives: the clear-sky direct
     normal irradiance I0 exp(-0.15 m) (air mass m after Kasten and Young)
     over every sun position of the month caps the month's beam, and spreads
     it over the days and hours, so that a month whose sun stays low gets
     little beam, and that little at the low sun's weak strength.
  5. Each sun position's beam is transposed to the wall, diffuse and ground
     reflection (albedo 0.2) by the isotropic sky, as the hourly computation
     does.

Usage: gen_climate.py [--check | --compare] [INPUT] [OUTPUT]
  --check    compare the output that would be written with OUTPUT and exit 1
             when they differ, or when the monthly model no longer agrees with
             the hourly computation on the weather files (nothing is written)
  --compare  print the comparison of the monthly model with the hourly
             computation on each weather file (Markdown, for README.md)
Standard library only.
"""

import csv
import math
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_INPUT = os.path.join(HERE, "stations.csv")
DEFAULT_OUTPUT = os.path.normpath(os.path.join(HERE, "..", "..", "data", "seed", "climate.sql"))
EPW_DIR = os.path.join(HERE, "epw")

# Days of the months as the monthly balance counts them (February 28).
DAYS = [31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31]
# Day of the year before the first of each month (not a leap year).
CUM = [0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334]
# Recommended mean day of each month (Klein 1977): its sunset hour angle
# chooses the branch of the diffuse-fraction correlation.
MEAN_DAY = [17, 47, 75, 105, 135, 162, 198, 228, 258, 288, 318, 344]
SOLAR_CONSTANT = 1367.0  # W/m2
ALBEDO = 0.2             # ground reflectance of the isotropic sky model
# Surface azimuths, degrees from south, west positive.
AZIMUTH = {"SOUTH": 0.0, "EAST": -90.0, "WEST": 90.0, "NORTH": 180.0}

# Clear-sky beam: broadband optical depth per air mass.
CLEAR_SKY_DEPTH = 0.15
# Snow cover: none at a monthly mean of SNOW_FROM degC and above, full at
# SNOW_FULL and below, linear between; a snow-covered region's reflectance
# (forest and open land together) and the sky's reflectance of light from
# below.
SNOW_FROM = -1.0
SNOW_FULL = -8.0
SNOW_ALBEDO = 0.6
SKY_REFLECTANCE = 0.5
# Sun positions evaluated per day (midpoint rule between sunrise and sunset).
STEPS_PER_DAY = 96

# The agreement the monthly model must keep with the hourly computation on
# the weather files, south walls, October to April: the season's mean within
# 10 %, each month within 15 % or 3 W/m2.
HEATING_MONTHS = [9, 10, 11, 0, 1, 2, 3]
SEASON_LIMIT = 0.10
MONTH_LIMIT = 0.15
MONTH_LIMIT_ABS = 3.0


# ---------------------------------------------------------------------------
# Rounding and text as the program stores them


def round1(x):
    """To 0.1, halves away from zero, never -0.0 (as the program rounds)."""
    r = math.copysign(math.floor(abs(x) * 10.0 + 0.5) / 10.0, x)
    return 0.0 if r == 0 else r


def fmt(x):
    return "%.1f" % round1(x)


def decimal(x, digits):
    return ("%.*f" % (digits, x)).replace(".", ",")


def sql_text(s):
    return "'" + s.replace("'", "''") + "'"


# ---------------------------------------------------------------------------
# The hourly computation on an EPW file (as climate/ClimateProfile.cpp)


def spencer_b(n, year_days):
    return 2.0 * math.pi * (n - 1) / year_days


def equation_of_time(n, year_days):
    """Minutes (Duffie & Beckman eq. 1.5.3)."""
    b = spencer_b(n, year_days)
    return 229.2 * (0.000075 + 0.001868 * math.cos(b) - 0.032077 * math.sin(b)
                    - 0.014615 * math.cos(2 * b) - 0.04089 * math.sin(2 * b))


def spencer_declination(n, year_days):
    """Radians (Duffie & Beckman eq. 1.6.1b)."""
    b = spencer_b(n, year_days)
    return (0.006918 - 0.399912 * math.cos(b) + 0.070257 * math.sin(b)
            - 0.006758 * math.cos(2 * b) + 0.000907 * math.sin(2 * b)
            - 0.002697 * math.cos(3 * b) + 0.00148 * math.sin(3 * b))


def cos_incidence_vertical(phi, delta, omega, azimuth_deg):
    """Duffie & Beckman eq. 1.6.2 with slope 90 degrees."""
    g = math.radians(azimuth_deg)
    return (-math.sin(delta) * math.cos(phi) * math.cos(g)
            + math.cos(delta) * math.sin(phi) * math.cos(g) * math.cos(omega)
            + math.cos(delta) * math.sin(g) * math.sin(omega))


def read_epw(path):
    """The header fields and hourly values the profile needs."""
    with open(path, encoding="utf-8", errors="replace", newline="") as f:
        lines = f.read().splitlines()
    loc = lines[0].split(",")
    if loc[0].strip().upper() != "LOCATION":
        raise ValueError("%s: no LOCATION line" % path)
    head = {"city": loc[1].strip(), "region": loc[2].strip(), "country": loc[3].strip(),
            "source": loc[4].strip(), "station": loc[5].strip(), "lat": float(loc[6]),
            "lon": float(loc[7]), "tz": float(loc[8]),
            "elev": float(loc[9]) if len(loc) > 9 and loc[9].strip() else None,
            "comments1": ""}
    i = 1
    while not lines[i].upper().startswith("DATA PERIODS"):
        if lines[i].upper().startswith("COMMENTS 1"):
            head["comments1"] = lines[i][10:].lstrip(",").strip().strip('"').strip()
        i += 1
    hours = []
    for ln in lines[i + 1:]:
        if not ln.strip():
            continue
        f = ln.split(",")
        hours.append((int(f[0]), int(f[1]), int(f[2]), int(f[3]),
                      float(f[6]), float(f[13]), float(f[14]), float(f[15])))
    if len(hours) not in (8760, 8784):
        raise ValueError("%s: %d data lines" % (path, len(hours)))
    for h in hours:
        if h[4] >= 99.9 or max(h[5:]) >= 9999 or min(h[5:]) < 0:
            raise ValueError("%s: a missing value in %s" % (path, h[:4]))
    return head, hours


def hourly_months(head, hours):
    """Monthly means: T, HOR and the four walls (W/m2)."""
    leap = len(hours) == 8784
    year_days = 366 if leap else 365
    phi = math.radians(head["lat"])
    acc = [{"T": 0.0, "HOR": 0.0, "SOUTH": 0.0, "EAST": 0.0, "WEST": 0.0, "NORTH": 0.0, "n": 0}
           for _ in range(12)]
    for (_, month, day, hour, temp, glob, direct, diffuse) in hours:
        n = CUM[month - 1] + day + (1 if leap and month > 2 else 0)
        delta = spencer_declination(n, year_days)
        solar = hour - 0.5 + (4.0 * (head["lon"] - 15.0 * head["tz"]) + equation_of_time(n, year_days)) / 60.0
        omega = math.radians(15.0 * (solar - 12.0))
        cos_z = math.cos(phi) * math.cos(delta) * math.cos(omega) + math.sin(phi) * math.sin(delta)
        a = acc[month - 1]
        a["n"] += 1
        a["T"] += temp
        a["HOR"] += glob
        for name, az in AZIMUTH.items():
            v = diffuse * 0.5 + glob * ALBEDO * 0.5
            if cos_z > 0:
                ct = cos_incidence_vertical(phi, delta, omega, az)
                if ct > 0:
                    v += direct * ct
            a[name] += v
    return [{k: a[k] / a["n"] for k in ("T", "HOR", "SOUTH", "EAST", "WEST", "NORTH")} for a in acc]


def epw_period(head, hours):
    m = re.search(r"Period of Record\s*=\s*(\d{4})\s*-\s*(\d{4})", head["comments1"], re.I)
    if m:
        return "%s\u2013%s" % (m.group(1), m.group(2))
    years = [h[0] for h in hours]
    return str(min(years)) if min(years) == max(years) else "%d\u2013%d" % (min(years), max(years))


def epw_info(head, hours, file_name):
    """The description the climate import writes (climate/ClimateProfile.cpp)."""
    station = ", ".join(p for p in (head["city"], head["region"], head["country"]) if p)
    if head["station"]:
        station += (" " if station else "") + "(WMO %s)" % head["station"]
    position = "%s\u00b0 %s %s\u00b0 %s" % (decimal(abs(head["lat"]), 2), "S" if head["lat"] < 0 else "N",
                                            decimal(abs(head["lon"]), 2), "V" if head["lon"] < 0 else "\u00d6")
    if head["elev"] is not None:
        position += ", %s m \u00f6.h." % decimal(head["elev"], 0)
    info = ", ".join(p for p in (station, position) if p)
    info += "" if info.endswith(".") else "."
    src = " ".join(p for p in (head["source"], "(%s)" % head["comments1"] if head["comments1"] else "") if p)
    if src:
        info += " K\u00e4lla: %s." % src
    info += " Period %s." % epw_period(head, hours)
    info += " Fil %s." % file_name
    info += (" Solinstr\u00e5lning mot v\u00e4ggar ber\u00e4knad timme f\u00f6r timme med isotrop himmel och "
             "markreflektans 0,2.")
    return info


# ---------------------------------------------------------------------------
# The monthly model


def mean_day_declination(n):
    """Solar declination in radians (Cooper 1969), for the mean day."""
    return math.radians(23.45 * math.sin(math.radians(360.0 * (284 + n) / 365.0)))


def sunset_hour_angle(phi, delta):
    """Sunset hour angle in radians; 0 in polar night, pi in midnight sun."""
    c = -math.tan(phi) * math.tan(delta)
    if c >= 1.0:
        return 0.0
    if c <= -1.0:
        return math.pi
    return math.acos(c)


def air_mass(cos_z):
    """Relative optical air mass (Kasten and Young 1989)."""
    z = math.degrees(math.acos(min(cos_z, 1.0)))
    return 1.0 / (cos_z + 0.50572 * (96.07995 - z) ** -1.6364)


def diffuse_fraction(kt, ws):
    """Monthly mean diffuse fraction (Erbs, Klein and Duffie 1982).

    The polynomials are continued below KT = 0.3, where the diffuse share
    rises to all of the irradiation at KT of about 0.14 (an overcast
    month); above KT = 0.8, outside the data, KT is held at 0.8.
    """
    kt = min(kt, 0.8)
    if ws <= math.radians(81.4):
        fd = 1.391 - 3.560 * kt + 4.189 * kt ** 2 - 2.137 * kt ** 3
    else:
        fd = 1.311 - 3.022 * kt + 3.427 * kt ** 2 - 1.821 * kt ** 3
    return min(max(fd, 0.0), 1.0)


def snow_albedo(temp):
    """The ground's reflectance for the multiple reflection, by the month's mean temperature."""
    if temp >= SNOW_FROM:
        return ALBEDO
    if temp <= SNOW_FULL:
        return SNOW_ALBEDO
    return ALBEDO + (SNOW_ALBEDO - ALBEDO) * (SNOW_FROM - temp) / (SNOW_FROM - SNOW_FULL)


def month_sky(lat_deg, month):
    """The month's extraterrestrial irradiation and clear-sky beam (Wh/m2).

    Returns (h0, beam_horizontal, {wall: beam on the wall}) summed over every
    day of the month and every sun position above the horizon.
    """
    phi = math.radians(lat_deg)
    h0 = 0.0
    beam_h = 0.0
    beam_w = {name: 0.0 for name in AZIMUTH}
    for n in range(CUM[month] + 1, CUM[month] + DAYS[month] + 1):
        delta = spencer_declination(n, 365)
        ws = sunset_hour_angle(phi, delta)
        if ws <= 0.0:
            continue
        e0 = 1.0 + 0.033 * math.cos(math.radians(360.0 * n / 365.0))
        i0 = SOLAR_CONSTANT * e0
        h0 += (24.0 / math.pi) * i0 * (math.cos(phi) * math.cos(delta) * math.sin(ws)
                                       + ws * math.sin(phi) * math.sin(delta))
        dw = 2.0 * ws / STEPS_PER_DAY
        dt = dw * 12.0 / math.pi  # hours per step
        for i in range(STEPS_PER_DAY):
            w = -ws + (i + 0.5) * dw
            cos_z = math.cos(phi) * math.cos(delta) * math.cos(w) + math.sin(phi) * math.sin(delta)
            if cos_z <= 0.0:
                continue
            dni = i0 * math.exp(-CLEAR_SKY_DEPTH * air_mass(cos_z))
            beam_h += dni * cos_z * dt
            for name, az in AZIMUTH.items():
                ct = cos_incidence_vertical(phi, delta, w, az)
                if ct > 0.0:
                    beam_w[name] += dni * ct * dt
    return h0, beam_h, beam_w


_SKY = {}


def month_irradiance(lat_deg, month, h_month_kwh, temp):
    """Mean irradiance (W/m2): horizontal, south, east, west, north."""
    key = (lat_deg, month)
    if key not in _SKY:
        _SKY[key] = month_sky(lat_deg, month)
    h0, clear_h, clear_w = _SKY[key]
    h = h_month_kwh * 1000.0  # Wh/m2 in the month
    hours = DAYS[month] * 24.0
    phi = math.radians(lat_deg)
    ws = sunset_hour_angle(phi, mean_day_declination(MEAN_DAY[month]))
    rho = snow_albedo(temp)
    first_pass = h * (1.0 - rho * SKY_REFLECTANCE) / (1.0 - ALBEDO * SKY_REFLECTANCE)
    if h0 <= 0.0 or clear_h <= 0.0:
        beam = 0.0
    else:
        fd = diffuse_fraction(first_pass / h0, ws)
        beam = min((1.0 - fd) * first_pass, clear_h, h)
    diffuse = h - beam
    result = {"HOR": h / hours}
    for name in AZIMUTH:
        wall_beam = beam * clear_w[name] / clear_h if clear_h > 0.0 else 0.0
        result[name] = (wall_beam + diffuse * 0.5 + h * ALBEDO * 0.5) / hours
    return result


# ---------------------------------------------------------------------------
# Profiles


def read_stations(path):
    rows = []
    with open(path, encoding="utf-8", newline="") as f:
        lines = [ln for ln in f if ln.strip() and not ln.lstrip().startswith("#")]
    for r in csv.DictReader(lines, delimiter=";"):
        if r.get("FILE"):
            rows.append({"ID": r["ID"], "FILE": r["FILE"], "NOTE": r.get("NOTE") or ""})
            continue
        temps = [float(r["T%d" % m]) for m in range(1, 13)]
        glob = [float(r["G%d" % m]) for m in range(1, 13)]
        if any(g <= 0.0 for g in glob):
            raise ValueError("%s: monthly irradiation must be positive" % r["ID"])
        rows.append({"ID": r["ID"], "LAT": float(r["LAT"]), "T": temps, "G": glob,
                     "NOTE": r.get("NOTE") or ""})
    if not rows:
        raise ValueError("%s: no stations" % path)
    return rows


def epw_profile(station):
    file_name = station["FILE"]
    head, hours = read_epw(os.path.join(EPW_DIR, file_name))
    months = hourly_months(head, hours)
    info = epw_info(head, hours, file_name)
    info += (" Fritt att anv\u00e4nda med angivande av k\u00e4llan: Climate.OneBuilding.org, TMYx "
             "(observationer NOAA NCEI ISD, str\u00e5lning ur ERA5-reanalysen).")
    if station["NOTE"]:
        info += " " + station["NOTE"]
    return info, months


def monthly_profile(station):
    months = []
    for m in range(12):
        r = month_irradiance(station["LAT"], m, station["G"][m], station["T"][m])
        r["T"] = station["T"][m]
        months.append(r)
    year = sum(station["G"])
    info = ("%s, %s\u00b0 N. Ungef\u00e4rliga v\u00e4rden. Utetemperatur: SMHI:s normalv\u00e4rden 1991\u20132020 "
            "f\u00f6r orten, inskrivna ur minnet av de publicerade tabellerna (os\u00e4kerhet omkring 0,5 \u00b0C). "
            "Solinstr\u00e5lning: SMHI:s globalstr\u00e5lning mot horisontell yta, %d kWh/m\u00b2 per \u00e5r, "
            "likas\u00e5 ur minnet (omkring 5 %%), omr\u00e4knad till v\u00e4ggar med en m\u00e5nadsmodell "
            "(diffusandel efter Erbs m.fl., klarhimmelsstr\u00e5lning, sn\u00f6t\u00e4cke, isotrop himmel, "
            "markreflektans 0,2) som f\u00f6r Stockholm, G\u00f6teborg och Lule\u00e5 ligger inom 10 %% av "
            "timber\u00e4kningen oktober\u2013april."
            % (station["ID"], decimal(station["LAT"], 1), round(year)))
    if station["NOTE"]:
        info += " " + station["NOTE"]
    return info, months


def render(stations):
    out = []
    out.append("-- Climate profiles. Generated by tools/climate/gen_climate.py from")
    out.append("-- tools/climate/stations.csv and the weather files in tools/climate/epw/;")
    out.append("-- do not edit by hand, run the generator. Mean W/m2 over all hours of the")
    out.append("-- month. Stockholm, Göteborg, Luleå: hourly values of typical-year files")
    out.append("-- (Climate.OneBuilding.org TMYx), walls by the isotropic sky. The others:")
    out.append("-- approximate SMHI normals, walls by the monthly model (see the README).")
    out.append("")
    for s in stations:
        info, months = epw_profile(s) if "FILE" in s else monthly_profile(s)
        out.append("INSERT INTO PreDefClimate (ID, INFO) VALUES (%s, %s);" % (sql_text(s["ID"]), sql_text(info)))
        out.append("INSERT INTO PreDefMonths (ID, MONTH, DAYS, TEMP, RADNORTH, RADSOUTH, RADWEST, RADEAST, RADHOR) VALUES")
        vals = []
        for m, r in enumerate(months):
            vals.append("  (%s, %d, %d, %s, %s, %s, %s, %s, %s)"
                        % (sql_text(s["ID"]), m + 1, DAYS[m], fmt(r["T"]), fmt(r["NORTH"]), fmt(r["SOUTH"]),
                           fmt(r["WEST"]), fmt(r["EAST"]), fmt(r["HOR"])))
        out.append(",\n".join(vals) + ";")
        out.append("")
    return "\n".join(out)


# ---------------------------------------------------------------------------
# The monthly model against the hourly computation


MONTH_NAMES = ["jan", "feb", "mar", "apr", "maj", "jun", "jul", "aug", "sep", "okt", "nov", "dec"]


def comparison(stations):
    """Per weather file: the hourly south-wall values and the monthly model's.

    The model is fed with the file's latitude and its monthly global
    horizontal irradiation and mean temperatures. Returns a list of
    (station, [(month, hourly, model)]) and whether every limit is kept.
    """
    results = []
    ok = True
    for s in stations:
        if "FILE" not in s:
            continue
        head, hours = read_epw(os.path.join(EPW_DIR, s["FILE"]))
        months = hourly_months(head, hours)
        rows = []
        for m in range(12):
            g_kwh = months[m]["HOR"] * DAYS[m] * 24.0 / 1000.0
            model = month_irradiance(head["lat"], m, g_kwh, months[m]["T"])
            rows.append((m, months[m], model))
        season_h = sum(rows[m][1]["SOUTH"] * DAYS[m] for m in HEATING_MONTHS)
        season_m = sum(rows[m][2]["SOUTH"] * DAYS[m] for m in HEATING_MONTHS)
        if abs(season_m / season_h - 1.0) > SEASON_LIMIT:
            ok = False
        for m in HEATING_MONTHS:
            h, g = rows[m][1]["SOUTH"], rows[m][2]["SOUTH"]
            if abs(g - h) > MONTH_LIMIT * h and abs(g - h) > MONTH_LIMIT_ABS:
                ok = False
        results.append((s, rows, season_m / season_h - 1.0))
    return results, ok


def comparison_markdown(results):
    out = []
    for s, rows, season in results:
        out.append("%s (`%s`), south wall, W/m2:" % (s["ID"], s["FILE"]))
        out.append("")
        out.append("| | " + " | ".join(MONTH_NAMES[m] for m in HEATING_MONTHS) + " | Oct-Apr |")
        out.append("|---|" + "---:|" * (len(HEATING_MONTHS) + 1))
        out.append("| hourly | " + " | ".join("%.1f" % rows[m][1]["SOUTH"] for m in HEATING_MONTHS) + " | |")
        out.append("| monthly model | " + " | ".join("%.1f" % rows[m][2]["SOUTH"] for m in HEATING_MONTHS)
                   + " | |")
        out.append("| difference | " + " | ".join(
            "%+.0f %%" % (100.0 * (rows[m][2]["SOUTH"] / rows[m][1]["SOUTH"] - 1.0))
            if rows[m][1]["SOUTH"] >= 3.0 else "%+.1f W/m2" % (rows[m][2]["SOUTH"] - rows[m][1]["SOUTH"])
            for m in HEATING_MONTHS) + " | %+.1f %% |" % (100.0 * season))
        out.append("")
    return "\n".join(out)


def main(argv):
    mode = None
    args = []
    for a in argv[1:]:
        if a in ("--check", "--compare"):
            mode = a
        elif a.startswith("-"):
            sys.stderr.write("gen_climate.py: unknown option %s\n" % a)
            return 2
        else:
            args.append(a)
    src = args[0] if len(args) > 0 else DEFAULT_INPUT
    dst = args[1] if len(args) > 1 else DEFAULT_OUTPUT
    stations = read_stations(src)
    if mode == "--compare":
        results, ok = comparison(stations)
        sys.stdout.write(comparison_markdown(results))
        return 0 if ok else 1
    text = render(stations)
    if mode == "--check":
        status = 0
        try:
            with open(dst, encoding="utf-8") as f:
                current = f.read()
        except OSError as e:
            sys.stderr.write("gen_climate.py: %s\n" % e)
            return 1
        if current != text:
            sys.stderr.write("%s is not up to date with %s; run tools/climate/gen_climate.py\n" % (dst, src))
            status = 1
        results, ok = comparison(stations)
        if not ok:
            sys.stderr.write("the monthly model is no longer within the limits of the hourly computation:\n")
            sys.stderr.write(comparison_markdown(results) + "\n")
            status = 1
        return status
    tmp = dst + ".tmp"
    with open(tmp, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    os.replace(tmp, dst)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
