# The code libraries are OBJECT libraries: component types register themselves by static
# initialisers, which a static archive would drop when nothing names them. An executable
# therefore links every object library it uses directly (object files do not pass on
# through another library), which gw_link_layers() does for one layer and those below it.
function(gw_module name dir)
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  add_library(${name} OBJECT ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARGN})
  gw_precompile(${name})
endfunction()

# Headers that nearly every translation unit includes (the type tables pull in the JSON
# library); precompiling them once per target cuts the build time roughly in half.
set(GW_PCH_HEADERS <nlohmann/json.hpp> <string> <vector> <memory> <functional> <map>
    <algorithm> <optional> <any> <filesystem>)

function(gw_precompile target)
  target_precompile_headers(${target} PRIVATE ${GW_PCH_HEADERS} ${ARGN})
endfunction()

# Layers from the top; a layer needs every layer after it in this list. gw_game stands for
# every game folder's library (GW_GAME_LIBS, cmake/Layers.cmake).
set(GW_LAYERS gw_app gw_game gw_persist gw_platform)

function(gw_link_layers target top)
  list(FIND GW_LAYERS ${top} first)
  list(SUBLIST GW_LAYERS ${first} -1 layers)
  list(FIND layers gw_game game)
  if(game GREATER -1)
    list(REMOVE_AT layers ${game})
    list(INSERT layers ${game} ${GW_GAME_LIBS})
  endif()
  foreach(layer ${layers})
    if(TARGET ${layer})
      target_link_libraries(${target} PRIVATE ${layer})
    endif()
  endforeach()
  if(TARGET gw_desktop AND first EQUAL 0)
    target_link_libraries(${target} PRIVATE gw_desktop)
  endif()
endfunction()

# gw_test_suite(NAME DIR TOP_LAYER): one GoogleTest binary of every .cpp in DIR.
function(gw_test_suite name dir top)
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT TARGET gw_desktop)
    # Tests of the desktop front end exist only where it is built.
    list(FILTER srcs EXCLUDE REGEX "/Desktop[^/]*\\.cpp$")
  endif()
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  gw_link_layers(${name} ${top})
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock GTest::gtest_main)
  gw_precompile(${name} <gtest/gtest.h>)
  target_compile_definitions(${name} PRIVATE GW_FIXTURES_DIR="${GW_FIXTURES_DIR}"
    GW_BIN_DIR="${CMAKE_BINARY_DIR}/bin" GW_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
