// kagehop-save: prints a save file as JSON, writes one from JSON, or checks one.

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "AtomicFile.h"
#include "SaveJson.h"
#include "profile/Nrbf.h"

namespace {

constexpr int kOk = 0;
constexpr int kFailed = 1;
// Kept apart from kFailed so that scripts can tell a wrong command line from a bad file.
constexpr int kUsage = 2;

constexpr const char* kUsageText =
    "usage: kagehop-save dump FILE    print the save file as JSON\n"
    "       kagehop-save write FILE   write the save file from JSON read on stdin\n"
    "       kagehop-save check FILE   exit 0 if the save file is valid, else 1\n";

bool readFile(const std::string& path, std::vector<uint8_t>& bytes) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    // errno is read straight after the failed open, before other calls can change it.
    std::cerr << "kagehop-save: cannot open " << path << ": " << std::strerror(errno) << "\n";
    return false;
  }
  bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  if (file.bad()) {
    std::cerr << "kagehop-save: cannot read " << path << "\n";
    return false;
  }
  return true;
}

// Expects a result that passed ok(). On a failed decode it would also answer "null", as neither
// root is set.
const char* rootName(const nrbf::DecodeResult& result) {
  if (result.gameData()) return "GameData";
  if (result.saveData()) return "SaveData";
  return "null";
}

// Serves both dump and check, so the two accept exactly the same files. Errors go to stderr, which
// leaves stdout holding nothing but the JSON when a dump is redirected.
int decodeFile(const std::string& path, bool dump) {
  std::vector<uint8_t> bytes;
  if (!readFile(path, bytes)) return kFailed;
  const auto result = nrbf::decode(bytes);
  if (!result.ok()) {
    std::cerr << path << ": " << result.error << "\n";
    return kFailed;
  }
  if (dump) {
    std::cout << savejson::toJson(result);
  } else {
    std::cout << path << ": valid, root " << rootName(result) << "\n";
  }
  // Output may sit in a buffer until now, so a full disk can first show up in this flush. Its
  // result decides the exit code, and a truncated dump is not reported as success.
  return std::cout.flush() ? kOk : kFailed;
}

int writeFile(const std::string& path) {
  const std::string text(std::istreambuf_iterator<char>(std::cin), {});
  if (std::cin.bad()) {
    std::cerr << "kagehop-save: cannot read standard input\n";
    return kFailed;
  }
  // The whole input is converted and test-decoded before the target path is touched, so bad JSON
  // leaves an existing file as it was.
  const auto encoded = savejson::fromJson(text);
  if (!encoded.error.empty()) {
    std::cerr << "kagehop-save: invalid save JSON, nothing written: " << encoded.error << "\n";
    return kFailed;
  }
  const std::string error = writeFileAtomically(path, encoded.bytes);
  if (!error.empty()) {
    std::cerr << "kagehop-save: " << error << "\n";
    return kFailed;
  }
  return kOk;
}

}  // namespace

int main(int argc, char** argv) {
  // Three counts the program name, the command and the path. Extra arguments are refused rather
  // than ignored.
  if (argc != 3) {
    std::cerr << kUsageText;
    return kUsage;
  }
  const std::string_view command = argv[1];
  const std::string path = argv[2];
  if (command == "dump") return decodeFile(path, true);
  if (command == "check") return decodeFile(path, false);
  if (command == "write") return writeFile(path);
  std::cerr << "kagehop-save: unknown command " << command << "\n" << kUsageText;
  return kUsage;
}
