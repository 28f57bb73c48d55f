// Feeds arbitrary bytes to the save decoder. Whatever it accepts must encode again and decode
// to the same values, and the encoded form must be a fixed point. The short way through files
// laid out as the writer lays them out takes nothing the full reader refuses, with its values.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "profile/Nrbf.h"
#include "profile/NrbfLayout.h"

namespace {

std::vector<uint8_t> reencode(const nrbf::DecodeResult& result) {
  if (const GameData* data = result.gameData()) return nrbf::encode(*data, result.libraryName);
  if (const SaveData* save = result.saveData()) return nrbf::encode(*save, result.libraryName);
  return nrbf::encodeNullRoot();
}

bool sameRoot(const nrbf::DecodeResult& a, const nrbf::DecodeResult& b) {
  if (a.libraryName != b.libraryName) return false;
  if (a.gameData() && b.gameData()) return sameValues(*a.gameData(), *b.gameData());
  if (a.saveData() && b.saveData()) return sameValues(*a.saveData(), *b.saveData());
  return a.isNullRoot() && b.isNullRoot();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  nrbf::DecodeResult exact, full;
  if (nrbf::detail::decodeExact({data, size}, exact) &&
      (!nrbf::detail::decodeFull({data, size}, full) || !sameRoot(exact, full)))
    std::abort();
  const auto first = nrbf::decode({data, size});
  if (!first.ok()) {
    if (first.error.empty()) std::abort();  // a refusal must say why
    return 0;
  }
  const std::vector<uint8_t> bytes = reencode(first);
  const auto second = nrbf::decode(bytes);
  if (!second.ok() || !sameRoot(first, second)) std::abort();
  if (reencode(second) != bytes) std::abort();
  return 0;
}
