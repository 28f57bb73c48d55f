// Encode and decode speed of the save files, beside a plain copy of the same bytes.
// "records/s" counts the file's records: header, library, class, arrays and end.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "profile/Nrbf.h"

namespace {

// Records in the fresh profile: header, library, GameData, five arrays, MessageEnd.
constexpr int64_t kFreshRecords = 9;
// Records in a progress file: header, library, SaveData, PlayerData, MessageEnd.
constexpr int64_t kProgressRecords = 5;

GameData freshProfile() {
  GameData data;
  data.OffenseCoolDown(1.0f);
  data.DefenseCoolDown(1.0f);
  const auto owned = [](std::size_t size) {
    auto flags = makeBoolArray(size);
    (*flags)[0] = 1;
    return flags;
  };
  data.Ninjas(owned(20));
  data.Shurikens(owned(22));
  data.Abilities(owned(15));
  data.Offense(owned(15));
  data.Defense(owned(8));
  return data;
}

void report(benchmark::State& state, int64_t records, std::size_t bytes) {
  const auto iterations = static_cast<int64_t>(state.iterations());
  state.counters["records/s"] =
      benchmark::Counter(static_cast<double>(records * iterations), benchmark::Counter::kIsRate);
  state.SetBytesProcessed(iterations * static_cast<int64_t>(bytes));
}

// Baseline: copying the file's bytes into a reused buffer.
void BM_CopyFreshFile(benchmark::State& state) {
  const auto file = nrbf::encode(freshProfile());
  std::vector<uint8_t> copy;
  for (auto _ : state) {
    copy.assign(file.begin(), file.end());
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  }
  report(state, kFreshRecords, file.size());
}
BENCHMARK(BM_CopyFreshFile);

void BM_EncodeFreshProfile(benchmark::State& state) {
  const GameData data = freshProfile();
  std::vector<uint8_t> out;
  for (auto _ : state) {
    nrbf::encodeTo(out, data);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  report(state, kFreshRecords, out.size());
}
BENCHMARK(BM_EncodeFreshProfile);

void BM_DecodeFreshProfile(benchmark::State& state) {
  const auto file = nrbf::encode(freshProfile());
  for (auto _ : state) {
    auto result = nrbf::decode(file);
    benchmark::DoNotOptimize(result);
  }
  report(state, kFreshRecords, file.size());
}
BENCHMARK(BM_DecodeFreshProfile);

void BM_EncodeProgress(benchmark::State& state) {
  SaveData save;
  save.MyPlayerData(std::make_shared<PlayerData>(3, 120.0f, 934.0f));
  std::vector<uint8_t> out;
  for (auto _ : state) {
    nrbf::encodeTo(out, save);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  report(state, kProgressRecords, out.size());
}
BENCHMARK(BM_EncodeProgress);

void BM_DecodeProgress(benchmark::State& state) {
  SaveData save;
  save.MyPlayerData(std::make_shared<PlayerData>(3, 120.0f, 934.0f));
  const auto file = nrbf::encode(save);
  for (auto _ : state) {
    auto result = nrbf::decode(file);
    benchmark::DoNotOptimize(result);
  }
  report(state, kProgressRecords, file.size());
}
BENCHMARK(BM_DecodeProgress);

}  // namespace
