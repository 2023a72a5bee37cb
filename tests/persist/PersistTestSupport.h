#pragma once
#include <algorithm>
#include "platform/io/BuildPaths.h"
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace gw::persist::test {

inline std::filesystem::path FixturePath(const std::string& name) {
    return std::filesystem::path(GW_FIXTURES_DIR) / "saves" / name;
}

inline std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

/// The bytes of a fixture file. A missing or empty fixture throws, which fails the test that
/// asked for it with the path in the message, instead of handing it bytes it would index into.
inline std::vector<uint8_t> Fixture(const std::string& name) {
    const std::filesystem::path path = FixturePath(name);
    std::vector<uint8_t> bytes = ReadBytes(path);
    if (bytes.empty()) throw std::runtime_error("fixture " + path.string() + " is missing or empty");
    return bytes;
}

/// The text of a fixture file; missing or empty throws, as for Fixture().
inline std::string FixtureText(const std::string& name) {
    std::vector<uint8_t> bytes = Fixture(name);
    return std::string(bytes.begin(), bytes.end());
}

/// The three fixture files, by name without extension.
inline const std::vector<std::string>& FixtureNames() {
    static const std::vector<std::string> names = {"level-n0-m0", "level-n3-m2", "vehicles-l4"};
    return names;
}

/// A fresh folder under the system temp folder, removed with everything in it at the end.
class TempDir {
public:
    TempDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "gw-persist-" + std::string(info ? info->name() : "test") + "-" +
                           std::to_string(std::random_device{}());
        for (char& c : name)
            if (c == '/') c = '_';
        path_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    /// The names of the files in the folder.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path path_;
};

} // namespace gw::persist::test
