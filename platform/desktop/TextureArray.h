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
/// WebGL 2 alike.
class TextureArray {
public:
    static constexpr int kSize = 256;

    TextureArray() = default;
    ~TextureArray();
    TextureArray(const TextureArray&) = delete;
    TextureArray& operator=(const TextureArray&) = delete;

    /// Reads a texture file as kSize × kSize RGBA rows, top row first; nullopt with the
    /// reason (unreadable, not a PNG, the wrong size).
    static std::optional<std::vector<uint8_t>> Decode(const std::filesystem::path& file, std::string* error);

    /// Loads every .png of `folder` in name order (a layer is named by its file's stem) and
    /// uploads them. A file that cannot be used is logged and left out; a missing folder
    /// loads nothing. Returns the number of layers. `blendLevels`: trilinear filtering (else
    /// the nearest mipmap level, filtered bilinearly).
    int Load(const std::filesystem::path& folder, bool blendLevels = true);
    /// Starts reading and decoding the folder's textures on a thread of their own, so that it
    /// runs while the window and its context are made; the next Load() of the folder takes
    /// the result (and waits for it). Nothing is started when the process has one core to run
    /// on. Main thread only.
    static void Prefetch(const std::filesystem::path& folder);
    /// The layer of a texture name, or -1 when there is none of that name.
    int Layer(const std::string& name) const;
    /// Binds the array to texture unit `unit` (nothing is bound when it holds no layers).
    void Bind(int unit) const;
    bool empty() const { return texture_ == 0; }

private:
    unsigned texture_ = 0;
    std::unordered_map<std::string, int> layers_;
};

} // namespace gw
