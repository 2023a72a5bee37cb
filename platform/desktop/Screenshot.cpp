/*
 * Reads rendered pixels back from OpenGL as an RGB image with its top row first, and encodes such
 * an image as a PNG. Capture needs the GL context current and the wanted framebuffer bound for
 * reading; WritePng makes no GL calls and encodes the whole file in memory before AtomicFile gets
 * it.
 */
#include "platform/desktop/Screenshot.h"

#include "platform/desktop/GlApi.h"
#include <stb_image_write.h>

#include <cstring>

#include "platform/io/AtomicFile.h"

namespace gw {

Image Screenshot::Capture(int width, int height) {
    Image img{width, height, std::vector<uint8_t>(size_t(width) * size_t(height) * 3)};
    // Rows must follow each other without padding: at the default alignment of 4, a width of 5
    // would turn 15-byte rows into 16 and overrun the vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, img.rgb.data());
    // OpenGL's rows start at the bottom; image files start at the top.
    size_t row = size_t(width) * 3;
    std::vector<uint8_t> swap(row);
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = &img.rgb[size_t(y) * row];
        uint8_t* b = &img.rgb[size_t(height - 1 - y) * row];
        std::memcpy(swap.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, swap.data(), row);
    }
    return img;
}

bool Screenshot::WritePng(const Image& image, const std::filesystem::path& file, std::string* error) {
    std::vector<uint8_t> png;
    auto append = [](void* out, void* data, int size) {
        auto* bytes = static_cast<uint8_t*>(data);
        static_cast<std::vector<uint8_t>*>(out)->insert(static_cast<std::vector<uint8_t>*>(out)->end(), bytes, bytes + size);
    };
    if (!stbi_write_png_to_func(append, &png, image.width, image.height, 3, image.rgb.data(), image.width * 3)) {
        if (error) *error = file.string() + ": the image could not be encoded";
        return false;
    }
    return AtomicFile::Write(file, std::span<const uint8_t>(png), error);
}

} // namespace gw
