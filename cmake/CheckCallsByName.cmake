# cmake -DGW_ROOT=<tree> -DGW_FOLDERS=<folder,folder...> -P CheckCallsByName.cmake
#
# Fails, naming each file and line, when code in the folders calls a method by a name
# written as a bare string: a delayed call, a message or a call by name takes the name from
# GW_METHOD(Type, Method) or GW_MESSAGE(Method) (platform/scene/CalledByName.h), which the
# compiler and --check-content resolve. Names held in level data are checked there as well.

cmake_minimum_required(VERSION 3.25)
get_filename_component(GW_ROOT "${GW_ROOT}" ABSOLUTE)

set(call_pattern "(CallLater|CallRepeating|IsCallPending|CancelCalls|SendByName|CallMethod)[ \t]*\\([ \t]*\"")
string(REPLACE "," ";" folders "${GW_FOLDERS}")
set(faults 0)
foreach(folder ${folders})
  file(GLOB_RECURSE sources RELATIVE ${GW_ROOT} ${GW_ROOT}/${folder}/*.h ${GW_ROOT}/${folder}/*.cpp)
  foreach(source ${sources})
    file(STRINGS ${GW_ROOT}/${source} lines)
    set(number 0)
    foreach(line IN LISTS lines)
      math(EXPR number "${number} + 1")
      if(line MATCHES "${call_pattern}")
        message("${source}:${number}: calls ${CMAKE_MATCH_1} with a bare name; write it GW_METHOD(Type, Method) or GW_MESSAGE(Method)")
        math(EXPR faults "${faults} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()
if(faults GREATER 0)
  message(FATAL_ERROR "${faults} call(s) by a bare name")
endif()
