#pragma once

// Where this checkout and its build are: the default content folder of the game, and the
// source tree, test fixtures and executables for tests and benchmarks. The values are
// written into a source file that CMake generates (cmake/BuildPaths.cpp.in) rather than
// passed as compile definitions, so that no compile command holds an absolute path and the
// compiler cache serves a clone of the repository in another folder.
namespace gw::build_paths {
extern const char kSourceDir[];
extern const char kContentDir[];
extern const char kFixturesDir[];
extern const char kBinDir[];
} // namespace gw::build_paths

#define GW_SOURCE_DIR (::gw::build_paths::kSourceDir)
#define GW_CONTENT_DIR (::gw::build_paths::kContentDir)
#define GW_FIXTURES_DIR (::gw::build_paths::kFixturesDir)
#define GW_BIN_DIR (::gw::build_paths::kBinDir)
