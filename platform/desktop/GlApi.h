#pragma once
// The one place where the renderer meets its OpenGL flavour. The desktop draws with OpenGL
// 3.3 core through libepoxy; the web build (platform/web) draws with the same code on WebGL 2,
// which is OpenGL ES 3.0. The renderer keeps to what both have; the few differences are
// bridged here.
#include <string>
#include <string_view>

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>

/// ES 3 has no single-buffer call: one draw buffer named in a list of one.
inline void glDrawBuffer(GLenum buffer) { glDrawBuffers(1, &buffer); }
/// ES 3 takes the depth range in floats only.
inline void glDepthRange(double nearValue, double farValue) { glDepthRangef(float(nearValue), float(farValue)); }
/// The browser's name of the GPU behind WebGL (platform/web/WebCanvas.cpp); the context's own
/// GL_RENDERER only says "WebKit WebGL".
extern "C" const char* gw_web_renderer_name();
#else
#include <epoxy/gl.h>
#endif

namespace gw {

/// The name of the implementation that draws, to tell a software renderer by.
inline const char* GlRendererName() {
#ifdef __EMSCRIPTEN__
    return gw_web_renderer_name();
#else
    return reinterpret_cast<const char*>(glGetString(GL_RENDERER));
#endif
}

/// The shaders are written in GLSL 3.30 core and start with its version line; for ES 3 the
/// line becomes "#version 300 es" with the default precisions that ES fragment shaders
/// need (high, as the desktop computes). A source without the line is returned unchanged.
inline std::string PortableShaderSource(std::string_view source) {
#ifdef __EMSCRIPTEN__
    constexpr std::string_view kDesktop = "#version 330 core\n";
    if (source.substr(0, kDesktop.size()) == kDesktop)
        return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n"
               "precision highp sampler2DShadow;\nprecision highp sampler2DArray;\n" +
               std::string(source.substr(kDesktop.size()));
#endif
    return std::string(source);
}

} // namespace gw
