#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace gw {

/// Every base-colour texture of the game in one 2D array texture, one layer per PNG file of
/// a folder, so that the renderer binds it once and a mesh's copies keep drawing in one
/// instanced call whatever textures they show (each copy names its layer).
///
/// Layers are kSize × kSize, stored sRGB (the shader reads them as linear colour) with a
/// full mipmap chain, repeating in both directions. Core in OpenGL 3.3 and OpenGL ES 3 /
/// WebGL 2 alike. An array of data rather than colour (normal maps) is stored linear, its
/// levels averaged as the numbers they are.
class TextureArray {
public:
    static constexpr int kSize = 256;
    enum class Encoding { Srgb, Linear };

    explicit TextureArray(Encoding encoding = Encoding::Srgb) : encoding_(encoding) {}
    ~TextureArray();
    TextureArray(const TextureArray&) = delete;
    TextureArray& operator=(const TextureArray&) = delete;

    /// Reads a texture file as kSize × kSize RGBA rows, top row first; nullopt with the
    /// reason (unreadable, not a PNG, the wrong size).
    static std::optional<std::vector<uint8_t>> Decode(const std::filesystem::path& file, std::string* error);

    /// Makes one layer for every .png of `folder` in name order (a layer is named by its file's
    /// stem). When Prefetch() decoded the folder, every layer is uploaded now; otherwise a
    /// layer is read, decoded and uploaded when Layer() first names it (what the first frame
    /// draws) or by LoadPending() (the rest, after that frame), so that the first frame waits
    /// only for its own textures. A file that cannot be used is logged and left out; a
    /// missing folder loads nothing. Returns the number of layers. `blendLevels`: trilinear
    /// filtering (else the nearest mipmap level, filtered bilinearly).
    int Load(const std::filesystem::path& folder, bool blendLevels = true);
    /// Loads up to `count` layers not loaded yet, in name order; returns how many are left.
    /// The GL context must be current.
    int LoadPending(int count);
    /// Starts reading and decoding the folder's textures on a thread of their own, so that it
    /// runs while the window and its context are made; the next Load() of the folder takes
    /// the result (and waits for it). Nothing is started when the process has one core to run
    /// on. Main thread only.
    static void Prefetch(const std::filesystem::path& folder);
    /// The layer of a texture name, or -1 when there is none of that name (or its file could
    /// not be used). A layer not loaded yet is loaded first: the GL context must be current.
    int Layer(const std::string& name);
    /// Binds the array to texture unit `unit` (nothing is bound when it holds no layers).
    void Bind(int unit) const;
    bool empty() const { return texture_ == 0; }

private:
    /// A layer whose file is read when it is first needed.
    struct Pending {
        std::filesystem::path file;
        bool loaded = false;
        bool failed = false;
    };
    /// Reads, decodes and uploads a pending layer with its levels; false when its file
    /// cannot be used (logged, and the layer is then left out).
    bool LoadLayer(int layer);

    /// The next mipmap level of `layers` packed layers, as this array's encoding averages.
    std::vector<uint8_t> Halve(const std::vector<uint8_t>& level, int size, int layers) const;

    Encoding encoding_;
    unsigned texture_ = 0;
    std::unordered_map<std::string, int> layers_;
    std::vector<Pending> pending_;  ///< per layer; empty when every layer was uploaded at once
    int unloaded_ = 0;
};

} // namespace gw
