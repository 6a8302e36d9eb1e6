#!/usr/bin/env python3
"""Expected results of the whole-building fixtures.

Builds each fixture database in memory (data/schema.sql, common.sql and the
foundation kind's file), calculates the building from the standards' formulas
written out here (heat-transfer matrices of ISO 13786, ground transmittance of
ISO 13370, the monthly balance of EN 832, and the rules by which the building
and its foundation turn table rows into inputs and results back into rows),
and writes expected.json: per kind the values the stored Buildings, Months,
LayeredComponents, Layers and Grounds rows must hold after a calculation.

This is a second implementation on purpose: it shares nothing with the C++
code but the formulas. Run it after changing a fixture:

    python3 tests/data/model/expected.py
"""

import json
import math
import pathlib
import sqlite3

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parents[2]
SCHEMA = ROOT / "data" / "schema.sql"

KINDS = [
    "Slab", "LowDensityWall", "SlabVerticalInsulation", "SlabHorizontalInsulation",
    "SuspendedFloor", "HeatedCellar", "AlbaSlab", "AlbaCrawlSpace",
    "FinlandVertical1", "FinlandVertical2", "FinlandSuspended1", "FinlandHeatedCellar1",
]

# ---------------------------------------------------------------------------
# ISO 13786: layers between two surface resistances, period one day.

PERIOD = 86400.0


def layer_results(d, lam, c, rho):
    delta = math.sqrt(PERIOD * lam / (math.pi * rho * c))
    return {"ratio": d / delta, "pendepth": delta, "rvalue": d / lam}


def mat_mul(a, b):
    return [[a[0][0] * b[0][0] + a[0][1] * b[1][0], a[0][0] * b[0][1] + a[0][1] * b[1][1]],
            [a[1][0] * b[0][0] + a[1][1] * b[1][0], a[1][0] * b[0][1] + a[1][1] * b[1][1]]]


def surface(r):
    return [[1 + 0j, complex(-r, 0)], [0j, 1 + 0j]]


def layer_matrix(xi, delta, lam):
    ch, sh, co, si = math.cosh(xi), math.sinh(xi), math.cos(xi), math.sin(xi)
    z11 = complex(ch * co, sh * si)
    z12 = -delta / (2 * lam) * complex(sh * co + ch * si, ch * si - sh * co)
    z21 = -lam / delta * complex(sh * co - ch * si, sh * co + ch * si)
    return [[z11, z12], [z21, z11]]


def construction(layers, rs1, rs2):
    """layers: list of (d m, lambda, c, rho) from the side of rs1."""
    res = [layer_results(*l) for l in layers]
    z = surface(rs1)
    for l, r in zip(layers, res):
        z = mat_mul(z, layer_matrix(r["ratio"], r["pendepth"], l[1]))
    z = mat_mul(z, surface(rs2))
    k1 = 86.4 / (2 * math.pi * abs(z[0][1] / (z[1][1] - 1)))
    k2 = 86.4 / (2 * math.pi * abs(z[0][1] / (z[0][0] - 1)))
    u = 1.0 / (sum(r["rvalue"] for r in res) + rs1 + rs2)
    return {"layers": res, "kappa1": k1, "kappa2": k2, "u": u}


# ---------------------------------------------------------------------------
# ISO 13370

RSI_FLOOR, RSE, RSI_WALL = 0.17, 0.04, 0.13


def slab_u(lam, b, d):
    if d >= b:
        return lam / (0.457 * b + d)
    return 2 * lam / (math.pi * b + d) * math.log(math.pi * b / d + 1)


def slab_on_ground(a, p, w, lam, rf):
    b = 2 * a / p
    dt = w + lam * (RSI_FLOOR + rf + RSE)
    return b, dt, slab_u(lam, b, dt)


def insulated_slab(a, p, w, lam, rf, dn, d_ext, lam_n, vertical, parts=None):
    b, dt, u0 = slab_on_ground(a, p, w, lam, rf)
    r_prime = dn / lam_n - dn / lam
    d_prime = r_prime * lam
    f = 2 if vertical else 1
    dpsi = -(lam / math.pi) * (math.log(f * d_ext / dt + 1) - math.log(f * d_ext / (dt + d_prime) + 1))
    if parts is not None:
        parts.update(BPRIME=b, DT=dt, U0=u0, DPSI=dpsi)
    return u0 + 2 * dpsi / b


def suspended(a, p, w, lam, rg, h, uf, uw, eps, v, fw, parts=None):
    """ISO 13370 suspended floor; eps is the area of the ventilation openings
    per metre of perimeter (m2/m), uf and uw full U-values."""
    b = 2 * a / p
    dg = w + lam * (RSI_FLOOR + rg + RSE)
    ug = 2 * lam / (math.pi * b + dg) * math.log(math.pi * b / dg + 1)
    ux = 2 * h * uw / b + 1450 * eps * v * fw / b
    if parts is not None:
        parts.update(BPRIME=b, DG=dg, UG=ug, UX=ux, UF=uf)
    return uf * (ug + ux) / (uf + ug + ux)


def heated_cellar(a, p, w, lam, rf, z, rw):
    """ISO 13370 heated basement: Ubf with dt + z/2, Ubw with dt replaced
    by dw when the walls are the better insulated part (dw < dt)."""
    b = 2 * a / p
    dt = w + lam * (RSI_FLOOR + rf + RSE)
    ubf = slab_u(lam, b, dt + 0.5 * z)
    dw = lam * (RSI_WALL + rw + RSE)
    d = dw if dw < dt else dt
    ubw = (2 * lam / (math.pi * z)) * (1 + 0.5 * d / (d + z)) * math.log(z / dw + 1)
    return (a * ubf + z * p * ubw) / (a + z * p), ubw, dict(BPRIME=b, DT=dt, DW=dw, UBF=ubf, UBW=ubw)


# ---------------------------------------------------------------------------
# EN 832

DAYS = [31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31]
NEAR_TIES = []


def rnd(x, what):
    """Half to even; remembers values too close to a tie to be decided."""
    frac = x - math.floor(x)
    if abs(frac - 0.5) < 1e-6:
        NEAR_TIES.append((what, x))
    return int(round(x))


def h_vent(v):
    if not v["mech"]:
        return 0.0
    flow = v["sup"] if v["sup"] > v["ext"] else v["ext"]
    return 0.34 * (1 - v["eta"]) * flow


E_TABLE = [[0.10, 0.07, 0.04], [0.03, 0.02, 0.01]]
F_TABLE = [15, 20]


def h_inf(v):
    if not v["mech"]:
        return 0.34 * v["natural"]
    e = E_TABLE[v["facades"]][v["shielding"]]
    f = F_TABLE[v["facades"]]
    if v["v50"] == 0:
        return 0.0
    x = (v["sup"] - v["ext"]) / v["v50"]
    return 0.34 * v["v50"] * e / (1 + (f / e) * x * x)


def util(c, h, loss, gain):
    if loss == 0:
        return 0.0
    gamma = gain / loss
    tau = c / (3.6 * h)
    a = 1 + tau / 16
    if gamma == 1:
        return a / (a + 1)
    ga = 0.0 if gamma == 0 else gamma ** a
    ga1 = 0.0 if gamma == 0 else gamma ** (a + 1)
    return (1 - ga) / (1 - ga1)


def balance(months, ti, ht, c, p, glazing, vent, tag):
    """months: list of dicts with te and irradiance by orientation name."""
    out = []
    year = dict(intgain=0, solargain=0, heatgain=0, radloss=0, ventloss=0, heatloss=0, heatusage=0.0)
    hv, hi = h_vent(vent), h_inf(vent)
    for m, mon in enumerate(months):
        days = DAYS[m]
        hours = days * 24
        s = sum(mon[o] * g["g"] * g["glazed"] * g["area"] * (1 - g["shading"])
                for o, g in glazing.items())
        solar = rnd(s * hours / 1000, f"{tag} solar {m + 1}")
        internal = rnd(days * p * 24 / 1000, f"{tag} internal {m + 1}")
        total_gain = solar + internal
        r = dict(days=days, solgain=solar, intgain=internal)
        year["heatgain"] += total_gain
        year["solargain"] += solar
        year["intgain"] += internal
        if ti > mon["te"]:
            dt = ti - mon["te"]
            tl = rnd(dt * ht * 24 / 1000 * days, f"{tag} trans {m + 1}")
            tl = tl if tl > 0 else 0
            vl = rnd(dt * (hv + hi) * 24 / 1000 * days, f"{tag} vent {m + 1}")
            h = hv + hi + ht
            loss = tl + vl
            eta = util(c, h, loss, total_gain)
            r.update(radloss=tl, ventloss=vl, heatloss=loss, util=eta,
                     heatusage=loss - total_gain * eta, transcoeff=ht, ventcoeff=hv,
                     infcoeff=hi, totalcoeff=h)
            year["radloss"] += tl
            year["ventloss"] += vl
            year["heatloss"] += loss
        else:
            r.update(radloss=0, ventloss=0, heatloss=0, util=0.0, heatusage=0.0,
                     transcoeff=0.0, ventcoeff=0.0, infcoeff=None, totalcoeff=0.0)
        year["heatusage"] += r["heatusage"]
        out.append(r)
    return out, year


# ---------------------------------------------------------------------------
# The building as the model reads and writes it.

def rows(con, sql, *args):
    return [dict(r) for r in con.execute(sql, args)]


def load_construction(con, building, ctype, cid):
    layers = rows(con, "SELECT * FROM Layers WHERE BUILDING = ? AND TYPE = ? AND COMPONENT = ? "
                       "ORDER BY POS", building, ctype, cid)
    return [(l["DEPTH"] / 1000, l["THERMCOND"], l["SPECCAP"], l["DENSITY"]) for l in layers]


def components(con, building, ctype):
    return rows(con, "SELECT * FROM LayeredComponents WHERE BUILDING = ? AND TYPE = ? "
                     "ORDER BY rowid", building, ctype)


# Surface resistances of the foundation's constructions by where each face
# lies: against room, basement or crawl-space air 0.17 (floors and slabs) or
# 0.13 (walls), against outdoor air 0.04, against the ground 0.
RS_FLOOR_AIR, RS_WALL_AIR, RS_OUTDOOR, RS_GROUND = 0.17, 0.13, 0.04, 0.0


class Group:
    """A foundation's construction group, each computed between rs1 (room or
    underfloor air) and rs2 (the other face)."""

    def __init__(self, con, building, ctype, results, rs1, rs2, compute=True):
        self.items = []
        for c in components(con, building, ctype):
            layers = load_construction(con, building, ctype, c["ID"])
            if compute:
                calc = construction(layers, rs1, rs2)
                calc["layer_r"] = sum(r["rvalue"] for r in calc["layers"])
            else:
                # Loaded and stored but not computed: the construction keeps
                # its stored U and capacities; its layers' results are not
                # read, so they are written back as 0.
                calc = dict(u=c["UVALUE"], kappa1=c["INNERCAPACITY"], kappa2=c["OUTERCAPACITY"],
                            layers=[dict(ratio=0.0, pendepth=0.0, rvalue=0.0) for _ in layers])
            self.items.append((c, calc))
            results[(ctype, c["ID"])] = (c, layers, calc)

    def area(self):
        return sum(c["AREA"] for c, _ in self.items)

    def mean_u(self):
        s = sum(c["AREA"] for c, _ in self.items)
        if s == 0:
            return 0.0, 0.0
        return sum(c["AREA"] * k["u"] for c, k in self.items) / s, s

    def mean_conductance(self):
        """Area-weighted mean of 1/(sum of the layers' d/lambda): what the
        equivalent thicknesses take, as they add the surface resistances."""
        s = sum(c["AREA"] for c, _ in self.items)
        if s == 0:
            return 0.0, 0.0
        return sum(c["AREA"] / k["layer_r"] for c, k in self.items) / s, s

    def inner_capacity(self):
        return sum(c["AREA"] * k["kappa1"] for c, k in self.items)

    def both_capacities(self):
        return sum(c["AREA"] * (k["kappa1"] + k["kappa2"]) for c, k in self.items)


def foundation(con, building, g, results):
    """Returns (area, U, heat capacity, expected Grounds columns)."""
    kind = g["TYPE"]
    cols = {}
    floors = walls = slabs = None
    slab_kinds = ("Slab", "LowDensityWall", "SlabVerticalInsulation", "SlabHorizontalInsulation",
                  "AlbaSlab", "FinlandVertical1", "FinlandVertical2")
    lam = g["GROUNDTHERMCOND"]
    p = g["PERIMETER"]
    if kind in slab_kinds:
        slabs = Group(con, building, "GroundSlab", results, RS_FLOOR_AIR, RS_GROUND)
        w = g["WALLDEPTH"] / 1000
        dn, d_ext, lam_n = g["ISOWIDTH"] / 1000, g["ISOLENGTH"] / 1000, g["ISOCOND"]
        if kind == "LowDensityWall":
            dn = w
        elif kind == "AlbaSlab":
            w, lam_n, dn = 0.25, 0.18, 0.25
        elif kind == "FinlandVertical1":
            t = [0.15, 0.20, 0.24, 0.29, 0.34, 0.38][g["SPECIALVAR1"]]
            t2 = [0.05, 0.10][g["SPECIALVAR2"]]
            r = t / 0.25 + t2 / 0.039  # block 0.25 W/(m K), insulation 0.039
            lam_n, dn = (t + t2) / r, t + t2
            w = dn
            cols.update(SPECIALVAR1=g["SPECIALVAR1"], SPECIALVAR2=g["SPECIALVAR2"])
        elif kind == "FinlandVertical2":
            dn, k = {0: (0.30, 0.25), 1: (0.38, 0.18)}[g["SPECIALVAR1"]]
            lam_n = k * dn
            w = dn
            cols.update(SPECIALVAR1=g["SPECIALVAR1"])
        area = slabs.area()
        mean, _ = slabs.mean_conductance()
        rf = 1 / mean
        if kind == "Slab":
            b_, dt_, u = slab_on_ground(area, p, w, lam, rf)
            cols.update(BPRIME=b_, DT=dt_, U0=u)
        else:
            u = insulated_slab(area, p, w, lam, rf, dn, d_ext, lam_n,
                               vertical=kind != "SlabHorizontalInsulation", parts=cols)
            cols.update(ISOCOND=lam_n, ISOWIDTH=dn * 1000, ISOLENGTH=d_ext * 1000)
        cols.update(AREA=area, WALLDEPTH=w * 1000, UVALUE=u)
        return area, u, slabs.inner_capacity(), cols

    if kind in ("SuspendedFloor", "AlbaCrawlSpace", "FinlandSuspended1"):
        floors = Group(con, building, "GroundFloor", results, RS_FLOOR_AIR, RS_FLOOR_AIR)
        h = g["WALLHEIGHT"] / 1000
        w = g["WALLDEPTH"] / 1000
        v, fw, vent_area = g["WINDSPEED"], g["SHIELDING"] / 100, g["VENTILATIONAREA"]
        # Openings per metre of the crawl space's perimeter, m2/m (cm2 stored).
        eps = vent_area / 10000 / p if p > 0 else 0.0
        if kind == "AlbaCrawlSpace":
            w = 0.25
            uw = 1 / (RS_WALL_AIR + 0.25 / 1.2 + RS_OUTDOOR)
            rg = 0.0
        else:
            walls = Group(con, building, "GroundWall", results, RS_WALL_AIR, RS_OUTDOOR,
                          compute=kind != "FinlandSuspended1")
            slabs = Group(con, building, "GroundSlab", results, RS_FLOOR_AIR, RS_GROUND)
            if kind == "FinlandSuspended1":
                w, uw = {0: (0.30, 0.25), 1: (0.38, 0.18)}[g["SPECIALVAR1"]]
                cols.update(SPECIALVAR1=g["SPECIALVAR1"])
            else:
                uw, _ = walls.mean_u()
            smean, _ = slabs.mean_conductance()
            rg = 1 / smean if smean > 0 else 0.0
        uf, area = floors.mean_u()
        u = suspended(area, p, w, lam, rg, h, uf, uw, eps, v, fw, parts=cols)
        cols.update(AREA=area, WALLDEPTH=w * 1000, UWALL=uw, UVALUE=u, WALLHEIGHT=h * 1000,
                    SHIELDING=fw * 100, VENTILATIONAREA=vent_area, WINDSPEED=v)
        return area, u, floors.inner_capacity(), cols

    if kind in ("HeatedCellar", "FinlandHeatedCellar1"):
        floors = Group(con, building, "GroundFloor", results, RS_FLOOR_AIR, RS_FLOOR_AIR)
        walls = Group(con, building, "GroundWall", results, RS_WALL_AIR, RS_GROUND,
                      compute=kind != "FinlandHeatedCellar1")
        slabs = Group(con, building, "GroundSlab", results, RS_FLOOR_AIR, RS_GROUND)
        w = g["WALLDEPTH"] / 1000
        z = g["WALLHEIGHT"] / 1000
        if kind == "FinlandHeatedCellar1":
            s1, s2, s3 = g["SPECIALVAR1"], g["SPECIALVAR2"], g["SPECIALVAR3"]
            w, k = {0: (0.30, 0.25), 1: (0.38, 0.18)}.get(s1, (w, 0.0))
            k2 = 0.25 / w if w > 0 else 0.0
            ubw_given = (k * s2 + k2 * s3) / (s2 + s3) if s2 + s3 > 0 else 0.0
            z = (s2 + s3) / 1000
            cols.update(SPECIALVAR1=s1, SPECIALVAR2=s2, SPECIALVAR3=s3)
        else:
            ubw_given, _ = walls.mean_conductance()
        rw = 1 / ubw_given if ubw_given > 0 else 0.0
        umean, slab_area = slabs.mean_conductance()
        rf = 1 / umean if umean > 0 else 0.0
        u, ubw, parts = heated_cellar(slab_area, p, w, lam, rf, z, rw)
        cols.update(parts)
        area = slab_area + z * p
        cap = floors.both_capacities() + walls.inner_capacity() + slabs.inner_capacity()
        cols.update(AREA=area, WALLDEPTH=w * 1000, UWALL=ubw, UVALUE=u, WALLHEIGHT=z * 1000)
        return area, u, cap, cols

    raise ValueError(kind)


def calculate(con, kind):
    b = rows(con, "SELECT * FROM Buildings")[0]
    bid = b["ID"]
    results = {}  # (TYPE, ID) -> (row, layers, calc)

    # Ventilation record as the building reads it.
    mech = b["VENTTYPE"] in (1, 2)
    unit = b["VENTUNIT"]
    if unit == 0:
        sup, ext = b["VSUP"], b["VEX"]
    elif unit == 1:
        sup, ext = b["VSUPLSEK"] * 3.6, b["VEXLSEK"] * 3.6
    else:
        sup, ext = b["VSUPLAREA"] * b["AREA"] * 3.6, b["VEXLAREA"] * b["AREA"] * 3.6
    natural = b["AIRCHANGESPERH"] * b["VOLUME"]
    vent = dict(mech=mech, natural=natural, eta=b["HEATEX"] / 100, sup=sup, ext=ext,
                v50=natural, facades=b["FACADES"], shielding=b["SHIELDING"])
    if b["INTGAINUNIT"] == 0:
        p = (b["INTPMETABOLIC"] + b["INTPAPPLIANCES"] + b["INTPLIGHTING"] + b["INTPUNDEF"]) * b["AREA"]
    else:
        p = b["INTPMETABOLICW"] + b["INTPAPPLIANCESW"] + b["INTPLIGHTINGW"] + b["INTPUNDEFW"]

    ht = c = ua = env = 0.0
    for d in rows(con, "SELECT * FROM Doors WHERE BUILDING = ?", bid):
        ht += d["UVALUE"] * d["AREA"]
        ua += d["UVALUE"] * d["AREA"]
        env += d["AREA"]
    surfaces = {"OuterWall": (0.13, 0.04), "InnerWall": (0.13, 0.13), "Roof": (0.13, 0.04),
                "InnerRoof": (0.13, 0.13)}
    for ctype in ("OuterWall", "InnerWall", "Roof", "InnerRoof"):
        for comp in components(con, bid, ctype):
            layers = load_construction(con, bid, ctype, comp["ID"])
            calc = construction(layers, *surfaces[ctype])
            results[(ctype, comp["ID"])] = (comp, layers, calc)
            a = comp["AREA"]
            if ctype in ("OuterWall", "Roof"):
                ht += calc["u"] * a
                ua += calc["u"] * a
                c += a * calc["kappa1"]
                env += a
            else:
                c += a * (calc["kappa1"] + calc["kappa2"])

    g = rows(con, "SELECT * FROM Grounds WHERE BUILDING = ?", bid)[0]
    g_area, g_u, g_cap, g_cols = foundation(con, bid, g, results)
    if g_area > 0:
        ht += g_u * g_area
        c += g_cap
        ua += g_u * g_area
        env += g_area

    directions = {0: "north", 1: "south", 2: "west", 3: "east", 4: "horizontal"}
    glazing = {o: dict(g=0.0, shading=0.0, glazed=0.0, area=0.0) for o in directions.values()}
    for wdw in rows(con, "SELECT * FROM Windows WHERE BUILDING = ? ORDER BY rowid", bid):
        a = wdw["AREA"]
        if a == 0:
            continue
        ua += wdw["UVALUE"] * a
        ht += wdw["UVALUE"] * a
        env += a
        o = directions.get(wdw["DIRECTION"])
        if o is None:
            continue
        grp = glazing[o]
        values = dict(g=wdw["GVALUE"], shading=wdw["SHADING"] / 100,
                      glazed=1 - wdw["FRAMEFACTOR"] / 100)
        for key, x in values.items():
            grp[key] = (a * x + grp[key] * grp["area"]) / (a + grp["area"])
        grp["area"] += a

    if b["VENTTYPE"] == 1:
        vent["v50"] = b["P50"] * (env - g_area) * 3.6
    elif b["VENTTYPE"] == 2:
        vent["v50"] = b["N50"] * b["VOLUME"]

    months = []
    for m in rows(con, "SELECT * FROM Months WHERE BUILDING = ? ORDER BY MONTH", bid):
        months.append(dict(te=m["TEMP"], horizontal=m["RADHOR"], south=m["RADSOUTH"],
                           east=m["RADEAST"], west=m["RADWEST"], north=m["RADNORTH"],
                           intpower=m["INTPOWER"]))
    assert env > 0
    mres, year = balance(months, b["TEMPERATURE"], ht, c, p, glazing, vent, kind)
    jan = mres[0]

    exp = {
        "Buildings": dict(
            UVALUE=ua / env, CAPACITY=c, SURFACEAREA=env, V50=vent["v50"],
            RADLOSSCOEFF=jan["transcoeff"], VENTLOSSCOEFF=jan["ventcoeff"],
            LEAKLOSSCOEFF=jan["infcoeff"], HEATLOSSCOEFF=jan["totalcoeff"],
            INTGAIN=year["intgain"], SOLARGAIN=year["solargain"], HEATGAIN=year["heatgain"],
            RADLOSS=year["radloss"], VENTLOSS=year["ventloss"], HEATLOSS=year["heatloss"],
            HEATUSAGE=year["heatusage"], CALCULATED=True,
            HEATEX=b["HEATEX"], AREA=b["AREA"], VOLUME=b["VOLUME"], VENTTYPE=b["VENTTYPE"],
            TEMPERATURE=b["TEMPERATURE"], INTPUNDEFW=b["INTPUNDEFW"]),
        "Months": [dict(MONTH=i + 1, DAYS=r["days"], SOLGAIN=r["solgain"], INTGAIN=r["intgain"],
                        RADLOSS=r["radloss"], VENTLOSS=r["ventloss"], HEATLOSS=r["heatloss"],
                        UTILFACTOR=r["util"] * 100, HEATUSAGE=r["heatusage"],
                        INTPOWER=months[i]["intpower"]) for i, r in enumerate(mres)],
        "LayeredComponents": [],
        "Layers": [],
        "Grounds": g_cols,
    }
    for (ctype, cid), (comp, layers, calc) in results.items():
        exp["LayeredComponents"].append(dict(
            TYPE=ctype, ID=cid, AREA=comp["AREA"], NLAYERS=len(layers), UVALUE=calc["u"],
            INNERCAPACITY=calc["kappa1"], OUTERCAPACITY=calc["kappa2"]))
        for pos, (l, r) in enumerate(zip(layers, calc["layers"]), start=1):
            exp["Layers"].append(dict(TYPE=ctype, COMPONENT=cid, POS=pos, DEPTH=l[0] * 1000,
                                      RATIO=r["ratio"], PENDEPTH=r["pendepth"], RVALUE=r["rvalue"]))
    # Rows the foundation kind does not own keep what they held.
    owned = {k for k in results}
    for comp in rows(con, "SELECT * FROM LayeredComponents WHERE BUILDING = ?", bid):
        if (comp["TYPE"], comp["ID"]) not in owned:
            exp["LayeredComponents"].append(dict(
                TYPE=comp["TYPE"], ID=comp["ID"], AREA=comp["AREA"], NLAYERS=comp["NLAYERS"],
                UVALUE=comp["UVALUE"], INNERCAPACITY=comp["INNERCAPACITY"],
                OUTERCAPACITY=comp["OUTERCAPACITY"]))
            for l in rows(con, "SELECT * FROM Layers WHERE BUILDING = ? AND TYPE = ? AND COMPONENT = ?",
                          bid, comp["TYPE"], comp["ID"]):
                exp["Layers"].append(dict(TYPE=l["TYPE"], COMPONENT=l["COMPONENT"], POS=l["POS"],
                                          DEPTH=l["DEPTH"], RATIO=l["RATIO"],
                                          PENDEPTH=l["PENDEPTH"], RVALUE=l["RVALUE"]))
    return exp


def self_check():
    """The worked examples the formulas must reproduce."""
    one = construction([(0.2, 1.7, 880, 2300)], 0.13, 0.04)
    assert abs(one["u"] - 3.4765) < 1e-4 and abs(one["kappa1"] - 81.69) < 0.01
    assert abs(one["kappa2"] - 158.73) < 0.01
    assert abs(one["layers"][0]["pendepth"] - 0.15199) < 1e-5
    assert abs(slab_on_ground(100, 40, 0.3, 2.0, 0)[2] - 0.7615) < 1e-4
    assert abs(insulated_slab(100, 40, 0.3, 2.0, 0, 0.05, 1.0, 0.04, True) - 0.5476) < 1e-4
    assert abs(insulated_slab(100, 40, 0.3, 2.0, 0, 0.05, 1.0, 0.04, False) - 0.6096) < 1e-4
    assert abs(suspended(100, 40, 0.3, 2.0, 0, 0.5, 0.2, 1.5, 0.003, 4, 0.05) - 0.1721) < 1e-4
    # dw = 0.34 m < dt = 0.72 m: dw takes dt's place in Ubw (1.3172, not 1.3905).
    assert abs(heated_cellar(100, 40, 0.3, 2.0, 0, 2.0, 0)[1] - 1.3172) < 1e-4
    assert abs(heated_cellar(100, 40, 0.3, 2.0, 0, 2.0, 0)[0] - 0.8807) < 1e-4
    assert abs(util(28800, 200, 3000, 1500) - 0.95376) < 1e-5
    vent = dict(mech=True, natural=0, eta=0.8, sup=200, ext=250, v50=576, facades=0, shielding=1)
    assert abs(h_vent(vent) - 17.0) < 1e-9 and abs(h_inf(vent) - 5.2430) < 1e-4


def main():
    self_check()
    out = {}
    for kind in KINDS:
        con = sqlite3.connect(":memory:")
        con.row_factory = sqlite3.Row
        con.executescript(SCHEMA.read_text(encoding="utf-8"))
        con.executescript((HERE / "common.sql").read_text(encoding="utf-8"))
        con.executescript((HERE / f"{kind}.sql").read_text(encoding="utf-8"))
        out[kind] = calculate(con, kind)
    if NEAR_TIES:
        raise SystemExit(f"values too close to a rounding tie, change the fixture: {NEAR_TIES}")
    (HERE / "expected.json").write_text(json.dumps(out, indent=1, ensure_ascii=False) + "\n",
                                        encoding="utf-8")
    for kind in KINDS:
        b = out[kind]["Buildings"]
        print(f"{kind:26s} U {b['UVALUE']:.4f}  Q {b['HEATUSAGE']:9.1f} kWh  "
              f"ground U {out[kind]['Grounds']['UVALUE']:.4f}")


if __name__ == "__main__":
    main()
