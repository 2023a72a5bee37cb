#include "platform/desktop/TextureArray.h"

#include "platform/desktop/GlApi.h"
#include "platform/desktop/MipChain.h"

#include <algorithm>
#include <future>
#include <system_error>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include "platform/io/Log.h"

namespace gw {

TextureArray::~TextureArray() {
    if (texture_) glDeleteTextures(1, &texture_);
}

std::optional<std::vector<uint8_t>> TextureArray::Decode(const std::filesystem::path& file, std::string* error) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    if (!pixels) {
        if (error) *error = "texture " + file.string() + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "cannot be read");
        return std::nullopt;
    }
    std::vector<uint8_t> out(pixels, pixels + size_t(w) * size_t(h) * 4);
    stbi_image_free(pixels);
    if (w != kSize || h != kSize) {
        if (error)
            *error = "texture " + file.string() + " is " + std::to_string(w) + " x " + std::to_string(h) + ", not " +
                     std::to_string(kSize) + " x " + std::to_string(kSize);
        return std::nullopt;
    }
    return out;
}

namespace {

/// Every texture of a folder read and decoded, in name order, with what could not be used.
struct DecodedFolder {
    std::vector<uint8_t> pixels;  ///< the layers one after the other
    std::vector<std::string> names;
    std::vector<std::string> errors;
};

/// The texture files of a folder, in name order.
std::vector<std::filesystem::path> TextureFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code failed;
    for (const auto& entry : std::filesystem::directory_iterator(folder, failed))
        if (entry.path().extension() == ".png") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

#if !defined(__EMSCRIPTEN__)
/// Decodes every texture of a folder: the work Prefetch hands to a thread of its own.
DecodedFolder DecodeFolder(const std::filesystem::path& folder) {
    DecodedFolder out;
    for (const auto& file : TextureFiles(folder)) {
        std::string why;
        auto layer = TextureArray::Decode(file, &why);
        if (!layer) {
            out.errors.push_back(why);
            continue;
        }
        out.pixels.insert(out.pixels.end(), layer->begin(), layer->end());
        out.names.push_back(file.stem().string());
    }
    return out;
}
#endif

/// The folder being decoded ahead (Prefetch) and its result to come. Only the main thread
/// starts and takes it.
struct Prefetched {
    std::filesystem::path folder;
    std::future<DecodedFolder> decoded;
};

std::optional<Prefetched>& Ahead() {
    static std::optional<Prefetched> ahead;
    return ahead;
}

#if !defined(__EMSCRIPTEN__)
/// The cores this process may run on: a thread of its own helps only when it has one to run on
/// (on one core it would only slow down the window it runs beside).
unsigned CoresToRunOn() {
#if defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return unsigned(CPU_COUNT(&set));
#endif
    return std::thread::hardware_concurrency();
}
#endif

} // namespace

#if defined(__EMSCRIPTEN__)
// The page runs the game on its one thread: there is nothing to decode beside.
void TextureArray::Prefetch(const std::filesystem::path&) {}
#else
void TextureArray::Prefetch(const std::filesystem::path& folder) {
    std::optional<Prefetched>& ahead = Ahead();
    if ((ahead && ahead->folder == folder) || CoresToRunOn() < 2) return;
    try {
        ahead = Prefetched{folder, std::async(std::launch::async, DecodeFolder, folder)};
    } catch (const std::system_error&) {
        ahead.reset();  // no thread to be had: Load() decodes the folder itself
    }
}
#endif

namespace {

/// Room for every level of `layers` layers, contents undefined until uploaded. Immutable
/// storage where the GL has it (OpenGL 4.2 or ARB_texture_storage, OpenGL ES 3 / WebGL 2)
/// takes half the time of allocating level by level on a software renderer.
GLenum InternalFormat(TextureArray::Encoding e) { return e == TextureArray::Encoding::Srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8; }

void AllocateLevels(GLsizei layers, GLenum format) {
    const int levels = MipChain::LevelCount(TextureArray::kSize);
#if defined(__EMSCRIPTEN__)
    const bool storage = true;
#else
    const bool storage = epoxy_gl_version() >= 42 || epoxy_has_gl_extension("GL_ARB_texture_storage");
#endif
    if (storage) {
        glTexStorage3D(GL_TEXTURE_2D_ARRAY, levels, format, TextureArray::kSize, TextureArray::kSize, layers);
        return;
    }
    for (int level = 0, size = TextureArray::kSize; level < levels; ++level, size = std::max(1, size / 2))
        glTexImage3D(GL_TEXTURE_2D_ARRAY, level, GLint(format), size, size, layers, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
}

void SetSampling(bool blendLevels) {
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, blendLevels ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

/// Binds the array on unit 0 for an upload and puts back what was bound there after it, so
/// that a layer loaded in the middle of drawing leaves the drawing's state as it was.
class UploadBinding {
public:
    explicit UploadBinding(unsigned texture) {
        glGetIntegerv(GL_ACTIVE_TEXTURE, &unit_);
        glActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_TEXTURE_BINDING_2D_ARRAY, &bound_);
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment_);
        glBindTexture(GL_TEXTURE_2D_ARRAY, texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    }
    ~UploadBinding() {
        glPixelStorei(GL_UNPACK_ALIGNMENT, alignment_);
        glBindTexture(GL_TEXTURE_2D_ARRAY, GLuint(bound_));
        glActiveTexture(GLenum(unit_));
    }
    UploadBinding(const UploadBinding&) = delete;
    UploadBinding& operator=(const UploadBinding&) = delete;

private:
    GLint unit_ = 0, bound_ = 0, alignment_ = 4;
};

} // namespace

int TextureArray::Load(const std::filesystem::path& folder, bool blendLevels) {
    std::optional<Prefetched>& ahead = Ahead();
    if (!(ahead && ahead->folder == folder)) {
        ahead.reset();
        // Nothing decoded yet: the layers are made empty and filled as they are needed.
        const std::vector<std::filesystem::path> files = TextureFiles(folder);
        if (files.empty()) return 0;
        glGenTextures(1, &texture_);
        UploadBinding binding(texture_);
        const auto layers = GLsizei(files.size());
        AllocateLevels(layers, InternalFormat(encoding_));
        SetSampling(blendLevels);
        for (size_t i = 0; i < files.size(); ++i) {
            layers_.emplace(files[i].stem().string(), int(i));
            pending_.push_back({files[i]});
        }
        unloaded_ = int(files.size());
        return int(files.size());
    }
    DecodedFolder decoded = ahead->decoded.get();
    ahead.reset();
    for (const std::string& why : decoded.errors) Log::Error(why);
    std::vector<uint8_t>& pixels = decoded.pixels;
    const std::vector<std::string>& names = decoded.names;
    if (names.empty()) return 0;
    glGenTextures(1, &texture_);
    UploadBinding binding(texture_);
    // The levels are made here and uploaded whole: a software renderer's own generation of an
    // sRGB array's levels took a tenth of a second of the start (MipChain).
    const GLsizei layers = GLsizei(names.size());
    int size = kSize;
    for (int level = 0; level < MipChain::LevelCount(kSize); ++level) {
        if (level > 0) {
            pixels = Halve(pixels, size, layers);
            size = std::max(1, size / 2);
        }
        glTexImage3D(GL_TEXTURE_2D_ARRAY, level, GLint(InternalFormat(encoding_)), size, size, layers, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, pixels.data());
    }
    SetSampling(blendLevels);
    for (size_t i = 0; i < names.size(); ++i) layers_.emplace(names[i], int(i));
    return int(names.size());
}

bool TextureArray::LoadLayer(int layer) {
    Pending& p = pending_[size_t(layer)];
    p.loaded = true;
    --unloaded_;
    std::string why;
    auto pixels = Decode(p.file, &why);
    if (!pixels) {
        Log::Error(why);
        p.failed = true;
        return false;
    }
    UploadBinding binding(texture_);
    std::vector<uint8_t> level = std::move(*pixels);
    for (int l = 0, size = kSize; l < MipChain::LevelCount(kSize); ++l) {
        if (l > 0) {
            level = Halve(level, size, 1);
            size = std::max(1, size / 2);
        }
        glTexSubImage3D(GL_TEXTURE_2D_ARRAY, l, 0, 0, layer, size, size, 1, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
    }
    return true;
}

std::vector<uint8_t> TextureArray::Halve(const std::vector<uint8_t>& level, int size, int layers) const {
    return encoding_ == Encoding::Srgb ? MipChain::Halve(level, size, layers) : MipChain::HalveLinear(level, size, layers);
}

int TextureArray::LoadPending(int count) {
    for (size_t i = 0; i < pending_.size() && count > 0 && unloaded_ > 0; ++i)
        if (!pending_[i].loaded) {
            LoadLayer(int(i));
            --count;
        }
    return unloaded_;
}

int TextureArray::Layer(const std::string& name) {
    if (name.empty()) return -1;
    auto it = layers_.find(name);
    if (it == layers_.end()) return -1;
    if (pending_.empty()) return it->second;
    const Pending& p = pending_[size_t(it->second)];
    if (!p.loaded) return LoadLayer(it->second) ? it->second : -1;
    return p.failed ? -1 : it->second;
}

void TextureArray::Bind(int unit) const {
    if (!texture_) return;
    glActiveTexture(GLenum(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D_ARRAY, texture_);
    glActiveTexture(GL_TEXTURE0);
}

} // namespace gw
