// imagecheck: checks a screenshot for what a rendered frame must show.
//
//   imagecheck IMAGE.png [--size WxH] [--region NAME X0 Y0 X1 Y1 RRGGBB TOLERANCE SHARE]...
//
// Every image must not be blank or uniform. A region is a rectangle in fractions of the
// image from its bottom-left corner (the game's screen convention); it passes when at least
// SHARE (0..1) of its pixels are within TOLERANCE (largest channel difference, 0..255) of
// the colour. Prints one line per check; exits 0 when all pass, 1 when one fails, 2 for a
// bad command line or an unreadable image.

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* kUsage =
    "usage: imagecheck IMAGE.png [--size WxH] [--region NAME X0 Y0 X1 Y1 RRGGBB TOLERANCE SHARE]...\n"
    "\n"
    "Fails on a blank or uniform image. A region (fractions of the image from the bottom-left)\n"
    "passes when at least SHARE of its pixels lie within TOLERANCE (0-255, per channel) of the\n"
    "colour RRGGBB. Exit status: 0 all checks pass, 1 a check failed, 2 bad usage or image.\n";

/// The most common colour must cover less than this share for an image to count as drawn.
constexpr double kUniformShare = 0.98;

struct Rgb {
    int r = 0, g = 0, b = 0;
    int DistanceTo(Rgb o) const { return std::max({std::abs(r - o.r), std::abs(g - o.g), std::abs(b - o.b)}); }
};

struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    /// x, y from the bottom-left.
    Rgb At(int x, int y) const {
        size_t i = (size_t(height - 1 - y) * size_t(width) + size_t(x)) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

struct Region {
    std::string name;
    double x0, y0, x1, y1;
    Rgb colour;
    int tolerance;
    double share;
};

template <class T> std::optional<T> Number(const std::string& s) {
    T v{};
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return v;
}

std::optional<Rgb> Colour(const std::string& s) {
    std::string hex = !s.empty() && s[0] == '#' ? s.substr(1) : s;
    if (hex.size() != 6 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return std::nullopt;
    unsigned long v = std::strtoul(hex.c_str(), nullptr, 16);
    return Rgb{int(v >> 16 & 0xff), int(v >> 8 & 0xff), int(v & 0xff)};
}

std::string Hex(Rgb c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02x%02x%02x", c.r, c.g, c.b);
    return buf;
}

/// Parses a region from the 8 arguments after its --region; nullopt names nothing (usage).
std::optional<Region> ParseRegion(char** a) {
    Region r;
    r.name = a[0];
    auto x0 = Number<double>(a[1]), y0 = Number<double>(a[2]), x1 = Number<double>(a[3]), y1 = Number<double>(a[4]);
    auto colour = Colour(a[5]);
    auto tolerance = Number<int>(a[6]);
    auto share = Number<double>(a[7]);
    if (!x0 || !y0 || !x1 || !y1 || !colour || !tolerance || !share) return std::nullopt;
    r.x0 = *x0, r.y0 = *y0, r.x1 = *x1, r.y1 = *y1;
    r.colour = *colour;
    r.tolerance = *tolerance;
    r.share = *share;
    bool inside = 0 <= r.x0 && r.x0 < r.x1 && r.x1 <= 1 && 0 <= r.y0 && r.y0 < r.y1 && r.y1 <= 1;
    if (!inside || r.tolerance < 0 || r.tolerance > 255 || r.share < 0 || r.share > 1) return std::nullopt;
    return r;
}

/// Blank or uniform: one colour covers nearly every pixel.
bool CheckDrawn(const Image& img) {
    std::map<int, size_t> counts;
    size_t total = size_t(img.width) * size_t(img.height);
    for (size_t i = 0; i < total; ++i) ++counts[img.rgb[i * 3] << 16 | img.rgb[i * 3 + 1] << 8 | img.rgb[i * 3 + 2]];
    auto top = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; });
    double share = double(top->second) / double(total);
    bool ok = share < kUniformShare;
    Rgb c{top->first >> 16, top->first >> 8 & 0xff, top->first & 0xff};
    std::cout << (ok ? "ok" : "FAIL") << " drawn: " << counts.size() << " colours, the commonest (#" << Hex(c)
              << ") covers " << int(share * 100 + 0.5) << "% (must be under " << int(kUniformShare * 100) << "%)\n";
    return ok;
}

bool CheckRegion(const Image& img, const Region& r) {
    int x0 = int(r.x0 * img.width), x1 = std::max(x0 + 1, int(r.x1 * img.width));
    int y0 = int(r.y0 * img.height), y1 = std::max(y0 + 1, int(r.y1 * img.height));
    size_t near = 0, total = 0;
    long sum[3] = {0, 0, 0};
    for (int y = y0; y < std::min(y1, img.height); ++y)
        for (int x = x0; x < std::min(x1, img.width); ++x) {
            Rgb p = img.At(x, y);
            near += p.DistanceTo(r.colour) <= r.tolerance;
            sum[0] += p.r, sum[1] += p.g, sum[2] += p.b;
            ++total;
        }
    double share = total ? double(near) / double(total) : 0;
    bool ok = total > 0 && share >= r.share;
    Rgb mean = total ? Rgb{int(sum[0] / long(total)), int(sum[1] / long(total)), int(sum[2] / long(total))} : Rgb{};
    std::cout << (ok ? "ok" : "FAIL") << " " << r.name << ": " << int(share * 100 + 0.5) << "% within "
              << r.tolerance << " of #" << Hex(r.colour) << " (needs " << int(r.share * 100 + 0.5)
              << "%; mean #" << Hex(mean) << ")\n";
    return ok;
}

int Usage(const std::string& why) {
    std::cerr << "imagecheck: " << why << "\n" << kUsage;
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::string(argv[1]) == "--help") {
        std::cout << kUsage;
        return 0;
    }
    if (argc < 2) return Usage("no image given");
    std::optional<std::pair<int, int>> size;
    std::vector<Region> regions;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--size" && i + 1 < argc) {
            std::string v = argv[++i];
            auto x = v.find('x');
            auto w = Number<int>(v.substr(0, x)), h = x == std::string::npos ? std::nullopt : Number<int>(v.substr(x + 1));
            if (!w || !h) return Usage("--size needs WxH, got \"" + v + "\"");
            size = {*w, *h};
        } else if (a == "--region" && i + 8 < argc) {
            auto r = ParseRegion(argv + i + 1);
            if (!r) return Usage("bad --region \"" + std::string(argv[i + 1]) + "\"");
            regions.push_back(*r);
            i += 8;
        } else {
            return Usage("unknown or incomplete argument \"" + a + "\"");
        }
    }
    Image img;
    int channels = 0;
    unsigned char* data = stbi_load(argv[1], &img.width, &img.height, &channels, 3);
    if (!data) return Usage(std::string(argv[1]) + ": " + stbi_failure_reason());
    img.rgb.assign(data, data + size_t(img.width) * size_t(img.height) * 3);
    stbi_image_free(data);

    bool ok = true;
    if (size) {
        bool match = size->first == img.width && size->second == img.height;
        std::cout << (match ? "ok" : "FAIL") << " size: " << img.width << "x" << img.height << " (expected "
                  << size->first << "x" << size->second << ")\n";
        ok &= match;
    }
    ok &= CheckDrawn(img);
    for (const Region& r : regions) ok &= CheckRegion(img, r);
    return ok ? 0 : 1;
}
