// Checks the facts that the windows and layout documents rely on in the
// skin's pictures and in the program icon, on the shipped files themselves.

#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#ifndef SKIN_DIR
#error "SKIN_DIR must name the folder with the skin pictures"
#endif

namespace {

using Bytes = std::vector<unsigned char>;

Bytes ReadFile(const std::string& name) {
    std::ifstream in(std::string(SKIN_DIR) + "/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint32_t Be32(const Bytes& b, size_t at) {
    return (uint32_t(b[at]) << 24) | (uint32_t(b[at + 1]) << 16) | (uint32_t(b[at + 2]) << 8) |
           uint32_t(b[at + 3]);
}
uint32_t Le16(const Bytes& b, size_t at) { return uint32_t(b[at]) | (uint32_t(b[at + 1]) << 8); }
uint32_t Le32(const Bytes& b, size_t at) { return Le16(b, at) | (Le16(b, at + 2) << 16); }

struct Rgba {
    int width = 0;
    int height = 0;
    Bytes px;  // 4 bytes a pixel, row by row
    unsigned char Alpha(int x, int y) const { return px[(size_t(y) * width + x) * 4 + 3]; }
    const unsigned char* At(int x, int y) const { return &px[(size_t(y) * width + x) * 4]; }
};

Rgba Decode(const std::string& name) {
    Rgba out;
    Bytes file = ReadFile(name);
    if (file.empty()) return out;
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load_from_memory(file.data(), int(file.size()), &w, &h, &n, 4);
    if (!data) return out;
    out.width = w;
    out.height = h;
    out.px.assign(data, data + size_t(w) * h * 4);
    stbi_image_free(data);
    return out;
}

struct Picture {
    const char* name;
    int width;
    int height;
};

const Picture kPictures[] = {
    {"close_n.png", 41, 42},    {"close_h.png", 41, 42},     {"close_p.png", 41, 42},
    {"minimize_n.png", 31, 32}, {"minimize_h.png", 31, 32},  {"minimize_p.png", 31, 32},
    {"closebtn.png", 81, 27},   {"kefubtn.png", 81, 27},     {"maxbtn.png", 81, 27},
    {"minibtn.png", 81, 27},    {"refreshbtn.png", 81, 27},  {"loginBg.png", 1323, 735},
    {"PlayGameBg.png", 126, 101}, {"offlineBg.png", 48, 48},   {"retrybtn.png", 120, 40},
};

const char* const kStrips[] = {"closebtn.png", "kefubtn.png", "maxbtn.png", "minibtn.png",
                               "refreshbtn.png"};

// The login window's configured rectangles: left, top, right, bottom (exclusive).
struct Rect {
    const char* what;
    int left, top, right, bottom;
};
const Rect kLoginOpaque[] = {
    {"miniRect", 1239, 144, 1276, 180},
    {"closeRect", 1284, 144, 1321, 180},
    {"loginWebRect", 704, 185, 1323, 660},
};

TEST(Artwork, HeaderOfEveryPicture) {
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (const Picture& p : kPictures) {
        SCOPED_TRACE(p.name);
        Bytes b = ReadFile(p.name);
        ASSERT_GE(b.size(), 33u) << "missing or truncated";
        EXPECT_TRUE(std::equal(signature, signature + 8, b.begin()));
        EXPECT_EQ(Be32(b, 8), 13u);
        EXPECT_EQ(std::string(b.begin() + 12, b.begin() + 16), "IHDR");
        EXPECT_EQ(Be32(b, 16), uint32_t(p.width));
        EXPECT_EQ(Be32(b, 20), uint32_t(p.height));
        EXPECT_EQ(b[24], 8) << "bit depth";
        EXPECT_EQ(b[25], 6) << "colour type";
        EXPECT_EQ(b[28], 0) << "interlace";
        Rgba img = Decode(p.name);
        EXPECT_EQ(img.width, p.width) << "does not decode to its header's size";
        EXPECT_EQ(img.height, p.height);
    }
}

TEST(Artwork, StripsAreOpaqueAndTheirStatesDiffer) {
    for (const char* name : kStrips) {
        SCOPED_TRACE(name);
        Rgba img = Decode(name);
        ASSERT_EQ(img.width, 81);
        ASSERT_EQ(img.height, 27);
        long transparentish = 0;
        for (int y = 0; y < 27; ++y)
            for (int x = 0; x < 81; ++x) transparentish += img.Alpha(x, y) != 255;
        EXPECT_EQ(transparentish, 0);

        // Mean brightness of each 27 x 27 cell: pointer over is brighter than
        // normal, pressed is darker than normal.
        double mean[3] = {0, 0, 0};
        for (int cell = 0; cell < 3; ++cell) {
            for (int y = 0; y < 27; ++y)
                for (int x = 0; x < 27; ++x) {
                    const unsigned char* c = img.At(cell * 27 + x, y);
                    mean[cell] += c[0] + c[1] + c[2];
                }
            mean[cell] /= 27.0 * 27.0 * 3.0;
        }
        EXPECT_GT(mean[1], mean[0] + 2.0) << "pointer-over cell is not brighter";
        EXPECT_LT(mean[2], mean[0] - 2.0) << "pressed cell is not darker";
    }
}

TEST(Artwork, StripsMatchTheTitleBarBehindThem) {
    // A strip cell's left column shows the title bar's rows 0-26, as the
    // stretched middle of PlayGameBg.png paints them, so the buttons sit
    // on the bar without a seam.
    Rgba bg = Decode("PlayGameBg.png");
    ASSERT_EQ(bg.width, 126);
    for (const char* name : kStrips) {
        SCOPED_TRACE(name);
        Rgba img = Decode(name);
        ASSERT_EQ(img.width, 81);
        for (int cell = 0; cell < 3; ++cell)
            for (int y = 0; y < 27; ++y)
                for (int ch = 0; ch < 3; ++ch)
                    ASSERT_NEAR(img.At(cell * 27, y)[ch], bg.At(60, y)[ch], 12)
                        << "cell " << cell << " row " << y;
    }
}

TEST(Artwork, LoginButtonPicturesAreInvisibleAndIdentical) {
    const char* const sets[2][3] = {{"close_n.png", "close_h.png", "close_p.png"},
                                    {"minimize_n.png", "minimize_h.png", "minimize_p.png"}};
    for (const auto& set : sets) {
        Bytes first = ReadFile(set[0]);
        ASSERT_FALSE(first.empty()) << set[0];
        for (const char* name : set) {
            SCOPED_TRACE(name);
            EXPECT_TRUE(ReadFile(name) == first) << "differs from " << set[0];
            Rgba img = Decode(name);
            ASSERT_GT(img.width, 0);
            long visible = 0;
            for (int y = 0; y < img.height; ++y)
                for (int x = 0; x < img.width; ++x) visible += img.Alpha(x, y) != 0;
            EXPECT_EQ(visible, 0);
        }
    }
}

TEST(Artwork, LoginBackgroundShapesTheWindow) {
    Rgba img = Decode("loginBg.png");
    ASSERT_EQ(img.width, 1323);
    ASSERT_EQ(img.height, 735);
    long opaque = 0, clear = 0, translucent = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            unsigned char a = img.Alpha(x, y);
            if (a == 255) ++opaque;
            else if (a == 0) ++clear;
            else ++translucent;
        }
    const long onePercent = 1323L * 735 / 100;
    EXPECT_GE(opaque, onePercent);
    EXPECT_GE(clear, onePercent);
    EXPECT_GE(translucent, onePercent);
    EXPECT_GT(opaque, clear + translucent) << "the window body should be most of the picture";

    for (const Rect& r : kLoginOpaque) {
        SCOPED_TRACE(r.what);
        long holes = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) holes += img.Alpha(x, y) != 255;
        EXPECT_EQ(holes, 0);
    }
}

// The gold frame runs round every edge of the login window, the right end
// of the login block included: above the web panel (beside the close
// button) and below it, the rows near the right edge hold the frame's gold,
// and the block's corners there are rounded off as the others are. The web
// panel covers its own band up to the edge.
bool IsGold(const unsigned char* c) { return c[0] >= 150 && c[1] >= 100 && c[2] <= 130 && c[0] > c[2] + 60; }

TEST(Artwork, LoginFrameIsClosedAtTheRightEdge) {
    Rgba img = Decode("loginBg.png");
    ASSERT_EQ(img.width, 1323);
    ASSERT_EQ(img.height, 735);
    struct Rows {
        const char* where;
        int top, bottom;  // bottom exclusive
    };
    // Clear of the header's top corner and of the close button, and of the
    // bottom band's lower corner.
    const Rows bands[] = {{"beside the close button", 136, 144}, {"below the web panel", 668, 686}};
    for (const Rows& band : bands) {
        SCOPED_TRACE(band.where);
        for (int y = band.top; y < band.bottom; ++y) {
            bool gold = false;
            for (int x = img.width - 14; x < img.width; ++x) gold = gold || (img.Alpha(x, y) == 255 && IsGold(img.At(x, y)));
            EXPECT_TRUE(gold) << "no frame at the right edge in row " << y;
        }
    }
    EXPECT_LT(img.Alpha(img.width - 1, 118), 255) << "the block's top right corner is cut straight";
    EXPECT_LT(img.Alpha(img.width - 1, 693), 255) << "the block's bottom right corner is cut straight";
}

TEST(Artwork, LoginButtonArtIsPaintedUnderTheClickAreas) {
    // The click areas are invisible, so the art below them must show a
    // button: its pixels are not one flat colour.
    Rgba img = Decode("loginBg.png");
    ASSERT_EQ(img.width, 1323);
    for (const Rect& r : {kLoginOpaque[0], kLoginOpaque[1]}) {
        SCOPED_TRACE(r.what);
        int lo = 255 * 3, hi = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                const unsigned char* c = img.At(x, y);
                int sum = c[0] + c[1] + c[2];
                lo = std::min(lo, sum);
                hi = std::max(hi, sum);
            }
        EXPECT_GT(hi - lo, 200);
    }
}

TEST(Artwork, GameBackgroundHasHardCornersOnly) {
    Rgba img = Decode("PlayGameBg.png");
    ASSERT_EQ(img.width, 126);
    ASSERT_EQ(img.height, 101);
    const int left = 10, top = 32, right = 10, bottom = 10;
    long clear = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            unsigned char a = img.Alpha(x, y);
            ASSERT_TRUE(a == 0 || a == 255) << "translucent at " << x << "," << y;
            if (a == 0) {
                ++clear;
                bool cornerColumn = x < left || x >= img.width - right;
                bool cornerRow = y < top || y >= img.height - bottom;
                EXPECT_TRUE(cornerColumn && cornerRow) << "transparent outside the corners at "
                                                       << x << "," << y;
            }
        }
    EXPECT_GE(clear, 1);
}

TEST(Artwork, GameTitleBarStretchesWithoutChange) {
    // The nine-grid stretches columns 10..115 of the top band: each of its
    // rows must be one colour there, or the stretch would smear a pattern.
    Rgba img = Decode("PlayGameBg.png");
    ASSERT_EQ(img.width, 126);
    for (int y = 0; y < 32; ++y)
        for (int x = 11; x < 116; ++x)
            for (int ch = 0; ch < 4; ++ch)
                ASSERT_EQ(img.At(x, y)[ch], img.At(10, y)[ch]) << "row " << y << " column " << x;
}

TEST(Artwork, NoPictureHasOpaqueMagenta) {
    for (const Picture& p : kPictures) {
        SCOPED_TRACE(p.name);
        Rgba img = Decode(p.name);
        ASSERT_EQ(img.width, p.width);
        long magenta = 0;
        for (size_t i = 0; i < img.px.size(); i += 4)
            magenta += img.px[i] == 0xFF && img.px[i + 1] == 0x00 && img.px[i + 2] == 0xFF &&
                       img.px[i + 3] == 0xFF;
        EXPECT_EQ(magenta, 0);
    }
}

// The offline view lies in the login panel too, whose colour key makes
// every pixel of pure green a hole; it is opaque, so nothing behind it
// shows through its own pixels either.
TEST(Artwork, OfflineViewIsOpaqueAndFreeOfTheColourKey) {
    for (const char* name : {"offlineBg.png", "retrybtn.png"}) {
        SCOPED_TRACE(name);
        Rgba img = Decode(name);
        ASSERT_GT(img.width, 0);
        long green = 0;
        long notOpaque = 0;
        for (size_t i = 0; i < img.px.size(); i += 4) {
            green += img.px[i] == 0x00 && img.px[i + 1] == 0xFF && img.px[i + 2] == 0x00;
            notOpaque += img.px[i + 3] != 0xFF;
        }
        EXPECT_EQ(green, 0);
        EXPECT_EQ(notOpaque, 0);
    }
}

TEST(Artwork, IconIsOne64PixelBitmapWithMask) {
    Bytes b = ReadFile("app.ico");
    ASSERT_GE(b.size(), 22u + 40u);
    // ICONDIR
    EXPECT_EQ(Le16(b, 0), 0u);
    EXPECT_EQ(Le16(b, 2), 1u) << "type icon";
    ASSERT_EQ(Le16(b, 4), 1u) << "one image";
    // ICONDIRENTRY
    EXPECT_EQ(b[6], 64) << "width";
    EXPECT_EQ(b[7], 64) << "height";
    EXPECT_EQ(b[8], 0) << "palette colours";
    EXPECT_EQ(Le16(b, 10), 1u) << "planes";
    EXPECT_EQ(Le16(b, 12), 32u) << "bits per pixel";
    EXPECT_EQ(Le32(b, 14), 16936u) << "image bytes";
    const uint32_t offset = Le32(b, 18);
    ASSERT_EQ(b.size(), size_t(offset) + 16936u);
    // BITMAPINFOHEADER, not a PNG
    EXPECT_NE(b[offset], 0x89) << "image is PNG-compressed";
    EXPECT_EQ(Le32(b, offset), 40u) << "header size";
    EXPECT_EQ(Le32(b, offset + 4), 64u) << "width";
    EXPECT_EQ(Le32(b, offset + 8), 128u) << "height of colour plus mask";
    EXPECT_EQ(Le16(b, offset + 12), 1u) << "planes";
    EXPECT_EQ(Le16(b, offset + 14), 32u) << "bits per pixel";
    EXPECT_EQ(Le32(b, offset + 16), 0u) << "compression";
    EXPECT_EQ(Le32(b, offset + 20), 16384u) << "image size";

    // The AND mask marks exactly the pixels whose alpha is 0; the emblem has
    // both opaque and clear pixels.
    const size_t pixels = offset + 40, mask = pixels + 16384;
    long clear = 0, opaque = 0, mismatched = 0;
    for (int row = 0; row < 64; ++row)
        for (int x = 0; x < 64; ++x) {
            unsigned char alpha = b[pixels + (size_t(row) * 64 + x) * 4 + 3];
            bool bit = (b[mask + size_t(row) * 8 + x / 8] >> (7 - x % 8)) & 1;
            clear += alpha == 0;
            opaque += alpha == 255;
            mismatched += bit != (alpha == 0);
        }
    EXPECT_EQ(mismatched, 0);
    EXPECT_GT(clear, 64);
    EXPECT_GT(opaque, 64 * 32);
}

}  // namespace
