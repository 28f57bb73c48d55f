#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "platform/Components.h"

// The settings panel's Progress page: the ghost's switch, and "Export progress" and "Import
// progress", which move the whole progress between a browser and a desktop in one file. It
// covers the settings page while open; Back returns to it.
class ProgressPage : public kh::Behaviour {
 public:
  // Where an import comes from: the browser build sets a file chooser (it calls importFrom
  // later); on the desktop the newest archive in the exports folder is imported.
  static inline std::function<void()> chooser;

  kh::Ref<kh::Object> page;
  kh::Ref<kh::Object> settingsPage;
  kh::Ref<kh::Text> where;  // where exports go and imports come from

  void start() override;

  void Open();
  void Close();
  void ExportProgress();
  void ImportProgress();
  void GhostButton();

  // Imports the archive and, once it is in, reloads the profile, the progress, the settings,
  // the statistics and the daily results and opens the menu afresh; says how it went.
  static bool importFrom(const std::filesystem::path& archive);
};
