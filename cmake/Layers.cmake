# The layer table (CMakeLists.txt): which folders each folder's code may include. Each row
# names the folders its code includes directly; the folders those may include come with
# them. cmake/CheckLayers.cmake holds every folder's includes to its row at each build.

function(gw_layer name)
  list(JOIN ARGN " " deps)
  set_property(GLOBAL APPEND PROPERTY GW_LAYER_RULES "${name}: ${deps}")
endfunction()

# A row for a game folder, which becomes its own library when the folder has sources; a
# row may name a folder that does not exist yet.
macro(gw_game_folder name)
  gw_layer(${name} ${ARGN})
  list(APPEND GW_GAME_DIRS ${name})
  set(GW_DEPS_${name} ${ARGN})
endmacro()

# One OBJECT library per game folder, gw_<folder>, in table order (from the bottom up), linked
# to the libraries of the folders its row names. GW_GAME_LIBS lists them.
macro(gw_add_game_folders)
  set(GW_GAME_LIBS)
  foreach(dir ${GW_GAME_DIRS})
    file(GLOB dir_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    if(NOT dir_srcs)
      continue()
    endif()
    add_library(gw_${dir} OBJECT ${dir_srcs})
    target_include_directories(gw_${dir} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(gw_${dir} PUBLIC gw_persist gw_platform)
    foreach(dep ${GW_DEPS_${dir}})
      if(TARGET gw_${dep})
        target_link_libraries(gw_${dir} PUBLIC gw_${dep})
      endif()
    endforeach()
    gw_precompile(gw_${dir})
    list(APPEND GW_GAME_LIBS gw_${dir})
  endforeach()
endmacro()

# The include check as a build step that every code library waits for, so an include that
# goes the wrong way stops the build before anything compiles; with it, the check that no
# code calls a method by a bare string (cmake/CheckCallsByName.cmake).
function(gw_add_layer_check)
  get_property(rules GLOBAL PROPERTY GW_LAYER_RULES)
  list(JOIN rules "\n" text)
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/layers.txt CONTENT "${text}\n")
  set(code_folders platform persist ${GW_GAME_DIRS} app)
  list(JOIN code_folders "," code_folders)
  add_custom_target(gw_layer_check ALL
    COMMAND ${CMAKE_COMMAND} -DGW_ROOT=${CMAKE_SOURCE_DIR} -DGW_RULES=${CMAKE_BINARY_DIR}/layers.txt
            -P ${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake
    COMMAND ${CMAKE_COMMAND} -DGW_ROOT=${CMAKE_SOURCE_DIR} "-DGW_FOLDERS=${code_folders}"
            -P ${CMAKE_SOURCE_DIR}/cmake/CheckCallsByName.cmake
    COMMENT "Checking that every folder includes only the folders its layer row allows, and calls by name"
    VERBATIM)
  foreach(lib gw_platform gw_persist ${GW_GAME_LIBS} gw_app gw_desktop)
    if(TARGET ${lib})
      add_dependencies(${lib} gw_layer_check)
    endif()
  endforeach()
endfunction()
