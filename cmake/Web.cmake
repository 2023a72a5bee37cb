# The web build (cmake --preset web): the game compiled to WebAssembly by Debian's
# emscripten, drawn with WebGL 2 (platform/web, docs/web.md). The libraries the desktop finds
# through CMake and pkg-config are given here under the same target names: the header-only
# ones from the host's include folder (each folder alone, never /usr/include whole, whose C
# library headers are not emscripten's), Bullet from the WebAssembly build that
# scripts/setup-web.sh makes.
set(GW_WEB_BULLET_DIR ${CMAKE_SOURCE_DIR}/build-web-deps/bullet CACHE PATH
    "Bullet compiled to WebAssembly (scripts/setup-web.sh)")
if(NOT EXISTS ${GW_WEB_BULLET_DIR}/lib/libBulletDynamics.a)
  message(FATAL_ERROR "No WebAssembly Bullet in ${GW_WEB_BULLET_DIR}: run scripts/setup-web.sh first")
endif()

# The host's header-only libraries, each through a folder of its own links.
set(gw_host_headers ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${gw_host_headers})
foreach(entry nlohmann stb tiny_gltf.h)
  if(NOT EXISTS /usr/include/${entry})
    message(FATAL_ERROR "/usr/include/${entry} is missing: run scripts/setup.sh")
  endif()
  file(CREATE_LINK /usr/include/${entry} ${gw_host_headers}/${entry} SYMBOLIC)
endforeach()

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${gw_host_headers})
add_library(PkgConfig::STB INTERFACE IMPORTED)
target_include_directories(PkgConfig::STB SYSTEM INTERFACE ${gw_host_headers}/stb)
add_library(TinyGLTF::TinyGLTF INTERFACE IMPORTED)
target_include_directories(TinyGLTF::TinyGLTF SYSTEM INTERFACE ${gw_host_headers})
add_library(PkgConfig::BULLET INTERFACE IMPORTED)
target_include_directories(PkgConfig::BULLET SYSTEM INTERFACE ${GW_WEB_BULLET_DIR}/include)
target_link_libraries(PkgConfig::BULLET INTERFACE ${GW_WEB_BULLET_DIR}/lib/libBulletDynamics.a
  ${GW_WEB_BULLET_DIR}/lib/libBulletCollision.a ${GW_WEB_BULLET_DIR}/lib/libLinearMath.a)
# One thread: the browser's main loop runs the game; nothing of it starts a thread.
add_library(Threads::Threads INTERFACE IMPORTED)

# The scene loader reports bad level data by exceptions, so they stay on (JavaScript-based,
# the kind this emscripten's prebuilt libraries carry).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# What this emscripten's C++ library lacks of C++20, from platform/web/compat. Its clang
# names the experimental coroutine library it then finds deprecated (for a later LLVM).
include_directories(SYSTEM ${CMAKE_SOURCE_DIR}/platform/web/compat)
add_compile_options(-Wno-deprecated-experimental-coroutine)

# ccache reuses a compile only when the precompiled header it names is the same file: clang
# writes its build time into the header unless told not to.
if(CCACHE_PROGRAM)
  add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
endif()
