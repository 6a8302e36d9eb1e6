// The large building of the benchmarks, "Kontor": 40 layered constructions
// of 6 layers, 60 windows, 10 doors, a heated basement, twelve months; with
// its building and foundation rows 364 rows.
#pragma once

#include "db/Database.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

// The building: 12 outer walls, 8 inner walls, 6 roofs, 8 intermediate
// floors and a heated basement with 2 floor, 2 wall and 2 slab
// constructions, 40 constructions of 6 layers in all; 60 windows, 10 doors.
inline void FillBuilding(TDatabase& Db) {
    // Every later row names 'Kontor' as its BUILDING, so this building row is written before them.
    Db.Exec(R"(INSERT INTO Buildings (ID, INFO, AREA, VOLUME, SURFACEAREA, NATVENT, MECHVENT, HEATEX, UVALUE,
      CAPACITY, INTGAIN, SOLARGAIN, HEATGAIN, RADLOSS, VENTLOSS, HEATLOSS, HEATUSAGE, TEMPERATURE, WEATHERID,
      WEATHERINFO, VSUP, VEX, P50, FACADES, SHIELDING, RADLOSSCOEFF, LEAKLOSSCOEFF, VENTLOSSCOEFF, HEATLOSSCOEFF,
      VENTTYPE, N50, AIRCHANGESPERH, V50, INTPMETABOLIC, INTPLIGHTING, INTPAPPLIANCES, INTPUNDEF, VENTUNIT,
      VSUPLSEK, VEXLSEK, VSUPLAREA, VEXLAREA, P50IDNO, N50IDNO, AIRCHANGEIDNO, INTGAINUNIT, INTPUNDEFW,
      INTPMETABOLICW, INTPAPPLIANCESW, INTPLIGHTINGW, INTGAINSDEF, CALCULATED)
      VALUES ('Kontor', 'Stor byggnad', 1800, 5400, 0, 0, 0, 75, 0, 0, 0, 0, 0, 0, 0, 0, 0, 21, 'Stockholm', '',
      1800, 1900, 0.6, 0, 1, 0, 0, 0, 0, 1, 2.0, 0.5, 0, 3, 8, 6, 1, 2, 0, 0, 0.35, 0.4, 1, 2, 3, 0, 0, 0, 0, 0,
      1, 'N'))");
    // Outdoor temperatures for January through December, read with Te[M - 1].
    const double Te[12] = {-2.8, -3.0, 0.1, 4.6, 10.7, 15.6, 17.2, 16.2, 11.9, 7.5, 2.6, -1.0};
    TStatement Month = Db.Prepare(
        "INSERT INTO Months (BUILDING, MONTH, TEMP, RADHOR, RADWEST, RADEAST, RADSOUTH, RADNORTH, DAYS, SOLGAIN, "
        "INTGAIN, RADLOSS, VENTLOSS, HEATLOSS, HEATUSAGE, INTPOWER, UTILFACTOR) "
        "VALUES ('Kontor', ?, ?, ?, ?, ?, ?, ?, 30, 0, 0, 0, 0, 0, 0, 0, 0)");
    for (int M = 1; M <= 12; ++M) {
        // The sun value is largest in midsummer and smallest at the year's ends: M = 6 or 7 gives
        // 20 + 100 * 6 / 6.5 ≈ 112.3, while M = 1 or 12 gives 20 + 100 * 1 / 6.5 ≈ 35.4.
        const double Sun = 20 + 100 * (6.5 - std::abs(M - 6.5)) / 6.5;
        Month.Bind(1, int64_t{M});
        Month.Bind(2, Te[M - 1]);
        // The five bindings follow the column order RADHOR, RADWEST, RADEAST, RADSOUTH, RADNORTH,
        // as 1.5, 0.8, 0.7, 1.0 and 0.3 times Sun.
        Month.Bind(3, Sun * 1.5);
        Month.Bind(4, Sun * 0.8);
        Month.Bind(5, Sun * 0.7);
        Month.Bind(6, Sun);
        Month.Bind(7, Sun * 0.3);
        Month.Execute();
    }
    // These statements are prepared once and rebound for each row; the building name and the
    // constant columns are fixed in the SQL text.
    TStatement Comp = Db.Prepare("INSERT INTO LayeredComponents (BUILDING, TYPE, ID, AREA, UVALUE, NLAYERS, "
                                 "OUTERCAPACITY, INNERCAPACITY) VALUES ('Kontor', ?, ?, ?, 0, 6, 0, 0)");
    TStatement Layer = Db.Prepare("INSERT INTO Layers (BUILDING, TYPE, COMPONENT, POS, ID, THERMCOND, SPECCAP, "
                                  "DENSITY, DEPTH, RATIO, PENDEPTH, RVALUE, LOCKEDDEPTH) "
                                  "VALUES ('Kontor', ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 'N')");
    struct Mat {
        const char* Name;
        double Lambda, C, Rho, Depth;
    };
    const Mat Mats[6] = {{"Gipsskiva", 0.25, 1090, 900, 13}, {"Betong", 1.7, 880, 2300, 150},
                         {"Mineralull", 0.037, 840, 28, 120}, {"Träregel", 0.13, 1600, 500, 45},
                         {"Cellplast", 0.036, 1450, 20, 80}, {"Puts", 0.8, 1000, 1800, 15}};
    // The counts add up to 40 constructions, and with six layers each to 240 layer rows.
    const std::pair<const char*, int> Kinds[] = {{"OuterWall", 12}, {"InnerWall", 8}, {"Roof", 6}, {"InnerRoof", 8},
                                                 {"GroundFloor", 2}, {"GroundWall", 2}, {"GroundSlab", 2}};
    for (const auto& [Type, Count] : Kinds) {
        for (int I = 1; I <= Count; ++I) {
            // The ID is the type plus a number, such as "OuterWall 3"; it is unique only within
            // its type.
            const std::string ID = std::string(Type) + " " + std::to_string(I);
            Comp.Bind(1, std::string(Type));
            Comp.Bind(2, ID);
            // Areas run from 21 up to 20 + Count, so OuterWall 12 gets 32.
            Comp.Bind(3, 20.0 + I);
            Comp.Execute();
            for (int P = 1; P <= 6; ++P) {
                // Because P runs over six consecutive values, (P + I) % 6 hits each material once,
                // starting one place later for each construction. For I = 1, P = 1 gives
                // Mineralull and P = 5 gives Gipsskiva.
                const Mat& L = Mats[(P + I) % 6];
                Layer.Bind(1, std::string(Type));
                Layer.Bind(2, ID);
                Layer.Bind(3, int64_t{P});
                Layer.Bind(4, std::string(L.Name));
                Layer.Bind(5, L.Lambda);
                Layer.Bind(6, L.C);
                Layer.Bind(7, L.Rho);
                Layer.Bind(8, L.Depth);
                Layer.Execute();
            }
        }
    }
    TStatement Win = Db.Prepare("INSERT INTO Windows (BUILDING, ID, UVALUE, GVALUE, SHADING, FRAMEFACTOR, AREA, "
                                "DIRECTION) VALUES ('Kontor', ?, 1.1, 0.55, 10, 25, ?, ?)");
    for (int I = 1; I <= 60; ++I) {
        Win.Bind(1, "Fönster " + std::to_string(I));
        // I % 4 cycles window areas through 2, 3, 4 and 1 for I = 1 to 4, and DIRECTION cycles
        // through 1, 2, 3, 4 and 0.
        Win.Bind(2, 1.0 + (I % 4));
        Win.Bind(3, int64_t{I % 5});
        Win.Execute();
    }
    TStatement Door = Db.Prepare("INSERT INTO Doors (BUILDING, ID, AREA, UVALUE) VALUES ('Kontor', ?, 2.1, 1.2)");
    for (int I = 1; I <= 10; ++I) {
        Door.Bind(1, "Dörr " + std::to_string(I));
        Door.Execute();
    }
    // This single ground row completes the 364 rows: 1 building, 12 months, 40 constructions, 240
    // layers, 60 windows, 10 doors and 1 ground.
    Db.Exec("INSERT INTO Grounds (BUILDING, TYPE, AREA, PERIMETER, WALLHEIGHT, WALLDEPTH, SOILNAME, "
            "GROUNDTHERMCOND, VENTILATIONAREA, SHIELDING, WINDSPEED, UVALUE, ISOCOND, UWALL, ISOWIDTH, ISOLENGTH) "
            "VALUES ('Kontor', 'HeatedCellar', 0, 60, 2500, 300, 'Sand', 2.0, 0, 0, 0, 0, 0, 0, 0, 0)");
}

#ifdef BV_SCHEMA_SQL
// Returns the whole file unchanged, because it is read in binary mode; a path that cannot be
// opened throws instead of yielding an empty schema.
std::string ReadFile(const std::string& Path) {
    std::ifstream In(Path, std::ios::binary);
    if (!In) {
        throw std::runtime_error("cannot read " + Path);
    }
    std::ostringstream S;
    S << In.rdbuf();
    return S.str();
}

// A database of the schema with the large building, in a temporary
// folder removed with it.
class TBenchDb {
public:
    TBenchDb() {
        // mkdtemp replaces the trailing XXXXXX in place, so it writes through Templ.data(), and
        // the template has to end in those six characters.
        std::string Templ = (std::filesystem::temp_directory_path() / "bvbench-XXXXXX").string();
        if (mkdtemp(Templ.data()) == nullptr) {
            throw std::runtime_error("cannot create a temporary folder");
        }
        FDir = Templ;
        FDb = TDatabase::Create((FDir / "bench.s3db").string());
        // The schema must be run before FillBuilding, whose inserts need its tables.
        FDb->Exec(ReadFile(BV_SCHEMA_SQL));
        FillBuilding(*FDb);
    }
    // Copying is deleted because two copies would each delete the same folder.
    TBenchDb(const TBenchDb&) = delete;
    TBenchDb& operator=(const TBenchDb&) = delete;
    ~TBenchDb() {
        // The database is released before its folder is removed, so its file is no longer held
        // open. The error_code overload keeps a failed removal from throwing out of the
        // destructor.
        FDb.reset();
        std::error_code Ec;
        std::filesystem::remove_all(FDir, Ec);
    }
    // The reference is valid only while this object lives.
    TDatabase& Db() { return *FDb; }

private:
    std::filesystem::path FDir;
    std::unique_ptr<TDatabase> FDb;
};
#endif

} // namespace
