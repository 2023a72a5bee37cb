/*
 * Turns a vertex and a fragment source into a linked program that owns its GL name. Build compiles
 * both stages, links them, then asks the driver for the active uniforms and keeps their locations
 * by name. Callers get a location from Location, make the program current with Use, and only then
 * call the setters, because glUniform calls write to whichever program is current. Ownership
 * passes on by move, and a program name of 0 marks an object that owns nothing.
 */
#include "platform/desktop/GlShader.h"

#include "platform/desktop/GlApi.h"

#include <utility>
#include <vector>

namespace gw {

namespace {

// The length GL reports counts the closing null, so the string has room for it and the loop at the
// end strips it along with trailing newlines. A length of 0 gives an empty string.
std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length) : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    std::string log(size_t(length > 0 ? length : 0), '\0');
    if (length > 0)
        program ? glGetProgramInfoLog(object, length, nullptr, log.data())
                : glGetShaderInfoLog(object, length, nullptr, log.data());
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
    return log;
}

GLuint Compile(GLenum stage, const char* source, std::string* log) {
    GLuint s = glCreateShader(stage);
    // The converted source needs a name of its own: text points into it and has to stay valid
    // until glShaderSource has copied it.
    const std::string portable = PortableShaderSource(source);
    const char* text = portable.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        *log = (stage == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + InfoLog(s, false);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

} // namespace

std::optional<GlShader> GlShader::Build(std::string_view name, const char* vertexSource, const char* fragmentSource,
                                        std::string* error) {
    std::string log;
    auto fail = [&]() -> std::optional<GlShader> {
        if (error) *error = "shader \"" + std::string(name) + "\": " + log;
        return std::nullopt;
    };
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, &log);
    if (!vs) return fail();
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, &log);
    if (!fs) {
        glDeleteShader(vs);
        return fail();
    }
    GlShader shader;
    shader.program_ = glCreateProgram();
    glAttachShader(shader.program_, vs);
    glAttachShader(shader.program_, fs);
    glLinkProgram(shader.program_);
    // Both shaders are still attached, so GL only marks them for deletion and frees them along
    // with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(shader.program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        // The log is read before returning, since leaving the function destroys shader and its
        // destructor deletes the program.
        log = "link: " + InfoLog(shader.program_, true);
        return fail();
    }
    GLint count = 0, longest = 0;
    glGetProgramiv(shader.program_, GL_ACTIVE_UNIFORMS, &count);
    glGetProgramiv(shader.program_, GL_ACTIVE_UNIFORM_MAX_LENGTH, &longest);
    std::vector<char> buf(size_t(longest) + 1);
    for (GLint i = 0; i < count; ++i) {
        GLsizei len = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(shader.program_, GLuint(i), GLsizei(buf.size()), &len, &size, &type, buf.data());
        std::string uniform(buf.data(), size_t(len));
        // Arrays are reported as "name[0]"; they are addressed by their plain name.
        if (auto bracket = uniform.find('['); bracket != std::string::npos) uniform.resize(bracket);
        // The driver is asked with the full reported name while the map gets the shortened one:
        // uOffsets[0] is stored as uOffsets.
        shader.locations_[uniform] = glGetUniformLocation(shader.program_, buf.data());
    }
    return shader;
}

GlShader::GlShader(GlShader&& other) noexcept
    : program_(std::exchange(other.program_, 0)), locations_(std::move(other.locations_)) {}

GlShader& GlShader::operator=(GlShader&& other) noexcept {
    // Without this test a self-move would delete the program and then keep its dead name.
    if (this != &other) {
        if (program_) glDeleteProgram(program_);
        program_ = std::exchange(other.program_, 0);
        locations_ = std::move(other.locations_);
    }
    return *this;
}

GlShader::~GlShader() {
    if (program_) glDeleteProgram(program_);
}

void GlShader::Use() const { glUseProgram(program_); }

int GlShader::Location(std::string_view uniform) const {
    auto it = locations_.find(std::string(uniform));
    return it == locations_.end() ? -1 : it->second;
}

void GlShader::Set(int location, int value) const { glUniform1i(location, value); }
void GlShader::Set(int location, float value) const { glUniform1f(location, value); }
void GlShader::Set(int location, Vector2 v) const { glUniform2f(location, v.x, v.y); }
void GlShader::Set(int location, Vector3 v) const { glUniform3f(location, v.x, v.y, v.z); }
void GlShader::Set(int location, Color c) const { glUniform4f(location, c.r, c.g, c.b, c.a); }
void GlShader::Set(int location, const Vector3* v, int count) const {
    // The array goes to GL as one run of floats starting at the first x, so padding in Vector3
    // would shift each later element.
    static_assert(sizeof(Vector3) == 3 * sizeof(float));
    glUniform3fv(location, count, &v->x);
}
void GlShader::Set(int location, const Vector2* v, int count) const {
    static_assert(sizeof(Vector2) == 2 * sizeof(float));
    glUniform2fv(location, count, &v->x);
}
void GlShader::Set(int location, const float* v, int count) const { glUniform1fv(location, count, v); }
void GlShader::SetMatrix4(int location, const float* m) const { glUniformMatrix4fv(location, 1, GL_FALSE, m); }
void GlShader::SetMatrix3(int location, const float* m) const { glUniformMatrix3fv(location, 1, GL_FALSE, m); }

} // namespace gw
