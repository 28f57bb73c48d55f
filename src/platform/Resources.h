#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kh {

// A picture loaded by resource path ("Sprites/Player/ninja7_lg" is
// assets/Sprites/Player/ninja7_lg.png). Beside it may lie the same picture at twice and four
// times the density (ninja7_lg@2x.png, ninja7_lg@4x.png), drawn where the picture is shown
// larger than its own size (high-density screens, large previews), and a
// nine-slice border (ninja7_lg.slice.json: {"border": [left, top, right, bottom]} in pixels of
// the 1x picture): an image stretched over a widget keeps those edges at their size and
// stretches only the middle.
struct SpriteAsset {
  SpriteAsset(std::string p, std::filesystem::path f) : path(std::move(p)), file(std::move(f)) {}
  std::string path;
  std::filesystem::path file;
  std::filesystem::path file2x, file4x;  // empty when there is none
  float border[4] = {0, 0, 0, 0};
  bool sliced() const { return border[0] > 0 || border[1] > 0 || border[2] > 0 || border[3] > 0; }
};
using SpriteRef = std::shared_ptr<const SpriteAsset>;

// A sound clip loaded by resource path (a .wav or .ogg file under the asset folder).
struct ClipAsset {
  std::string path;
  std::filesystem::path file;
  float length = 1.0f;  // seconds; read from WAV headers, 1 s when unknown
};
using ClipRef = std::shared_ptr<const ClipAsset>;

// A template (an object tree in a file) loaded by resource path; instantiated by the engine.
struct TemplateAsset;
using TemplateRef = std::shared_ptr<const TemplateAsset>;

// The game's asset folder; every resource and scene resolves inside it.
void setAssetRoot(std::filesystem::path root);
const std::filesystem::path& assetRoot();

// True for a resource path that stays inside the asset folder: relative, no "..", no "\",
// no empty parts, only letters, digits, space, '_', '-', '.', '(', ')' and '/'.
bool isSafeResourcePath(std::string_view path);
// The file for a resource path with this extension, or none; then why says in a few words
// why: the path was refused (unsafe, or a symbolic link leads outside the asset folder) or
// there is no such file.
std::optional<std::filesystem::path> findResource(std::string_view path, std::string_view extension,
                                                  std::string& why);
// As findResource; a refused path is logged (one line).
std::optional<std::filesystem::path> resourceFile(std::string_view path,
                                                  std::string_view extension);

// Loads by resource path; null for a missing or refused path. Each is loaded once and cached;
// the first failure is logged in one line that starts with askedBy (who wanted it: "file:
// object 'A': field 'sprite'", or a behaviour's name), if given.
SpriteRef loadSprite(std::string_view path, std::string_view askedBy = {});
ClipRef loadClip(std::string_view path, std::string_view askedBy = {});
TemplateRef loadTemplate(std::string_view path, std::string_view askedBy = {});
// A template looked up by path: the asset, or why there is none. fileFault: the file is there
// but malformed (why then starts with the file's name).
struct TemplateLookup {
  TemplateRef asset;
  std::string why;
  bool fileFault = false;
};
// As loadTemplate, without logging (for callers that report the reason themselves).
const TemplateLookup& findTemplate(std::string_view path);
// The picture a template draws itself with: the sprite of its first sprite renderer (or
// image), searching the root before its children; null when it has none. A missing sprite
// is logged once, naming the template and askedBy.
SpriteRef templateSprite(const TemplateRef& tmpl, std::string_view askedBy = {});
// Everything loaded so far (what a backend decodes ahead of its first use). A template's
// pictures, sounds and nested templates are loaded with it.
std::vector<SpriteRef> loadedSprites();
std::vector<ClipRef> loadedClips();
// Empties the caches (tests that write assets on the fly).
void clearResourceCache();

}  // namespace kh
