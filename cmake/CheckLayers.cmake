# cmake -DGW_ROOT=<tree> -DGW_RULES=<rules file> -P CheckLayers.cmake
#
# Fails, naming each file, line and include, when code in a folder of the rules file
# includes a folder of the tree that its row does not allow. A rules line is
# "folder: dep dep ..."; a folder may include itself, the folders named and, through them,
# every folder those may include. Files of folders without a row are not checked.

cmake_minimum_required(VERSION 3.25)
get_filename_component(GW_ROOT "${GW_ROOT}" ABSOLUTE)

file(STRINGS ${GW_RULES} rule_lines)
set(folders)
foreach(line ${rule_lines})
  if(NOT line MATCHES "^([A-Za-z0-9_]+):(.*)$")
    message(FATAL_ERROR "${GW_RULES}: not a rule: \"${line}\"")
  endif()
  list(APPEND folders ${CMAKE_MATCH_1})
  string(REGEX MATCHALL "[A-Za-z0-9_]+" "deps_${CMAKE_MATCH_1}" "${CMAKE_MATCH_2}")
endforeach()

# allowed_<folder>: the folder itself and every folder reachable through its row.
foreach(folder ${folders})
  set(reached ${folder})
  set(pending ${deps_${folder}})
  while(pending)
    list(POP_FRONT pending next)
    if(NOT next IN_LIST reached)
      list(APPEND reached ${next})
      list(APPEND pending ${deps_${next}})
    endif()
  endwhile()
  set(allowed_${folder} ${reached})
endforeach()

# The line number of the first line of `file` that is `text`, for the message.
function(line_of file text out)
  file(STRINGS ${file} lines)
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(line STREQUAL text)
      break()
    endif()
  endforeach()
  set(${out} ${number} PARENT_SCOPE)
endfunction()

set(faults 0)
foreach(folder ${folders})
  file(GLOB_RECURSE sources RELATIVE ${GW_ROOT} ${GW_ROOT}/${folder}/*.h ${GW_ROOT}/${folder}/*.cpp)
  foreach(source ${sources})
    file(STRINGS ${GW_ROOT}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"/]+/")
    foreach(include IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"/]+)/.*$" "\\1" target "${include}")
      if(target IN_LIST allowed_${folder} OR NOT IS_DIRECTORY ${GW_ROOT}/${target})
        continue()
      endif()
      line_of(${GW_ROOT}/${source} "${include}" number)
      list(JOIN allowed_${folder} " " allowed)
      message("${source}:${number}: ${folder}/ includes ${target}/, but it may include only: ${allowed}")
      math(EXPR faults "${faults} + 1")
    endforeach()
  endforeach()
endforeach()
if(faults GREATER 0)
  message(FATAL_ERROR "${faults} include(s) go against the layer table (${GW_RULES})")
endif()
