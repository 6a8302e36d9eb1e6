// The climate import of one EPW weather file (8760 hourly lines): reading
// and checking the file, computing the twelve months (the sun's position
// and four walls for every hour), and the whole import as import-climate
// does it, storing the profile (replacing it after the first round).
//
//   cmake -B build-bench -DBV_BUILD_BENCH=ON && cmake --build build-bench --target bench_climate
//   build-bench/bin/bench_climate
#include "climate/ClimateProfile.h"
#include "climate/EpwFile.h"
#include "data/UnitClimateArchive.h"
#include "db/Database.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

const std::string kFile = BV_CLIMATE_EPW_DIR "/SWE_ST_Stockholm.Arlanda.AP.024600_TMYx.2007-2021.epw";

std::string FileText() {
    std::ifstream In(kFile, std::ios::binary);
    std::ostringstream Os;
    Os << In.rdbuf();
    return Os.str();
}

void BM_ParseEpw(benchmark::State& State) {
    const std::string Text = FileText();
    for (auto _ : State) {
        benchmark::DoNotOptimize(ParseEpw(Text));
    }
}
BENCHMARK(BM_ParseEpw)->Unit(benchmark::kMillisecond);

void BM_MonthlyClimate(benchmark::State& State) {
    const TEpwFile File = ParseEpw(FileText());
    for (auto _ : State) {
        benchmark::DoNotOptimize(MonthlyClimate(File));
    }
}
BENCHMARK(BM_MonthlyClimate)->Unit(benchmark::kMillisecond);

void BM_ImportClimate(benchmark::State& State) {
    const fs::path Dir = fs::temp_directory_path() / "bv_bench_climate";
    fs::remove_all(Dir);
    fs::create_directories(Dir);
    {
        auto Db = TDatabase::Create((Dir / "a.s3db").string());
        std::ifstream In(BV_SCHEMA_SQL);
        std::ostringstream Os;
        Os << In.rdbuf();
        Db->Exec(Os.str());
    }
    auto Db = TDatabase::Open((Dir / "a.s3db").string());
    for (auto _ : State) {
        const TClimateProfile P = ClimateProfileFromEpw(ReadEpwFile(kFile), kFile);
        benchmark::DoNotOptimize(StoreClimateProfile(*Db, P, P.Name, true));
    }
    Db.reset();
    fs::remove_all(Dir);
}
BENCHMARK(BM_ImportClimate)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
