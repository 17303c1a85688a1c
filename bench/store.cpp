// What a commit of the preferences store costs on this machine's disk: the store as the game opens
// it (WAL, synchronous=FULL, so each commit is synced before it returns and survives a power cut),
// a transaction of three writes (a result that pays), and for comparison the same upsert with
// synchronous=NORMAL, which syncs only at checkpoints and may lose the last commits to a power cut.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <random>
#include <string>

#include "engine/store/Prefs.h"

namespace {

namespace fs = std::filesystem;

struct Folder {
    fs::path path;
    Folder() {
        std::random_device rd;
        path = fs::temp_directory_path() / ("skyswarm-bench-store-" + std::to_string(rd()));
        fs::create_directories(path);
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

void StoreSetInt(benchmark::State& state) {
    Folder folder;
    eng::Prefs prefs(folder.path / "prefs.db");
    int i = 0;
    for (auto _ : state) prefs.setInt("cashPref", ++i);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(StoreSetInt)->Unit(benchmark::kMicrosecond)->UseRealTime();

void StoreTransactionOfThree(benchmark::State& state) {
    Folder folder;
    eng::Prefs prefs(folder.path / "prefs.db");
    int i = 0;
    for (auto _ : state) {
        ++i;
        prefs.transaction([&] {
            prefs.setInt("cashPref", i);
            prefs.setInt("brickNoPref", i);
            prefs.setInt("levelNoPref", i);
        });
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(StoreTransactionOfThree)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same table and upsert with the journal setting the store had before.
void SqliteUpsertSynchronousNormal(benchmark::State& state) {
    Folder folder;
    sqlite3* db = nullptr;
    sqlite3_open((folder.path / "prefs.db").c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; CREATE TABLE prefs (key TEXT PRIMARY KEY, "
                 "type INTEGER NOT NULL, ival INTEGER, fval REAL, sval TEXT)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO prefs (key, type, ival) VALUES ('cashPref', 1, ?1) "
                       "ON CONFLICT(key) DO UPDATE SET ival = ?1",
                       -1, &st, nullptr);
    int i = 0;
    for (auto _ : state) {
        sqlite3_bind_int(st, 1, ++i);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(SqliteUpsertSynchronousNormal)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
