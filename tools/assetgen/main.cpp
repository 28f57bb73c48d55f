// kagehop-assetgen OUTDIR: synthesises the game's placeholder sounds (WAV) into OUTDIR, at the
// resource paths the game loads. The output is the same on every run; files whose bytes did
// not change are left alone.
#include <cstdio>
#include <fstream>
#include <iterator>

#include "Assets.h"
#include "Files.h"

namespace {

// Writes the file unless it already holds exactly these bytes.
bool update(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
  std::ifstream in(file, std::ios::binary);
  if (in) {
    std::vector<uint8_t> old((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
    if (old == bytes) return true;
  }
  return assetgen::writeFile(file, bytes);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kagehop-assetgen OUTDIR\n");
    return 2;
  }
  std::filesystem::path out = argv[1];
  std::vector<assetgen::Sound> sounds;
  assetgen::addSounds(sounds);
  size_t total = 0;
  for (const auto& s : sounds) {
    auto bytes = assetgen::encodeWav(assetgen::kSampleRate, s.samples);
    total += bytes.size();
    if (!update(out / (s.path + ".wav"), bytes)) {
      std::fprintf(stderr, "kagehop-assetgen: cannot write %s.wav\n", s.path.c_str());
      return 1;
    }
  }
  std::printf("kagehop-assetgen: %zu sounds (%zu KiB) in %s\n", sounds.size(), total / 1024,
              out.string().c_str());
  return 0;
}
