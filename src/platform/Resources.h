#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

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
// The file for a resource path with this extension, or none (refused paths are logged).
std::optional<std::filesystem::path> resourceFile(std::string_view path,
                                                  std::string_view extension);

// Loads by resource path; null for a missing or refused path. Each is loaded once and cached.
SpriteRef loadSprite(std::string_view path);
ClipRef loadClip(std::string_view path);
TemplateRef loadTemplate(std::string_view path);
// Empties the caches (tests that write assets on the fly).
void clearResourceCache();

}  // namespace kh
