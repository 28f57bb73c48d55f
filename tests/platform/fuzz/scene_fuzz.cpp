// Feeds arbitrary bytes to the scene loader, as a scene file and as a template file, with the
// game's behaviours registered and its assets in place. Each must load and run a few frames, or
// fail with a message naming the file; nothing may crash.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "platform/Engine.h"
#include "platform/JsonText.h"
#include "platform/SceneBuilder.h"
#include "platform/Services.h"
#include "platform/headless/Headless.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static kh::Engine* engine = [] {
    kh::setLogSink([](std::string_view) {});
    kh::setAssetRoot(KAGEHOP_SOURCE_ASSETS);
    kh::setPersistentDataPath(KAGEHOP_FUZZ_DATA);
    return new kh::Engine();
  }();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  kh::HeadlessRunner run(*engine, 1.0 / 60.0);

  std::string error = engine->loadSceneFromText(text, "fuzz.json");
  if (error.empty())
    run.frames(3);
  else if (error.find("fuzz.json") == std::string::npos && error.find(".json") == std::string::npos)
    std::abort();  // a refusal names the file

  nlohmann::json doc;
  if (kh::parseJsonText(text, "fuzz-template.json", kh::JsonShape::Template, doc).empty()) {
    auto tmpl = std::make_shared<kh::TemplateAsset>(
        kh::TemplateAsset{"Fuzz", "fuzz-template.json", std::move(doc)});
    for (int i = 0; i < 2; ++i) engine->instantiate(tmpl, {0, 0, 0});
    run.frames(2);
  }
  return 0;
}
