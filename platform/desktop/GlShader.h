#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace gw {

/// A linked GLSL 3.30 program and the locations of its active uniforms, read once at link
/// time so that setting a uniform per draw does no lookup in the driver.
class GlShader {
public:
    /// Compiles and links; on failure returns nullopt with the driver's log, prefixed by name.
    static std::optional<GlShader> Build(std::string_view name, const char* vertexSource,
                                         const char* fragmentSource, std::string* error);
    GlShader(GlShader&& other) noexcept;
    GlShader& operator=(GlShader&& other) noexcept;
    GlShader(const GlShader&) = delete;
    GlShader& operator=(const GlShader&) = delete;
    ~GlShader();

    void Use() const;
    /// -1 when the program has no such active uniform (setting it is then a no-op).
    int Location(std::string_view uniform) const;

    void Set(int location, int value) const;
    void Set(int location, float value) const;
    void Set(int location, Vector2 value) const;
    void Set(int location, Vector3 value) const;
    void Set(int location, Color value) const;
    /// count elements of a vec2, vec3 or float array uniform.
    void Set(int location, const Vector2* values, int count) const;
    void Set(int location, const Vector3* values, int count) const;
    void Set(int location, const float* values, int count) const;
    /// A column-major 4x4 matrix.
    void SetMatrix4(int location, const float* columnMajor) const;

private:
    GlShader() = default;
    unsigned program_ = 0;
    std::unordered_map<std::string, int> locations_;
};

} // namespace gw
