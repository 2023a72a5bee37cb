// imagecheck: checks a screenshot for what a rendered frame must show.
//
//   imagecheck IMAGE.png [--size WxH] [--region NAME X0 Y0 X1 Y1 RRGGBB TOLERANCE SHARE]...
//              [--darker-than OTHER.png MARGIN] [--differs NAME X0 Y0 X1 Y1 OTHER.png SHARE]...
//
// Every image must not be blank or uniform. A region is a rectangle in fractions of the
// image from its bottom-left corner (the game's screen convention); it passes when at least
// SHARE (0..1) of its pixels are within TOLERANCE (largest channel difference, 0..255) of
// the colour. --darker-than passes when the image's mean brightness (0..255) is at least
// MARGIN below OTHER's; --differs when at least SHARE of the region's pixels differ from the
// same pixels of OTHER (same size) by more than kSamePixel. Prints one line per check; exits 0 when all pass, 1 when one fails, 2 for a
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
    "                  [--darker-than OTHER.png MARGIN] [--differs NAME X0 Y0 X1 Y1 OTHER.png SHARE]...\n"
    "\n"
    "Fails on a blank or uniform image. A region (fractions of the image from the bottom-left)\n"
    "passes when at least SHARE of its pixels lie within TOLERANCE (0-255, per channel) of the\n"
    "colour RRGGBB. --darker-than: the mean brightness (0-255) is at least MARGIN below OTHER's.\n"
    "--differs: at least SHARE of the region's pixels differ from OTHER's (same size) by more\n"
    "than 24 in a channel. Exit status: 0 all checks pass, 1 a check failed, 2 bad usage or image.\n";

/// The most common colour must cover less than this share for an image to count as drawn.
constexpr double kUniformShare = 0.98;
/// Pixels of two images closer than this in every channel count as the same (compression
/// and dithering noise).
constexpr int kSamePixel = 24;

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

/// A rectangle in fractions of the image from its bottom-left corner.
struct Area {
    double x0, y0, x1, y1;
    /// The pixel rows and columns it covers in an image of w × h: [x0, x1) × [y0, y1).
    void Pixels(int w, int h, int& px0, int& py0, int& px1, int& py1) const {
        px0 = int(x0 * w), px1 = std::min(w, std::max(px0 + 1, int(x1 * w)));
        py0 = int(y0 * h), py1 = std::min(h, std::max(py0 + 1, int(y1 * h)));
    }
};

struct Region {
    std::string name;
    Area area;
    Rgb colour;
    int tolerance;
    double share;
};

struct Darker {
    std::string other;
    double margin;
};

struct Differs {
    std::string name;
    Area area;
    std::string other;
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

/// Parses the four corners X0 Y0 X1 Y1; nullopt unless they make a rectangle in the image.
std::optional<Area> ParseArea(char** a) {
    auto x0 = Number<double>(a[0]), y0 = Number<double>(a[1]), x1 = Number<double>(a[2]), y1 = Number<double>(a[3]);
    if (!x0 || !y0 || !x1 || !y1) return std::nullopt;
    Area r{*x0, *y0, *x1, *y1};
    bool inside = 0 <= r.x0 && r.x0 < r.x1 && r.x1 <= 1 && 0 <= r.y0 && r.y0 < r.y1 && r.y1 <= 1;
    if (!inside) return std::nullopt;
    return r;
}

bool IsShare(double v) { return 0 <= v && v <= 1; }

/// Parses a region from the 8 arguments after its --region; nullopt names nothing (usage).
std::optional<Region> ParseRegion(char** a) {
    auto area = ParseArea(a + 1);
    auto colour = Colour(a[5]);
    auto tolerance = Number<int>(a[6]);
    auto share = Number<double>(a[7]);
    if (!area || !colour || !tolerance || !share) return std::nullopt;
    if (*tolerance < 0 || *tolerance > 255 || !IsShare(*share)) return std::nullopt;
    return Region{a[0], *area, *colour, *tolerance, *share};
}

/// Parses the 7 arguments after --differs.
std::optional<Differs> ParseDiffers(char** a) {
    auto area = ParseArea(a + 1);
    auto share = Number<double>(a[6]);
    if (!area || !share || !IsShare(*share)) return std::nullopt;
    return Differs{a[0], *area, a[5], *share};
}

std::optional<Image> Load(const std::string& path, std::string* why) {
    Image img;
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &img.width, &img.height, &channels, 3);
    if (!data) {
        *why = path + ": " + stbi_failure_reason();
        return std::nullopt;
    }
    img.rgb.assign(data, data + size_t(img.width) * size_t(img.height) * 3);
    stbi_image_free(data);
    return img;
}

/// Mean brightness, 0..255, with the usual luma weights.
double MeanBrightness(const Image& img) {
    double sum = 0;
    size_t total = size_t(img.width) * size_t(img.height);
    for (size_t i = 0; i < total; ++i)
        sum += 0.299 * img.rgb[i * 3] + 0.587 * img.rgb[i * 3 + 1] + 0.114 * img.rgb[i * 3 + 2];
    return total ? sum / double(total) : 0;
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
    int x0, y0, x1, y1;
    r.area.Pixels(img.width, img.height, x0, y0, x1, y1);
    size_t near = 0, total = 0;
    long sum[3] = {0, 0, 0};
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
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

bool CheckDarker(const Image& img, const Image& other, const Darker& d) {
    double mine = MeanBrightness(img), theirs = MeanBrightness(other);
    bool ok = theirs - mine >= d.margin;
    std::cout << (ok ? "ok" : "FAIL") << " darker than " << d.other << ": mean brightness " << int(mine + 0.5)
              << " against " << int(theirs + 0.5) << " (needs at least " << d.margin << " less)\n";
    return ok;
}

bool CheckDiffers(const Image& img, const Image& other, const Differs& d) {
    if (other.width != img.width || other.height != img.height) {
        std::cout << "FAIL " << d.name << ": " << d.other << " is " << other.width << "x" << other.height
                  << ", not the image's size\n";
        return false;
    }
    int x0, y0, x1, y1;
    d.area.Pixels(img.width, img.height, x0, y0, x1, y1);
    size_t differing = 0, total = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++total) differing += img.At(x, y).DistanceTo(other.At(x, y)) > kSamePixel;
    double share = total ? double(differing) / double(total) : 0;
    bool ok = total > 0 && share >= d.share;
    std::cout << (ok ? "ok" : "FAIL") << " " << d.name << ": " << int(share * 100 + 0.5) << "% of the pixels differ from "
              << d.other << " (needs " << int(d.share * 100 + 0.5) << "%)\n";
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
    std::vector<Darker> darker;
    std::vector<Differs> differs;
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
        } else if (a == "--darker-than" && i + 2 < argc) {
            auto margin = Number<double>(argv[i + 2]);
            if (!margin || *margin < 0) return Usage("bad --darker-than margin \"" + std::string(argv[i + 2]) + "\"");
            darker.push_back({argv[i + 1], *margin});
            i += 2;
        } else if (a == "--differs" && i + 7 < argc) {
            auto d = ParseDiffers(argv + i + 1);
            if (!d) return Usage("bad --differs \"" + std::string(argv[i + 1]) + "\"");
            differs.push_back(*d);
            i += 7;
        } else {
            return Usage("unknown or incomplete argument \"" + a + "\"");
        }
    }
    std::string why;
    std::optional<Image> loaded = Load(argv[1], &why);
    if (!loaded) return Usage(why);
    const Image& img = *loaded;
    // Every other image is read before any check runs, so that a missing one is a usage error.
    std::vector<std::string> paths;
    for (const Darker& d : darker) paths.push_back(d.other);
    for (const Differs& d : differs) paths.push_back(d.other);
    std::map<std::string, Image> others;
    for (const std::string& path : paths) {
        if (others.count(path)) continue;
        auto other = Load(path, &why);
        if (!other) return Usage(why);
        others.emplace(path, std::move(*other));
    }

    bool ok = true;
    if (size) {
        bool match = size->first == img.width && size->second == img.height;
        std::cout << (match ? "ok" : "FAIL") << " size: " << img.width << "x" << img.height << " (expected "
                  << size->first << "x" << size->second << ")\n";
        ok &= match;
    }
    ok &= CheckDrawn(img);
    for (const Region& r : regions) ok &= CheckRegion(img, r);
    for (const Darker& d : darker) ok &= CheckDarker(img, others.at(d.other), d);
    for (const Differs& d : differs) ok &= CheckDiffers(img, others.at(d.other), d);
    return ok ? 0 : 1;
}
