// Encode and decode speed of the save files, in whole files per second, beside the figures of
// an independent serializer for the same files on this machine class (files per second).
// "x serializer" is our rate over its rate; a plain copy of the bytes is the floor.

#include <benchmark/benchmark.h>

#include <vector>

#include "profile/Nrbf.h"

namespace {

// The independent serializer's whole-file rates: profile and progress, encode and decode.
constexpr double kSerializerProfileEncode = 80e3;
constexpr double kSerializerProfileDecode = 81e3;
constexpr double kSerializerProgressEncode = 243e3;
constexpr double kSerializerProgressDecode = 231e3;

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

SaveData progress() {
  SaveData save;
  save.MyPlayerData(std::make_shared<PlayerData>(3, 120.0f, 934.0f));
  return save;
}

// One iteration handles one whole file.
void report(benchmark::State& state, std::size_t bytes, double serializerRate) {
  const auto files = static_cast<double>(state.iterations());
  state.counters["files/s"] = benchmark::Counter(files, benchmark::Counter::kIsRate);
  state.counters["x serializer"] =
      benchmark::Counter(files / serializerRate, benchmark::Counter::kIsRate);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}

// The floor: copying the profile's bytes into a reused buffer.
void BM_CopyProfileFile(benchmark::State& state) {
  const auto file = nrbf::encode(freshProfile());
  std::vector<uint8_t> copy;
  for (auto _ : state) {
    copy.assign(file.begin(), file.end());
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  }
  report(state, file.size(), kSerializerProfileEncode);
}
BENCHMARK(BM_CopyProfileFile);

template <class Data>
void encodeFiles(benchmark::State& state, const Data& data, double serializerRate) {
  std::vector<uint8_t> out;
  for (auto _ : state) {
    nrbf::encodeTo(out, data);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  report(state, out.size(), serializerRate);
}

// Decodes into one result again and again, as a loader that keeps its result would.
void decodeFiles(benchmark::State& state, const std::vector<uint8_t>& file, double serializerRate) {
  nrbf::DecodeResult result;
  for (auto _ : state) {
    nrbf::decodeInto(file, result);
    benchmark::DoNotOptimize(result);
    benchmark::ClobberMemory();
  }
  if (!result.ok()) state.SkipWithError(result.error.c_str());
  report(state, file.size(), serializerRate);
}

// A fresh decode result every time (what decode() returns).
void decodeFresh(benchmark::State& state, const std::vector<uint8_t>& file, double serializerRate) {
  for (auto _ : state) {
    auto result = nrbf::decode(file);
    benchmark::DoNotOptimize(result);
  }
  report(state, file.size(), serializerRate);
}

void BM_EncodeProfile(benchmark::State& state) {
  encodeFiles(state, freshProfile(), kSerializerProfileEncode);
}
BENCHMARK(BM_EncodeProfile);

void BM_DecodeProfile(benchmark::State& state) {
  decodeFiles(state, nrbf::encode(freshProfile()), kSerializerProfileDecode);
}
BENCHMARK(BM_DecodeProfile);

void BM_DecodeProfileFreshResult(benchmark::State& state) {
  decodeFresh(state, nrbf::encode(freshProfile()), kSerializerProfileDecode);
}
BENCHMARK(BM_DecodeProfileFreshResult);

void BM_EncodeProgress(benchmark::State& state) {
  encodeFiles(state, progress(), kSerializerProgressEncode);
}
BENCHMARK(BM_EncodeProgress);

void BM_DecodeProgress(benchmark::State& state) {
  decodeFiles(state, nrbf::encode(progress()), kSerializerProgressDecode);
}
BENCHMARK(BM_DecodeProgress);

void BM_DecodeProgressFreshResult(benchmark::State& state) {
  decodeFresh(state, nrbf::encode(progress()), kSerializerProgressDecode);
}
BENCHMARK(BM_DecodeProgressFreshResult);

}  // namespace
