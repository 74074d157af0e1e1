#pragma once
// Small helpers shared by the world tests.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "world/DNDWorld.h"
#include "world/WorldJson.h"

// A fresh folder under the system's temporary folder, removed afterwards.
class TempDir {
public:
  TempDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps test runs of several checkouts at once apart.
    std::string name = std::string("tamsholt-world-") + std::to_string(::getpid()) + "-" +
                       info->test_suite_name() + "-" + info->name();
    for (char& c : name)
      if (c == '/') c = '_';
    Path = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(Path);
    std::filesystem::create_directories(Path);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::permissions(Path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(Path, ec);
  }
  std::string File(const std::string& name) const { return (Path / name).string(); }
  std::filesystem::path Path;
};

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Builds `world` from one JSON text.
inline void BuildWorld(const std::string& json, TWorld& world) {
  JsonToWorld({ParseWorldJson(json, "test.json")}, world);
}

// The bytes the world file of `world` holds.
inline std::string WorldBytes(TWorld& world) {
  TDNDStream s;
  s.SetLookup(world);
  s.WriteString(TWorld::Magic);
  s.WriteVersion(1);
  world.SaveToStream(s);
  return s.Data();
}

inline std::string FixturePath(const std::string& name) {
  return std::string(TEST_DATA_DIR) + "/" + name;
}
