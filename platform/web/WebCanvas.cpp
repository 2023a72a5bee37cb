/*
 * Creates the WebGL 2 context and keeps the canvas's drawing buffer in step with its size on the
 * page. Open makes the context current before it sets the first size and asks for the renderer's
 * name. Later calls of RefreshSize compare the page with mapping_, which remembers the sizes last
 * applied.
 */
#include "platform/web/WebCanvas.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/desktop/GlApi.h"
#include "platform/io/Log.h"

// clang-format off
EM_JS(const char*, gw_web_renderer_name_js, (), {
    const gl = GL.currentContext && GL.currentContext.GLctx;
    const info = gl && gl.getExtension("WEBGL_debug_renderer_info");
    const name = gl ? String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER)) : "unknown";
    const bytes = lengthBytesUTF8(name) + 1;
    const text = _malloc(bytes);
    stringToUTF8(name, text, bytes);
    return text;
});
// clang-format on

extern "C" const char* gw_web_renderer_name() {
    // The script allocates the string with malloc, and the static makes that happen once. The
    // first call needs a current context, or "unknown" would be kept.
    static const char* name = gw_web_renderer_name_js();  // kept for the page's life
    return name;
}

namespace gw {

std::unique_ptr<WebCanvas> WebCanvas::Open(std::string* error) {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_TRUE;
    attrs.stencil = EM_FALSE;
    attrs.antialias = EM_TRUE;
    // A screenshot reads the frame back before the frame ends, so the buffer need not be kept.
    attrs.preserveDrawingBuffer = EM_FALSE;
    attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kSelector, &attrs);
    if (context <= 0) {
        if (error) *error = "this browser offers no WebGL 2 (error " + std::to_string(int(context)) + ")";
        return nullptr;
    }
    emscripten_webgl_make_context_current(context);
    std::unique_ptr<WebCanvas> canvas(new WebCanvas());
    canvas->context_ = int(context);
    canvas->RefreshSize();
    Log::Info(std::string("web: WebGL 2 on ") + gw_web_renderer_name());
    return canvas;
}

WebCanvas::~WebCanvas() {
    if (context_ > 0) emscripten_webgl_destroy_context(EMSCRIPTEN_WEBGL_CONTEXT_HANDLE(context_));
}

bool WebCanvas::RefreshSize() {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(kSelector, &cssWidth, &cssHeight);
    // A ratio under 1, as on a page zoomed out, is raised to 1, so the buffer does not get coarser
    // than the CSS size. A canvas of 390 x 844 at ratio 3 gets 1170 x 2532 pixels; a size of 0
    // becomes 1.
    const double ratio = std::max(1.0, emscripten_get_device_pixel_ratio());
    ScreenMapping m;
    m.windowWidth = std::max(1, int(std::lround(cssWidth)));
    m.windowHeight = std::max(1, int(std::lround(cssHeight)));
    m.pixelWidth = std::max(1, int(std::lround(cssWidth * ratio)));
    m.pixelHeight = std::max(1, int(std::lround(cssHeight * ratio)));
    // Setting a canvas's size clears it even when the numbers are the same, so an unchanged size
    // leaves early.
    if (m.pixelWidth == mapping_.pixelWidth && m.pixelHeight == mapping_.pixelHeight &&
        m.windowWidth == mapping_.windowWidth && m.windowHeight == mapping_.windowHeight)
        return false;
    mapping_ = m;
    emscripten_set_canvas_element_size(kSelector, m.pixelWidth, m.pixelHeight);
    return true;
}

} // namespace gw
