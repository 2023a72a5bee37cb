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
# library); precompiling them cuts the build time roughly in half. A precompiled header is
# over 100 MB, so one serves every code library and one (with GoogleTest) every test suite:
# the first target of each kind makes it, the others reuse it. -Winvalid-pch (an error under
# GW_WERROR) stops the build should a reusing target's flags ever make the header unusable.
set(GW_PCH_HEADERS <nlohmann/json.hpp> <string> <vector> <memory> <functional> <map>
    <algorithm> <optional> <any> <filesystem>)
add_compile_options(-Winvalid-pch)

# gw_precompile(TARGET [KIND]): KIND is "library" (the default) or "tests".
function(gw_precompile target)
  set(kind library)
  if(ARGC GREATER 1)
    set(kind ${ARGV1})
  endif()
  get_property(owner GLOBAL PROPERTY GW_PCH_OWNER_${kind})
  if(owner)
    target_precompile_headers(${target} REUSE_FROM ${owner})
    return()
  endif()
  set(headers ${GW_PCH_HEADERS})
  if(kind STREQUAL "tests")
    list(APPEND headers <gtest/gtest.h>)
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
  set_property(GLOBAL PROPERTY GW_PCH_OWNER_${kind} ${target})
endfunction()

# Layers from the top; a layer needs every layer after it in this list. gw_game stands for
# every game folder's library (GW_GAME_LIBS, cmake/Layers.cmake).
set(GW_LAYERS gw_app gw_game gw_persist gw_platform)

function(gw_link_layers target top)
  if(GW_SHARED_ENGINE)
    # Every layer is in the one shared library (gw_add_engine below).
    target_link_libraries(${target} PRIVATE gw_engine)
    return()
  endif()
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

# gw_add_engine(): under GW_SHARED_ENGINE, every code library's objects in one shared
# library, gw_engine, which each executable links instead of the objects themselves. A shared
# library keeps every object, so the static registrations survive as they do when objects are
# linked directly. It saves the sanitizer build a full copy of the game in each of its twenty
# executables (about 230 MB each) and most of its link time. Release builds keep the direct
# links, so that nothing of the game is interposable and the optimiser sees it whole.
function(gw_add_engine)
  if(NOT GW_SHARED_ENGINE)
    return()
  endif()
  add_library(gw_engine SHARED)
  foreach(lib gw_platform gw_persist ${GW_GAME_LIBS} gw_app gw_desktop)
    if(TARGET ${lib})
      target_link_libraries(gw_engine PUBLIC ${lib})
    endif()
  endforeach()
  set_target_properties(gw_engine PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
endfunction()

# gw_test_suite(NAME DIR TOP_LAYER): one GoogleTest binary of every .cpp in DIR.
function(gw_test_suite name dir top)
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT TARGET gw_desktop)
    # Tests of the desktop front end exist only where it is built (the texture generator's
    # test decodes through the desktop's texture loader).
    list(FILTER srcs EXCLUDE REGEX "/(Desktop[^/]*|TexgenTest)\\.cpp$")
  endif()
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  gw_link_layers(${name} ${top})
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock GTest::gtest_main)
  gw_precompile(${name} tests)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
