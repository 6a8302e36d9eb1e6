// Undo and redo on the large building of the benchmarks (364 rows): the
// time of undoing and redoing its calculation (every result row restored),
// and the memory the history holds after 1000 field edits.
//
//   cmake -B build-bench -DBV_BUILD_BENCH=ON && cmake --build build-bench --target bench_undo
//   build-bench/bin/bench_undo
#include "data/UnitBuildingData.h"
#include "db/Database.h"
#include "bench/BenchBuilding.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

// The resident set of the process in bytes.
double RssBytes() {
    long Pages = 0;
    long Resident = 0;
    if (std::FILE* F = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(F, "%ld %ld", &Pages, &Resident) != 2) {
            Resident = 0;
        }
        std::fclose(F);
    }
    return static_cast<double>(Resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

// One undo and one redo of the first calculation of the building: the
// calculation wrote every construction, layer, month and the building row.
void BM_UndoRedoCalculation(benchmark::State& State) {
    TBenchDb B;
    TDataModuleBuildingData M(B.Db());
    M.EnableUndo(true);
    M.OpenBuilding("Kontor");
    if (!M.CalculateBuilding() || M.UndoCount() != 1) {
        State.SkipWithError("calculation failed");
        return;
    }
    size_t Rows = 0;
    for (auto _ : State) {
        M.Undo();
        M.Redo();
    }
    Rows = M.UndoCount();
    State.counters["changeset_bytes"] = static_cast<double>(M.HistoryBytes());
    State.counters["steps"] = static_cast<double>(Rows);
}

// The calculation itself with and without the history, for comparison.
void BM_Calculation(benchmark::State& State) {
    TBenchDb B;
    TDataModuleBuildingData M(B.Db());
    M.EnableUndo(State.range(0) != 0);
    M.OpenBuilding("Kontor");
    double T = 20;
    for (auto _ : State) {
        State.PauseTiming();
        TDataset& Bld = M.TableBuildings();
        Bld.Edit();
        Bld.FieldByName("TEMPERATURE").SetFloat(T);
        Bld.Post();
        T = T == 20 ? 21 : 20;
        State.ResumeTiming();
        M.CalculateBuilding();
    }
}

// 1000 edits of fields of the building row and of the constructions, each a
// step of its own as a user's field edits are: the bytes the changesets hold
// and how much the process grew.
void BM_HistoryOf1000Edits(benchmark::State& State) {
    for (auto _ : State) {
        TBenchDb B;
        TDataModuleBuildingData M(B.Db());
        M.EnableUndo(true);
        M.OpenBuilding("Kontor");
        TDataset& Bld = M.TableBuildings();
        TDataset& Walls = M.TableOuterWalls();
        const double Before = RssBytes();
        for (int I = 0; I < 1000; ++I) {
            TDataset& V = I % 2 == 0 ? Bld : Walls;
            V.Edit();
            V.FieldByName("AREA").SetFloat(100 + I);
            V.Post();
            if (I % 2 == 1) {
                Walls.Next();
                if (Walls.Eof()) {
                    Walls.First();
                }
            }
        }
        const double After = RssBytes();
        if (M.UndoCount() != 1000) {
            State.SkipWithError("an edit made no step");
            return;
        }
        State.counters["changeset_bytes"] = static_cast<double>(M.HistoryBytes());
        State.counters["rss_growth_bytes"] = After - Before;
        State.counters["steps"] = static_cast<double>(M.UndoCount());
    }
}

} // namespace

BENCHMARK(BM_UndoRedoCalculation)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Calculation)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoryOf1000Edits)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
