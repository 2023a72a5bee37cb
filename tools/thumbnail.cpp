// thumbnail: a small JPEG of a screenshot, for the documentation's picture sets.
//
//   thumbnail IMAGE.png OUT.jpg [WIDTH]     (default width 480; the height keeps the shape)
//
// Each output pixel averages the box of input pixels it covers, so thin lines and text fade
// instead of breaking up. Exits 1 when the image cannot be read or the JPEG written.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: thumbnail IMAGE.png OUT.jpg [WIDTH]\n");
        return 2;
    }
    int width = argc == 4 ? std::atoi(argv[3]) : 480;
    int w = 0, h = 0, channels = 0;
    unsigned char* in = stbi_load(argv[1], &w, &h, &channels, 3);
    if (!in || width <= 0) {
        std::fprintf(stderr, "thumbnail: cannot read %s\n", argv[1]);
        return 1;
    }
    width = std::min(width, w);
    int height = std::max(1, h * width / w);
    std::vector<unsigned char> out(size_t(width) * size_t(height) * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            int x0 = x * w / width, x1 = std::max(x0 + 1, (x + 1) * w / width);
            int y0 = y * h / height, y1 = std::max(y0 + 1, (y + 1) * h / height);
            for (int c = 0; c < 3; ++c) {
                long sum = 0;
                for (int j = y0; j < y1; ++j)
                    for (int i = x0; i < x1; ++i) sum += in[(size_t(j) * size_t(w) + size_t(i)) * 3 + size_t(c)];
                out[(size_t(y) * size_t(width) + size_t(x)) * 3 + size_t(c)] = (unsigned char)(sum / ((x1 - x0) * (y1 - y0)));
            }
        }
    stbi_image_free(in);
    if (!stbi_write_jpg(argv[2], width, height, 3, out.data(), 82)) {
        std::fprintf(stderr, "thumbnail: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
