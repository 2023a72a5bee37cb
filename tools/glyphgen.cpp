// glyphgen: renders the distance fields of every character the shipped texts use into the
// glyph atlas the renderer starts with (platform/desktop/PreparedGlyphs.h), so that the first
// frames draw their text without rendering any. Run it after changing a text or the font:
//
//   glyphgen CONTENT_DIR [FILE]    writes CONTENT_DIR/fonts/glyphs.atlas (or FILE)
//   glyphgen --check CONTENT_DIR   exits 1 when the content's file is not what it would write
//
// The glyphs are laid out in code point order with the font of resources/Desktop/Fonts.json,
// so the same texts and font always give the same bytes.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "platform/desktop/PreparedGlyphs.h"
#include "platform/io/RegularFile.h"

int main(int argc, char** argv) {
    const bool check = argc == 3 && std::string(argv[1]) == "--check";
    if (argc < 2 || argc > 3 || (argc == 3 && !check && std::string(argv[1]).starts_with("-"))) {
        std::cerr << "usage: glyphgen CONTENT_DIR [FILE] | glyphgen --check CONTENT_DIR\n";
        return 2;
    }
    const std::filesystem::path content = check ? argv[2] : argv[1];
    const std::filesystem::path file = !check && argc == 3 ? std::filesystem::path(argv[2])
                                                           : content / gw::PreparedGlyphs::kFile;
    std::string why;
    const std::string bytes = gw::PreparedGlyphs::Make(content, &why);
    if (bytes.empty()) {
        std::cerr << "glyphgen: " << why << "\n";
        return 1;
    }
    if (check) {
        auto committed = gw::RegularFile::ReadText(file, &why, bytes.size() + 1);
        if (!committed || *committed != bytes) {
            std::cerr << "glyphgen: " << file.string() << " is out of date: run glyphgen " << content.string() << "\n";
            return 1;
        }
        return 0;
    }
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    out.close();
    if (!out) {
        std::cerr << "glyphgen: cannot write " << file.string() << "\n";
        return 1;
    }
    std::cout << "glyphgen: " << file.string() << " (" << bytes.size() << " bytes)\n";
    return 0;
}
