#include "platform/Resources.h"

#include <cctype>
#include <cstring>
#include <fstream>
#include <map>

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
  if (auto file = resourceFile(path, ".png"))
    sprite = std::make_shared<SpriteAsset>(SpriteAsset{std::string(path), *file});
  else
    log("Missing sprite '" + std::string(path) + "'");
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

namespace {
bool exists(std::string_view path, const char* extension) {
  std::error_code ec;
  return std::filesystem::is_regular_file(
      root() / std::filesystem::path(std::string(path) + extension), ec);
}

// Every picture, sound and nested template a template's values name is loaded with it, so a
// scene load brings in all that its templates will show or play.
void loadNamedResources(const nlohmann::json& j) {
  if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    if (s.find('/') == std::string::npos || !isSafeResourcePath(s)) return;
    if (exists(s, ".png"))
      loadSprite(s);
    else if (exists(s, ".wav") || exists(s, ".ogg"))
      loadClip(s);
    else if (exists(s, ".json") && s.starts_with("Templates/"))
      loadTemplate(s);
    return;
  }
  if (j.is_object() || j.is_array())
    for (const auto& v : j) loadNamedResources(v);
}
}  // namespace

std::vector<SpriteRef> loadedSprites() {
  std::vector<SpriteRef> out;
  for (const auto& [path, s] : caches().sprites)
    if (s) out.push_back(s);
  return out;
}

std::vector<ClipRef> loadedClips() {
  std::vector<ClipRef> out;
  for (const auto& [path, c] : caches().clips)
    if (c) out.push_back(c);
  return out;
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
  if (tmpl) loadNamedResources(tmpl->root);
  return tmpl;
}

void clearResourceCache() { caches() = Caches{}; }

}  // namespace kh
