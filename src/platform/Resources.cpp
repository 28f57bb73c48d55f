#include "platform/Resources.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <stdexcept>

#include "platform/JsonText.h"
#include "platform/SceneBuilder.h"
#include "platform/Services.h"

namespace kh {

namespace {

std::filesystem::path& root() {
  static std::filesystem::path r = "assets";
  return r;
}

struct Caches {
  // The transparent std::less<> lets find take a string_view without building a string.
  std::map<std::string, SpriteRef, std::less<>> sprites;
  std::map<std::string, ClipRef, std::less<>> clips;
  std::map<std::string, TemplateLookup, std::less<>> templates;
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
  // Walks the chunks, each a 4-byte id and a 4-byte size, until "data" turns up; the bound ends
  // the walk in a file with very many chunks.
  for (int guard = 0; guard < 64; ++guard) {
    char head[8];
    if (!in.read(head, 8)) return -1;
    uint32_t size;
    std::memcpy(&size, head + 4, 4);
    if (std::memcmp(head, "fmt ", 4) == 0) {
      char fmt[16];
      if (size < 16 || !in.read(fmt, 16)) return -1;
      std::memcpy(&byteRate, fmt + 8, 4);
      // Skips the rest of the chunk and the pad byte after an odd size: size 18 skips 2 bytes,
      // size 17 skips 1 + 1.
      in.seekg(std::streamoff(size - 16 + (size & 1)), std::ios::cur);
    } else if (std::memcmp(head, "data", 4) == 0) {
      // With 88200 bytes per second, 44100 bytes of data give 0.5 s. The rate is still 0 if no
      // "fmt " chunk came first, and the length is then unknown.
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
    // A throw can come after some edges are stored: [4, 4, "x", 4] fails at the third. Clearing
    // all four keeps a half-read border from being used.
    for (float& v : sprite.border) v = 0;
  }
}

// Seconds of an Ogg Vorbis file: the last page's sample position over the rate in the first
// page's identification header; negative when it cannot be told.
float oggLength(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string head(64, '\0');
  // The offsets rely on a first page with a 27-byte header and one segment length: the packet
  // starts at 28, "vorbis" at 29 and the rate at 29 + 6 + 4 + 1 = 40.
  if (!in.read(head.data(), 64) || head.compare(0, 4, "OggS") != 0 ||
      head.compare(29, 6, "vorbis") != 0)
    return -1;
  uint32_t rate;
  std::memcpy(&rate, head.data() + 40,
              4);  // after the page header, type byte, "vorbis", version, channels
  in.seekg(0, std::ios::end);
  // An Ogg page is at most 65307 bytes, so the last 64 KiB reach back to the start of a final page
  // that ends the file. A file of 100000 bytes is read from 34464.
  std::streamoff size = in.tellg(), from = std::max<std::streamoff>(0, size - 65536);
  std::string tail(size_t(size - from), '\0');
  in.seekg(from);
  if (!rate || !in.read(tail.data(), std::streamsize(tail.size()))) return -1;
  size_t last = tail.rfind("OggS");
  // The sample position takes bytes 6 to 13 of the page header, so 14 bytes must follow the match.
  if (last == std::string::npos || last + 14 > tail.size()) return -1;
  int64_t granule;
  std::memcpy(&granule, tail.data() + last + 6, 8);
  // A position of 96000 at 48000 Hz gives 2 s; zero or a negative position counts as unknown.
  return granule > 0 ? float(double(granule) / rate) : -1.0f;
}

}  // namespace

void setAssetRoot(std::filesystem::path r) {
  root() = std::move(r);
  // Cache keys are relative to the root, so entries found under the old one would answer for the
  // wrong folder.
  clearResourceCache();
}

const std::filesystem::path& assetRoot() { return root(); }

bool isSafeResourcePath(std::string_view path) {
  if (path.empty() || path.size() > 512 || path.front() == '/' || path.back() == '/') return false;
  size_t start = 0;
  // After the last part, start becomes size + 1 and ends the loop: "a/b" has size 3 and starts at
  // 0, 2, then 4. In "a//b" the second part is empty and the path is refused.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view part = path.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    for (char c : part) {
      // The cast matters because isalnum is undefined for negative char values.
      bool ok = std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' ||
                c == ' ' || c == '(' || c == ')';
      if (!ok) return false;
    }
    start = end + 1;
  }
  return true;
}

namespace {

// Whether a file found under the asset folder really lies inside it, once symbolic links are
// resolved; if not, the place it leads to.
std::optional<std::filesystem::path> leavesAssetFolder(const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::path real = std::filesystem::canonical(file, ec);
  if (ec) return std::nullopt;  // not there at all: the caller reports it as missing
  std::filesystem::path inside = std::filesystem::canonical(root(), ec);
  // If the root itself cannot be resolved, the file is treated as lying outside.
  if (ec) return real;
  // Compares whole path components, so /x/assets2 does not pass as lying inside /x/assets, as it
  // would with a plain string prefix.
  auto [a, b] = std::mismatch(inside.begin(), inside.end(), real.begin(), real.end());
  if (a == inside.end()) return std::nullopt;
  return real;
}

std::string quoted(std::string_view s) { return "'" + std::string(s) + "'"; }

// Why a resource gives none: "refused the path...", or "no sprite 'x' (no file F)".
std::string missing(const char* kind, std::string_view path, const std::string& why) {
  if (why.starts_with("refused")) return why;
  return std::string("no ") + kind + " " + quoted(path) + " (" + why + ")";
}

// "askedBy: reason", or the reason alone.
void logFailure(std::string_view askedBy, const std::string& why) {
  log(askedBy.empty() ? why : std::string(askedBy) + ": " + why);
}

}  // namespace

std::optional<std::filesystem::path> findResource(std::string_view path, std::string_view extension,
                                                  std::string& why) {
  why.clear();
  if (!isSafeResourcePath(path)) {
    // The leading word "refused" is a signal as well as text: missing, resourceFile and loadClip
    // test for it, so it must change in all of them together.
    why = "refused the path " + quoted(path) +
          ": only relative paths inside the asset folder (no '..', no '\\')";
    return std::nullopt;
  }
  // The extension is appended, never substituted, so a dot in the name survives: "a.b" with ".png"
  // becomes "a.b.png".
  std::filesystem::path file =
      root() / std::filesystem::path(std::string(path) + std::string(extension));
  if (auto outside = leavesAssetFolder(file)) {
    why = "refused the path " + quoted(path) + ": a symbolic link leads outside the asset folder" +
          " (to " + outside->string() + ")";
    return std::nullopt;
  }
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    why = "no file " + file.string();
    return std::nullopt;
  }
  return file;
}

std::optional<std::filesystem::path> resourceFile(std::string_view path,
                                                  std::string_view extension) {
  std::string why;
  auto file = findResource(path, extension, why);
  // A file that is simply absent stays silent, since optional ones such as slice borders are
  // looked up this way.
  if (!file && why.starts_with("refused")) log(why);
  return file;
}

namespace {

// A resource from its cache, or made and cached (also when it cannot be: none then, and the
// first failure logged). make returns none and says why when there is no such resource.
template <class Cache, class Make>
auto cached(Cache& cache, std::string_view path, std::string_view askedBy, const char* kind,
            Make make) {
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  std::string why;
  auto made = make(why);
  if (!made) logFailure(askedBy, missing(kind, path, why));
  cache.emplace(std::string(path), made);
  return made;
}

}  // namespace

SpriteRef loadSprite(std::string_view path, std::string_view askedBy) {
  return cached(caches().sprites, path, askedBy, "sprite", [&](std::string& why) -> SpriteRef {
    auto file = findResource(path, ".png", why);
    if (!file) return nullptr;
    auto s = std::make_shared<SpriteAsset>(std::string(path), *file);
    std::string denser;  // a missing denser picture is no fault: the 1x one is drawn larger
    if (auto hi = findResource(path, "@2x.png", denser)) s->file2x = *hi;
    if (auto hi = findResource(path, "@4x.png", denser)) s->file4x = *hi;
    readSliceBorder(path, *s);
    return s;
  });
}

ClipRef loadClip(std::string_view path, std::string_view askedBy) {
  return cached(caches().clips, path, askedBy, "sound", [&](std::string& why) -> ClipRef {
    auto file = findResource(path, ".wav", why);
    if (!file && !why.starts_with("refused")) file = findResource(path, ".ogg", why);
    if (!file) return nullptr;
    float length = file->extension() == ".ogg" ? oggLength(*file) : wavLength(*file);
    return std::make_shared<ClipAsset>(
        ClipAsset{std::string(path), *file, length > 0 ? length : 1.0f});
  });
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
    // Text without a slash is taken as an ordinary value, not a path, and costs no file lookup.
    if (s.find('/') == std::string::npos || !isSafeResourcePath(s)) return;
    // The first match wins: a name with both a picture and a sound loads only the picture. A .json
    // file counts only under Templates/.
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
  // Failed loads sit in the cache as null and are left out.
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

const TemplateLookup& findTemplate(std::string_view path) {
  auto& cache = caches().templates;
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  TemplateLookup load;
  std::string text;
  if (auto file = findResource(path, ".json", load.why)) {
    nlohmann::json doc;
    if (!readFile(*file, text))
      load.why = file->string() + ": cannot be read";
    else if (std::string error = parseJsonText(text, file->string(), JsonShape::Template, doc);
             !error.empty())
      load.why = error;
    else
      load.asset = std::make_shared<TemplateAsset>(
          TemplateAsset{std::string(path), file->string(), std::move(doc)});
    // Set only where the file was found, which tells an unreadable or malformed template from a
    // missing or refused one.
    load.fileFault = !load.asset;
  } else {
    load.why = missing("template", path, load.why);
  }
  // Stored before its contents are followed, so templates that name each other end at the cached
  // entry instead of recursing forever. Map nodes do not move, so the reference survives the
  // nested inserts.
  const TemplateLookup& stored = cache.emplace(std::string(path), std::move(load)).first->second;
  if (stored.asset) loadNamedResources(stored.asset->root);
  return stored;
}

TemplateRef loadTemplate(std::string_view path, std::string_view askedBy) {
  // Must be asked before findTemplate, which adds the entry even on failure; asked afterwards, it
  // would always be true and nothing would be logged.
  bool known = caches().templates.contains(path);
  const TemplateLookup& load = findTemplate(path);
  if (!load.asset && !known) logFailure(askedBy, load.why);
  return load.asset;
}

// Assets held elsewhere live on through their shared pointers, but references returned by
// findTemplate become invalid.
void clearResourceCache() { caches() = Caches{}; }

}  // namespace kh
