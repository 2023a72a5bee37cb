#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace gw {

/// An RGB image, rows from the top.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
};

/// Reads back what the renderer drew and writes it as a PNG.
struct Screenshot {
    /// The current framebuffer's colour (the frame not yet swapped).
    static Image Capture(int width, int height);
    /// Writes a PNG, replacing the file atomically (no half-written file is ever left).
    static bool WritePng(const Image& image, const std::filesystem::path& file, std::string* error);
};

} // namespace gw
