#include "platform/Resources.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <stdexcept>

#include "platform/SceneBuilder.h"
#include "platform/Services.h"

namespace kh {

namespace {

std::filesystem::path& root() {
  static std::filesystem::path r = "assets";
  return r;
}

struct Caches {
  std::map<std::string, SpriteRef, std::less<>> sprites;
  std::map<std::string, ClipRef, std::less<>> clips;
  std::map<std::string, TemplateRef, std::less<>> templates;
};

Caches& caches() {
  static Caches c;
  return c;
}

// Seconds of sound in a PCM WAV file, or a negative value when it cannot be told.
float wavLength(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  char riff[12];
  if (!in.read(riff, 12) || std::memcmp(riff, "RIFF", 4) != 0 ||
      std::memcmp(riff + 8, "WAVE", 4) != 0)
    return -1;
  uint32_t byteRate = 0;
  for (int guard = 0; guard < 64; ++guard) {
    char head[8];
    if (!in.read(head, 8)) return -1;
    uint32_t size;
    std::memcpy(&size, head + 4, 4);
    if (std::memcmp(head, "fmt ", 4) == 0) {
      char fmt[16];
      if (size < 16 || !in.read(fmt, 16)) return -1;
      std::memcpy(&byteRate, fmt + 8, 4);
      in.seekg(std::streamoff(size - 16 + (size & 1)), std::ios::cur);
    } else if (std::memcmp(head, "data", 4) == 0) {
      return byteRate ? float(size) / float(byteRate) : -1.0f;
    } else {
      in.seekg(std::streamoff(size + (size & 1)), std::ios::cur);
    }
  }
  return -1;
}

// Reads the nine-slice border beside a picture; a malformed file is logged and ignored.
void readSliceBorder(std::string_view path, SpriteAsset& sprite) {
  auto file = resourceFile(path, ".slice.json");
  std::string text;
  if (!file || !readFile(*file, text)) return;
  try {
    nlohmann::json doc = nlohmann::json::parse(text);
    const auto& b = doc.at("border");
    if (!b.is_array() || b.size() != 4) throw std::runtime_error("\"border\" needs 4 numbers");
    for (size_t k = 0; k < 4; ++k) {
      float v = b[k].get<float>();
      sprite.border[k] = std::isfinite(v) && v > 0 ? v : 0;
    }
  } catch (const std::exception& e) {
    log(file->string() + ": ignored: " + e.what());
    for (float& v : sprite.border) v = 0;
  }
}

}  // namespace

void setAssetRoot(std::filesystem::path r) {
  root() = std::move(r);
  clearResourceCache();
}

const std::filesystem::path& assetRoot() { return root(); }

bool isSafeResourcePath(std::string_view path) {
  if (path.empty() || path.size() > 512 || path.front() == '/' || path.back() == '/') return false;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view part = path.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    for (char c : part) {
      bool ok = std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' ||
                c == ' ' || c == '(' || c == ')';
      if (!ok) return false;
    }
    start = end + 1;
  }
  return true;
}

std::optional<std::filesystem::path> resourceFile(std::string_view path,
                                                  std::string_view extension) {
  if (!isSafeResourcePath(path)) {
    log("Refused resource path '" + std::string(path) + "'");
    return std::nullopt;
  }
  std::filesystem::path file =
      root() / std::filesystem::path(std::string(path) + std::string(extension));
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  return file;
}

SpriteRef loadSprite(std::string_view path) {
  auto& cache = caches().sprites;
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  SpriteRef sprite;
  if (auto file = resourceFile(path, ".png")) {
    auto s = std::make_shared<SpriteAsset>(std::string(path), *file);
    if (auto hi = resourceFile(path, "@2x.png")) s->file2x = *hi;
    if (auto hi = resourceFile(path, "@4x.png")) s->file4x = *hi;
    readSliceBorder(path, *s);
    sprite = std::move(s);
  } else {
    log("Missing sprite '" + std::string(path) + "'");
  }
  cache.emplace(std::string(path), sprite);
  return sprite;
}

ClipRef loadClip(std::string_view path) {
  auto& cache = caches().clips;
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  ClipRef clip;
  auto file = resourceFile(path, ".wav");
  if (!file) file = resourceFile(path, ".ogg");
  if (file) {
    float length = wavLength(*file);
    clip = std::make_shared<ClipAsset>(
        ClipAsset{std::string(path), *file, length > 0 ? length : 1.0f});
  } else {
    log("Missing sound '" + std::string(path) + "'");
  }
  cache.emplace(std::string(path), clip);
  return clip;
}

TemplateRef loadTemplate(std::string_view path) {
  auto& cache = caches().templates;
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  std::shared_ptr<TemplateAsset> tmpl;
  std::string text;
  if (auto file = resourceFile(path, ".json"); file && readFile(*file, text)) {
    try {
      tmpl = std::make_shared<TemplateAsset>(
          TemplateAsset{std::string(path), file->string(), nlohmann::json::parse(text)});
    } catch (const nlohmann::json::parse_error& e) {
      log(file->string() + ": bad JSON at byte " + std::to_string(e.byte) + ": " + e.what());
    }
  } else {
    log("Missing template '" + std::string(path) + "'");
  }
  cache.emplace(std::string(path), tmpl);
  return tmpl;
}

void clearResourceCache() { caches() = Caches{}; }

}  // namespace kh
