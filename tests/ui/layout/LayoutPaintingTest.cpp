// Painting, checked on the pixels of an off-screen render: pictures loaded
// from PNG files through the window's picture table, source rectangles,
// nine-grids, per-pixel blending, masks, clipping and text colour.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/ui/readers/PngFixtureWriter.h"
#include "ui/RenderEngine.h"
#include "ui/ScopedWin.h"
#include "ui/SkinPackage.h"
#include "tests/ui/layout/LayoutTestWindow.h"

namespace layout_test {
namespace {

// Colours in these tests are 0x00RRGGBB, the form Surface::At returns once it has dropped the top
// byte. A COLORREF holds red and blue the other way round, so one can't be compared with these
// values directly.
const DWORD kBlack = 0x000000;
const DWORD kBlue = 0x0000FF;

// A picture whose every pixel tells where it came from.
Rgba GridPixel(int x, int y) {
    // In the 6 x 6 grid x and y run from 0 to 5, so red and green take the values 10, 50, 90, 130,
    // 170 and 210 and fit a byte. From x = 7 on, the sum would be 290 and wrap.
    return Rgba{static_cast<unsigned char>(40 * x + 10), static_cast<unsigned char>(40 * y + 10), 0x80, 255};
}

std::string Utf8(const std::wstring& text) {
    // A length of -1 makes the call count the terminating null too, so "ab" gives 3 and the string
    // gets 2 characters. A failed call gives 0, which the test on size turns into an empty string
    // instead of a huge length.
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size > 0 ? size - 1 : 0), '\0');
    // The call writes size bytes, one more than the string's length; the last is the null that
    // lands on the string's own terminator. With size 1 there is no character to convert.
    if (size > 1) ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, &out[0], size, nullptr, nullptr);
    return out;
}

// Gives the wide names that the tests hand to GetImage and AddImage and compare with the keys of
// GetImageLoadCounts. The sizes work as in Utf8.
std::wstring Utf8ToWide(const std::string& text) {
    const int size = ::MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
    std::wstring out(static_cast<std::size_t>(size > 0 ? size - 1 : 0), L'\0');
    if (size > 1) ::MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, &out[0], size);
    return out;
}

void WriteFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    // Without binary mode the runtime would put a carriage return before each 0x0A byte and spoil
    // the PNG data. The stream closes on return, so the file is complete before a window reads it.
    std::ofstream file(path.c_str(), std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The fixture pictures, written once into a folder of their own.
struct Pictures {
    // Ends in a backslash, so a file name can be appended as it is.
    std::string folder;

    Pictures() {
        wchar_t temp[MAX_PATH] = {};
        ::GetTempPathW(MAX_PATH, temp);
        // The process id keeps test processes that run at the same time from writing over each
        // other's pictures.
        folder = Utf8(temp) + "layout-painting-" + std::to_string(::GetCurrentProcessId()) + "\\";
        ::CreateDirectoryA(folder.c_str(), nullptr);

        std::vector<Rgba> grid;
        // Rows are the outer loop, so the pixel at (x, y) has index y * 6 + x, top row first.
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 6; ++x) grid.push_back(GridPixel(x, y));
        }
        WriteFile(folder + "grid.png", EncodeRgbaPng(6, 6, grid));
        // Every pixel is the same, so stretching the picture to any size can't change its colour
        // and only the blending is measured.
        WriteFile(folder + "half.png", EncodeRgbaPng(4, 4, std::vector<Rgba>(16, Rgba{200, 100, 50, 128})));
        // Three cells of 27 x 27 side by side: red from column 0, green from 27, blue from 54. The
        // colour on the screen therefore tells which source rectangle was drawn.
        std::vector<Rgba> strip;
        for (int y = 0; y < 27; ++y) {
            for (int x = 0; x < 81; ++x) {
                strip.push_back(x < 27 ? Rgba{255, 0, 0, 255} : x < 54 ? Rgba{0, 255, 0, 255} : Rgba{0, 0, 255, 255});
            }
        }
        WriteFile(folder + "strip.png", EncodeRgbaPng(81, 27, strip));
        // The first pixel has the colour that the mask cases cut out; the second, 0x0A141E, has to
        // survive the mask.
        WriteFile(folder + "magenta.png", EncodeRgbaPng(2, 1, {Rgba{255, 0, 255, 255}, Rgba{10, 20, 30, 255}}));
    }

    // Replaces every "{name}" with that picture's full path.
    std::string Expand(std::string text) const {
        // In "{grid}" the brace is at 0 and its partner at 5, so "grid" is taken and six
        // characters are replaced. The search goes on behind the inserted path, so text within the
        // path is not expanded again. The name is not checked against the files, which lets a case
        // ask for a picture that doesn't exist.
        for (std::size_t at = text.find('{'); at != std::string::npos; at = text.find('{', at)) {
            const std::size_t end = text.find('}', at);
            const std::string path = folder + text.substr(at + 1, end - at - 1) + ".png";
            text.replace(at, end - at + 1, path);
            at += path.size();
        }
        return text;
    }
};

const Pictures& Fixture() {
    // Built on the first call, which comes from a running test and not from the registration of
    // the cases, and shared by all later tests in the process. Tests that add files to the folder
    // must use names of their own.
    static const Pictures pictures;
    return pictures;
}

// Filled by position as {pixels, width}, so the order of these two fields matters to every test
// that renders.
struct Surface {
    std::vector<DWORD> pixels;
    int width;
    // Pixels lie row by row from the top. The index is not checked, so x and y must be inside the
    // render. The top byte is masked off because whatever alpha the drawing leaves there says
    // nothing about the visible colour.
    DWORD At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)] & 0xFFFFFF; }
    int Red(int x, int y) const { return static_cast<int>(At(x, y) >> 16); }
    int Green(int x, int y) const { return static_cast<int>((At(x, y) >> 8) & 0xFF); }
    int Blue(int x, int y) const { return static_cast<int>(At(x, y) & 0xFF); }
};

// Packs a grid pixel the way Surface::At returns it: (5, 5) is red 210, green 210, blue 0x80, so
// 0xD2D280.
DWORD GridColor(int x, int y) {
    const Rgba p = GridPixel(x, y);
    return (static_cast<DWORD>(p.red) << 16) | (static_cast<DWORD>(p.green) << 8) | p.blue;
}

// With corners of 2 the picture's columns and rows 0-1 and 4-5 are copied unscaled, so they have
// to match exactly. In a width of 30 the right corners start at x = 28, which must show column 4.
void ExpectNineGridCorners(const Surface& s, int width, int height) {
    for (int dy = 0; dy < 2; ++dy) {
        for (int dx = 0; dx < 2; ++dx) {
            EXPECT_EQ(GridColor(dx, dy), s.At(dx, dy)) << "top left " << dx << "," << dy;
            EXPECT_EQ(GridColor(4 + dx, dy), s.At(width - 2 + dx, dy)) << "top right";
            EXPECT_EQ(GridColor(dx, 4 + dy), s.At(dx, height - 2 + dy)) << "bottom left";
            EXPECT_EQ(GridColor(4 + dx, 4 + dy), s.At(width - 2 + dx, height - 2 + dy)) << "bottom right";
        }
    }
    // The top edge stretches columns 2-3 of row 0; the left edge rows 2-3 of column 0.
    EXPECT_EQ(10, s.Green(width / 2, 0));
    // Columns 2 and 3 have red 90 and 130, so a stretched pixel lies between the two whichever way
    // the stretch picks or mixes them. Green stays at 10 because only row 0 feeds this edge.
    EXPECT_GE(s.Red(width / 2, 0), 90);
    EXPECT_LE(s.Red(width / 2, 0), 130);
    EXPECT_EQ(10, s.Red(0, height / 2));
    EXPECT_GE(s.Green(0, height / 2), 90);
    EXPECT_LE(s.Green(0, height / 2), 130);
}

// Ignores the top byte, as Surface::At does. A count over the whole render also catches paint that
// lands outside the expected area.
int CountPixels(const Surface& s, DWORD color) {
    int count = 0;
    for (DWORD pixel : s.pixels) count += (pixel & 0xFFFFFF) == color ? 1 : 0;
    return count;
}

struct PaintCase {
    const char* label;
    const char* document;  // "{name}" stands for a fixture picture's path
    int width;
    int height;
    DWORD background;
    // Runs after the paint. It gets the window as well, so a case can look into the picture table
    // that the paint filled.
    std::function<void(const Surface&, LayoutTestWindow&)> check;
};

// Makes the test framework print the label of a failing case; without it the output would be the
// raw bytes of the structure.
std::ostream& operator<<(std::ostream& out, const PaintCase& c) { return out << c.label; }

class LayoutPaintingTest : public ::testing::TestWithParam<PaintCase> {};

TEST_P(LayoutPaintingTest, Paints) {
    const PaintCase& c = GetParam();
    LayoutTestWindow window;
    ASSERT_TRUE(window.Create(0, 0, c.width, c.height));
    // The placeholders are expanded only here, so the case table itself needs no fixture files
    // when it is registered.
    ASSERT_TRUE(window.Build(Fixture().Expand(c.document)));
    Surface surface{window.Render(c.background), c.width};
    // Must come before the check, since Surface::At reads the vector without testing the index.
    ASSERT_EQ(static_cast<std::size_t>(c.width * c.height), surface.pixels.size());
    c.check(surface, window);
}

// The labels become test names, so they must be unique and hold only letters, digits and
// underscores. In SourceLimitedToThePicture the source reaches to 200,99 in a picture of 81 x 27;
// an all blue result shows that it is cut back to the blue cell and then stretched.
INSTANTIATE_TEST_SUITE_P(
    Render, LayoutPaintingTest,
    ::testing::Values(
        PaintCase{"NineGridCornersUnscaled", R"(<Window><Container><VerticalLayout bkimage="file='{grid}' corner='2,2,2,2'"/></Container></Window>)",
                  30, 20, kBlack, [](const Surface& s, LayoutTestWindow&) { ExpectNineGridCorners(s, 30, 20); }},
        PaintCase{"NineGridBlendedInTransparentWindow", R"(<Window bktrans="true"><Container><VerticalLayout bkimage="file='{grid}' corner='2,2,2,2'"/></Container></Window>)",
                  30, 20, kBlack,
                  [](const Surface& s, LayoutTestWindow& w) {
                      ExpectNineGridCorners(s, 30, 20);
                      // The table's key is the path as it stands in the expanded document.
                      const TImageInfo* picture = w.Manager().GetImage(Utf8ToWide(Fixture().folder + "grid.png").c_str());
                      // Inside a lambda a failed assertion leaves only the lambda, which is enough
                      // to keep the next line from reading through a null pointer.
                      ASSERT_NE(nullptr, picture);
                      EXPECT_TRUE(picture->bAlpha);  // forced: the picture itself is opaque
                  }},
        PaintCase{"PremultipliedOverBackground", R"(<Window><Container><VerticalLayout bkimage="{half}"/></Container></Window>)",
                  8, 8, kBlue,
                  [](const Surface& s, LayoutTestWindow&) {
                      // (200,100,50) at alpha 128 is stored as (100,50,25); over blue
                      // 255 it gives 25 + 255 * 127 / 255.
                      EXPECT_NEAR(100, s.Red(4, 4), 1);
                      // The tolerance of 1 lets either rounding of the division pass.
                      EXPECT_NEAR(50, s.Green(4, 4), 1);
                      EXPECT_NEAR(152, s.Blue(4, 4), 1);
                  }},
        PaintCase{"SourceCellOfAStrip", R"(<Window><Container><Button float="true" pos="0,0,27,27" normalimage="file='{strip}' source='27,0,54,27'"/></Container></Window>)",
                  40, 30, kBlack,
                  [](const Surface& s, LayoutTestWindow&) {
                      // 729 green pixels mean the cell is drawn at its own size. The pixel checks
                      // below pin its place: 26 is the last column and row inside, 27 the first
                      // outside, as right and bottom edges are exclusive.
                      EXPECT_EQ(27 * 27, CountPixels(s, 0x00FF00));
                      EXPECT_EQ(0x00FF00u, s.At(0, 0));
                      EXPECT_EQ(0x00FF00u, s.At(26, 26));
                      EXPECT_EQ(kBlack, s.At(27, 0));
                      EXPECT_EQ(kBlack, s.At(0, 27));
                  }},
        PaintCase{"SourceLimitedToThePicture", R"(<Window><Container><VerticalLayout bkimage="file='{strip}' source='54,0,200,99'"/></Container></Window>)",
                  30, 30, kBlack, [](const Surface& s, LayoutTestWindow&) { EXPECT_EQ(30 * 30, CountPixels(s, 0x0000FF)); }},
        PaintCase{"MaskCutsHoles", R"(<Window><Container><Button float="true" pos="0,0,2,1" normalimage="file='{magenta}' mask='0xffff00ff'"/></Container></Window>)",
                  10, 10, kBlue,
                  [](const Surface& s, LayoutTestWindow&) {
                      // The masked pixel is a hole that shows the background, while its opaque
                      // neighbour (10, 20, 30) arrives unchanged.
                      EXPECT_EQ(kBlue, s.At(0, 0));
                      EXPECT_EQ(0x0A141Eu, s.At(1, 0));
                  }},
        PaintCase{"MissingPictureNotDrawn", R"(<Window><Container><VerticalLayout bkimage="file='{no-such-picture}'"/></Container></Window>)",
                  10, 10, kBlue,
                  [](const Surface& s, LayoutTestWindow& w) {
                      EXPECT_EQ(100, CountPixels(s, kBlue));
                      // A picture that failed to load is reported as null, the same as one that
                      // was never asked for; GetImageLoadCounts is what tells the two apart.
                      EXPECT_EQ(nullptr, w.Manager().GetImage(Utf8ToWide(Fixture().folder + "no-such-picture.png").c_str()));
                  }},
        PaintCase{"ChildrenClippedToTheirParent", R"(<Window><HorizontalLayout><VerticalLayout width="10"><Button float="true" pos="0,0,30,10" normalimage="file='{strip}' source='0,0,27,27'"/></VerticalLayout></HorizontalLayout></Window>)",
                  40, 10, kBlack,
                  [](const Surface& s, LayoutTestWindow&) {
                      // The button is 30 wide in a parent 10 wide, so x = 9 is the last column
                      // painted and 10 x 10 = 100 pixels remain.
                      EXPECT_EQ(0xFF0000u, s.At(9, 5));
                      EXPECT_EQ(kBlack, s.At(10, 5));
                      EXPECT_EQ(100, CountPixels(s, 0xFF0000));
                  }},
        PaintCase{"LaterSiblingsAndStatePictureOnTop", R"(<Window><Container><VerticalLayout bkimage="file='{strip}' source='0,0,27,27'"/><Button bkimage="file='{strip}' source='0,0,27,27'" normalimage="file='{strip}' source='54,0,81,27'"/></Container></Window>)",
                  12, 12, kBlack, [](const Surface& s, LayoutTestWindow&) { EXPECT_EQ(144, CountPixels(s, 0x0000FF)); }},
        PaintCase{"HiddenControlNotPainted", R"(<Window><Container><VerticalLayout visible="false" bkimage="file='{strip}' source='0,0,27,27'"/></Container></Window>)",
                  12, 12, kBlack, [](const Surface& s, LayoutTestWindow&) { EXPECT_EQ(144, CountPixels(s, kBlack)); }},
        PaintCase{"LabelColourIgnoresAlpha", R"(<Window><Container><Label text="█████ WWWW" textcolor="#00FFFBF0"/></Container></Window>)",
                  200, 40, kBlack,
                  [](const Surface& s, LayoutTestWindow&) {
                      // The text colour has alpha 0 and must still be drawn. The solid blocks in
                      // the text give pixels of the pure colour, where thin smoothed strokes may
                      // give only mixtures. How many there are depends on the font, so one is
                      // enough.
                      EXPECT_GT(CountPixels(s, 0xFFFBF0), 0) << "no pixel in the label's colour";
                  }},
        PaintCase{"EmptyLabelDrawsNothing", R"(<Window><Container><Label text="" textcolor="#FFFFFFFF"/></Container></Window>)",
                  50, 20, kBlack, [](const Surface& s, LayoutTestWindow&) { EXPECT_EQ(1000, CountPixels(s, kBlack)); }}),
    [](const ::testing::TestParamInfo<PaintCase>& info) { return std::string(info.param.label); });

TEST(LayoutPaintingPictureTableTest, FirstMaskWins) {
    LayoutTestWindow window;
    ASSERT_TRUE(window.Create(0, 0, 10, 10));
    // Each button is as wide as the picture, so columns aren't stretched and the second button
    // starts at x = 2. Only the first names a mask.
    ASSERT_TRUE(window.Build(Fixture().Expand(
        R"(<Window><HorizontalLayout><Button width="2" normalimage="file='{magenta}' mask='0xffff00ff'"/><Button width="2" normalimage="file='{magenta}'"/></HorizontalLayout></Window>)")));
    const Surface s{window.Render(kBlue), 10};
    // Both buttons draw the picture that the first use loaded, with its hole.
    EXPECT_EQ(kBlue, s.At(0, 0));
    EXPECT_EQ(0x0A141Eu, s.At(1, 0));
    EXPECT_EQ(kBlue, s.At(2, 0));
    EXPECT_EQ(0x0A141Eu, s.At(3, 0));
    const TImageInfo* picture = window.Manager().GetImage(Utf8ToWide(Fixture().folder + "magenta.png").c_str());
    ASSERT_NE(nullptr, picture);
    // The record keeps the mask it was loaded with, although the later use of the same name gave
    // none.
    EXPECT_EQ(0xFFFF00FFu, picture->dwMask);
    EXPECT_EQ(2, picture->nX);
}

// A 1 x 1 bitmap of the renderer's kind, fully opaque in the given colour.
HBITMAP OpaquePixelBitmap(DWORD rgb) {
    BYTE* bits = nullptr;
    HBITMAP bitmap = CRenderEngine::CreateARGB32Bitmap(nullptr, 1, 1, &bits);
    // The alpha byte has to be set by hand: with 0 there, a blended draw would leave the pixel
    // invisible. The bits belong to the bitmap and are valid only as long as it is.
    if (bitmap != nullptr) *reinterpret_cast<DWORD*>(bits) = 0xFF000000u | rgb;
    return bitmap;
}

TEST(LayoutPaintingPictureTableTest, AddedPictureComesBeforeTheFiles) {
    LayoutTestWindow window;
    ASSERT_TRUE(window.Create(0, 0, 4, 4));
    ASSERT_TRUE(window.Build(R"(<Window><Container><VerticalLayout bkimage="Logo.png"/></Container></Window>)"));
    HBITMAP bitmap = OpaquePixelBitmap(0x102030);
    ASSERT_NE(nullptr, bitmap);
    // The picture is added after the layout was built and before it is painted, so this holds only
    // if the paint looks the name up at the time it draws.
    ASSERT_NE(nullptr, window.Manager().AddImage(L"Logo.png", bitmap, 1, 1, false));
    EXPECT_EQ(nullptr, window.Manager().AddImage(L"Logo.png", bitmap, 1, 1, false));  // the name is taken
    const Surface s{window.Render(kBlack), 4};
    EXPECT_EQ(16, CountPixels(s, 0x102030));
}

// The first background the first paint draws is decoded from the moment
// the layout is attached, on another thread; the paint takes it. A
// hidden control's background is not it, nor is any other picture.
TEST(LayoutPaintingPictureTableTest, FirstPaintsBackgroundIsDecodedAheadAndTakenByThePaint) {
    // The hidden control comes first in the document, so a search that ignored visibility would
    // pick the strip. The button's picture is visible but is no background, so it has to wait for
    // the paint.
    const std::string document = Fixture().Expand(
        "<Window><Container><VerticalLayout visible=\"false\" bkimage=\"{strip}\"/>"
        "<VerticalLayout bkimage=\"{grid}\"><Button float=\"true\" pos=\"0,0,2,1\" "
        "normalimage=\"file='{magenta}' mask='0xffff00ff'\"/></VerticalLayout></Container></Window>");
    const std::wstring grid = Utf8ToWide(Fixture().folder + "grid.png");
    const std::wstring magenta = Utf8ToWide(Fixture().folder + "magenta.png");
    {
        // Closed before its first paint, with its decoding under way.
        LayoutTestWindow closedEarly;
        ASSERT_TRUE(closedEarly.Create(0, 0, 6, 6));
        ASSERT_TRUE(closedEarly.Build(document));
    }
    LayoutTestWindow window;
    ASSERT_TRUE(window.Create(0, 0, 6, 6));
    ASSERT_TRUE(window.Build(document));
    // The load is counted as soon as the layout is built. The strip and the masked picture must be
    // absent here.
    EXPECT_EQ((std::map<std::wstring, int>{{grid, 1}}), window.Manager().GetImageLoadCounts());
    EXPECT_EQ(nullptr, window.Manager().GetImage(grid.c_str())) << "taken before any paint asked for it";

    const Surface s{window.Render(kBlack), 6};
    // Window and picture are both 6 x 6, so the background is drawn unscaled and its last pixel
    // must match exactly.
    EXPECT_EQ(GridColor(5, 5), s.At(5, 5));
    EXPECT_EQ(0x0A141Eu, s.At(1, 0));
    EXPECT_NE(nullptr, window.Manager().GetImage(grid.c_str()));
    // The grid still counts 1, so the paint used the picture decoded ahead and did not load the
    // file a second time. The strip never appears, as its control stays hidden.
    EXPECT_EQ((std::map<std::wstring, int>{{grid, 1}, {magenta, 1}}), window.Manager().GetImageLoadCounts());
}

TEST(LayoutPaintingPictureTableTest, AddedPictureComesBeforeABackgroundDecodedAhead) {
    LayoutTestWindow window;
    ASSERT_TRUE(window.Create(0, 0, 4, 4));
    ASSERT_TRUE(window.Build(Fixture().Expand(R"(<Window><Container><VerticalLayout bkimage="{grid}"/></Container></Window>)")));
    const std::wstring grid = Utf8ToWide(Fixture().folder + "grid.png");
    HBITMAP bitmap = OpaquePixelBitmap(0x102030);
    ASSERT_NE(nullptr, bitmap);
    // The file exists and its decoding has been started, yet the name must still be free. The
    // result is one flat colour on all 16 pixels, which the grid picture could not give.
    ASSERT_NE(nullptr, window.Manager().AddImage(grid.c_str(), bitmap, 1, 1, false));
    const Surface s{window.Render(kBlack), 4};
    EXPECT_EQ(16, CountPixels(s, 0x102030));
}

TEST(LayoutPaintingPictureTableTest, FailedPictureIsLoadedOncePerWindow) {
    // One picture that is not there yet, one whose bytes are no PNG.
    const std::string late = Fixture().folder + "late-" + std::to_string(::GetTickCount()) + ".png";
    // This file can be opened and read, so its failure comes from decoding, whereas the late
    // picture fails because there is no file. Both ways of failing have to be remembered.
    WriteFile(Fixture().folder + "not-a-png.png", {'P', '5', ' ', '1', ' ', '1', ' ', '2', '5', '5', '\n', 0x10});
    // The late picture's full path is put in directly, since braces would add the folder and the
    // extension again. Its tick count keeps a file left by an earlier run from being found.
    const std::string document = Fixture().Expand(
        "<Window><HorizontalLayout><VerticalLayout width=\"2\" bkimage=\"file='" + late +
        "'\"/><VerticalLayout width=\"2\" bkimage=\"file='{not-a-png}'\"/></HorizontalLayout></Window>");
    const std::wstring lateName = Utf8ToWide(late);
    const std::wstring brokenName = Utf8ToWide(Fixture().folder + "not-a-png.png");

    LayoutTestWindow first;
    ASSERT_TRUE(first.Create(0, 0, 4, 4));
    ASSERT_TRUE(first.Build(document));
    // Several paints come before the file appears and one after it, so a retry at any of them
    // would raise the load count above 1 or change the pixels.
    for (int paint = 0; paint < 3; ++paint) first.Render(kBlack);
    WriteFile(late, EncodeRgbaPng(1, 1, {Rgba{0x10, 0x20, 0x30, 255}}));
    const Surface afterwards{first.Render(kBlack), 4};
    EXPECT_EQ(16, CountPixels(afterwards, kBlack)) << "the window tried the failed picture again";
    const std::map<std::wstring, int> loads = first.Manager().GetImageLoadCounts();
    EXPECT_EQ((std::map<std::wstring, int>{{lateName, 1}, {brokenName, 1}}), loads);

    // Another window tries for itself, and finds the picture now there.
    LayoutTestWindow second;
    ASSERT_TRUE(second.Create(0, 0, 4, 4));
    ASSERT_TRUE(second.Build(document));
    const Surface fresh{second.Render(kBlack), 4};
    // The late picture fills its control, 2 wide and 4 high, so 8 pixels. The other half stays
    // black because the broken file fails in this window too.
    EXPECT_EQ(8, CountPixels(fresh, 0x102030));
    ::DeleteFileA(late.c_str());
}

// The renderer blends unscaled pieces between its own bitmaps itself; every
// alpha, over every kind of destination pixel, must come out as the
// system's blend makes it, wherever the piece lands, and bitmaps of other
// makers still get the system's blend.
enum class SurfaceMaker { Renderer, OtherTopDown, OtherBottomUp };

struct BlendTarget {
    const char* label;
    SurfaceMaker maker;
    RECT clip;  // empty: none
    // In every case 256 x 2, the size of the picture, because only an unscaled piece is under test
    // here. It may reach beyond the surface.
    RECT dest;
};

std::ostream& operator<<(std::ostream& out, const BlendTarget& t) { return out << t.label; }

// One column for each alpha from 0 to 255. The height of 3 is one row more than the picture has,
// so it can be drawn at different rows and leaves pixels that must stay as they were.
const int kBlendWidth = 256;
const int kBlendHeight = 3;

// A surface whose pixels, by their place in the picture (not in memory),
// are of every alpha and colour, premultiplied or not.
struct BlendSurface {
    ScopedMemoryDC dc{nullptr};
    ScopedBitmap bitmap;
    // Points into the bitmap's own memory and is null if the bitmap couldn't be made; a test must
    // check it before it calls At or Pixels.
    DWORD* bits = nullptr;
    bool bottomUp = false;

    explicit BlendSurface(SurfaceMaker maker) : bottomUp(maker == SurfaceMaker::OtherBottomUp) {
        BYTE* pixels = nullptr;
        if (maker == SurfaceMaker::Renderer) {
            bitmap = ScopedBitmap(CRenderEngine::CreateARGB32Bitmap(nullptr, kBlendWidth, kBlendHeight, &pixels));
        } else {
            BITMAPINFO info = {};
            info.bmiHeader.biSize = sizeof(info.bmiHeader);
            info.bmiHeader.biWidth = kBlendWidth;
            // A negative height makes a bitmap whose first row in memory is the top one; a
            // positive height puts the bottom row first. At 32 bits a pixel the rows have no
            // padding, so a row is exactly kBlendWidth values.
            info.bmiHeader.biHeight = bottomUp ? kBlendHeight : -kBlendHeight;
            info.bmiHeader.biPlanes = 1;
            info.bmiHeader.biBitCount = 32;
            void* made = nullptr;
            bitmap = ScopedBitmap(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &made, nullptr, 0));
            pixels = static_cast<BYTE*>(made);
        }
        bits = reinterpret_cast<DWORD*>(pixels);
        for (int y = 0; bits != nullptr && y < kBlendHeight; ++y) {
            // The product wraps in unsigned arithmetic, and an odd factor gives each index a
            // different value. Index 1 becomes 0x9E3779B1, whose blue is above its alpha, so it is
            // not premultiplied. The pattern depends on the place alone, so surfaces of all makers
            // start out equal.
            for (int x = 0; x < kBlendWidth; ++x) At(x, y) = static_cast<DWORD>(static_cast<unsigned>(y * kBlendWidth + x) * 2654435761u);
        }
    }
    // In a bottom-up surface row 0 of the picture is row 2 in memory. It returns a reference, so
    // the constructor fills the pixels through the same mapping that Pixels reads them by.
    DWORD& At(int x, int y) const { return bits[(bottomUp ? kBlendHeight - 1 - y : y) * kBlendWidth + x]; }
    std::vector<DWORD> Pixels() const {
        std::vector<DWORD> pixels;
        for (int y = 0; y < kBlendHeight; ++y) {
            for (int x = 0; x < kBlendWidth; ++x) pixels.push_back(At(x, y));
        }
        return pixels;
    }
};

class UnscaledBlendTest : public ::testing::TestWithParam<BlendTarget> {};

// The same piece is drawn twice onto equal surfaces, by DrawImage on one of the maker under test
// and by AlphaBlend on one of the renderer's kind. The results are then compared in picture order,
// which makes a bottom-up surface comparable with a top-down one.
TEST_P(UnscaledBlendTest, GivesTheSystemsBlend) {
    const BlendTarget& t = GetParam();
    std::vector<Rgba> pixels;
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < kBlendWidth; ++x) {
            const unsigned char a = static_cast<unsigned char>(x);
            const unsigned char b = static_cast<unsigned char>(255 - x);
            // Row 0 keeps one colour while alpha rises from 0 to 255. In row 1 alpha falls as red
            // rises, so x = 255 has full red at alpha 0 and must come out as nothing.
            pixels.push_back(y == 0 ? Rgba{200, 100, 50, a} : Rgba{a, b, 7, b});
        }
    }
    const std::string path = Fixture().folder + "alphas.png";
    WriteFile(path, EncodeRgbaPng(kBlendWidth, 2, pixels));
    std::vector<unsigned char> bytes;
    LoadPictureBytes(Utf8ToWide(path).c_str(), bytes);
    TImageInfo* picture = CRenderEngine::DecodeImage(bytes, 0);
    ASSERT_NE(nullptr, picture);
    const RECT part = {0, 0, kBlendWidth, 2};
    const RECT none = {0, 0, 0, 0};
    // Larger than any target, so this rectangle cuts nothing off and only the clip region set on
    // the device context limits the drawing.
    const RECT everywhere = {-1000, -1000, 1000, 1000};

    BlendSurface ours(t.maker);
    BlendSurface system(SurfaceMaker::Renderer);
    ASSERT_NE(nullptr, ours.bits);
    ASSERT_NE(nullptr, system.bits);
    {
        // The block ends the selections before the picture is freed, since a bitmap can't be
        // deleted while it is selected. The flush at its end is needed because GDI may batch its
        // calls, and reading the bits earlier could show old pixels.
        ScopedSelectObject selectOurs(ours.dc.Get(), ours.bitmap.Get());
        ScopedSelectObject selectSystem(system.dc.Get(), system.bitmap.Get());
        if (!::IsRectEmpty(&t.clip)) {
            ::IntersectClipRect(ours.dc.Get(), t.clip.left, t.clip.top, t.clip.right, t.clip.bottom);
            ::IntersectClipRect(system.dc.Get(), t.clip.left, t.clip.top, t.clip.right, t.clip.bottom);
        }
        CRenderEngine::DrawImage(ours.dc.Get(), picture->hBitmap, t.dest, everywhere, part, none, true);

        ScopedMemoryDC source(nullptr);
        ScopedSelectObject selectPicture(source.Get(), picture->hBitmap);
        // A constant alpha of 255 leaves the blend to each pixel's own alpha; AC_SRC_ALPHA takes
        // the source colours as premultiplied.
        const BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        ::AlphaBlend(system.dc.Get(), t.dest.left, t.dest.top, kBlendWidth, 2, source.Get(), 0, 0, kBlendWidth, 2,
                     blend);
        ::GdiFlush();
    }
    CRenderEngine::FreeImage(picture);
    // A new surface shows the starting pattern. If the system's blend had drawn nothing, two
    // untouched surfaces would match and the comparison would prove nothing.
    const std::vector<DWORD> untouched = BlendSurface(SurfaceMaker::Renderer).Pixels();
    const std::vector<DWORD> expected = system.Pixels();
    const std::vector<DWORD> actual = ours.Pixels();
    ASSERT_NE(untouched, expected) << "the system's blend drew nothing";
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Stops at the first difference. The index is y * 256 + x, so pixel 300 is column 44 of
        // row 1.
        ASSERT_EQ(expected[i], actual[i]) << "pixel " << i << std::hex << ": " << expected[i] << " against " << actual[i];
    }
}

// In RenderersPartlyOffTheSurface the piece starts at x = -20 and y = 2, so picture column 20
// lands on x = 0 and only the picture's first row is on the surface. An error in the source offset
// would show as shifted alphas.
INSTANTIATE_TEST_SUITE_P(
    Targets, UnscaledBlendTest,
    ::testing::Values(BlendTarget{"Renderers", SurfaceMaker::Renderer, {0, 0, 0, 0}, {0, 0, kBlendWidth, 2}},
                      BlendTarget{"RenderersLowerRows", SurfaceMaker::Renderer, {0, 0, 0, 0}, {0, 1, kBlendWidth, 3}},
                      BlendTarget{"RenderersClipped", SurfaceMaker::Renderer, {10, 0, 100, 2}, {0, 0, kBlendWidth, 2}},
                      BlendTarget{"RenderersPartlyOffTheSurface", SurfaceMaker::Renderer, {0, 0, 0, 0},
                                  {-20, 2, kBlendWidth - 20, 4}},
                      BlendTarget{"OtherTopDown", SurfaceMaker::OtherTopDown, {0, 0, 0, 0}, {0, 1, kBlendWidth, 3}},
                      BlendTarget{"OtherBottomUp", SurfaceMaker::OtherBottomUp, {0, 0, 0, 0}, {0, 1, kBlendWidth, 3}}),
    [](const ::testing::TestParamInfo<BlendTarget>& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace layout_test

namespace layout_test {
namespace {

struct IconCase {
    const char* label;
    // In memory order, left pixel first, ready to be copied straight into the bitmap's bits.
    DWORD colour[2];       // 0xAARRGGBB of the colour bitmap, straight alpha
    BYTE maskRow;          // AND mask bits, first pixel in the top bit
    DWORD expected[2];     // the record's premultiplied pixels
};

std::ostream& operator<<(std::ostream& out, const IconCase& c) { return out << c.label; }

class IconPictureTest : public ::testing::TestWithParam<IconCase> {};

TEST_P(IconPictureTest, BecomesAPremultipliedRecord) {
    const IconCase& c = GetParam();
    BYTE* bits = nullptr;
    ScopedBitmap colour(CRenderEngine::CreateARGB32Bitmap(nullptr, 2, 1, &bits));
    ASSERT_TRUE(colour.IsValid());
    std::memcpy(bits, c.colour, sizeof(c.colour));
    const BYTE maskBits[2] = {c.maskRow, 0};  // rows of a monochrome bitmap are WORD-aligned
    ScopedBitmap mask(::CreateBitmap(2, 1, 1, 1, maskBits));
    // TRUE makes an icon and not a cursor, so the hot spot of 0, 0 is ignored. The icon gets
    // copies of both bitmaps, which stay owned by the scoped objects here.
    ICONINFO info = {TRUE, 0, 0, mask.Get(), colour.Get()};
    HICON icon = ::CreateIconIndirect(&info);
    ASSERT_NE(nullptr, icon);

    // The icon is destroyed before the record is read, so the record must hold pixels of its own.
    TImageInfo* record = CRenderEngine::LoadImageFromHICON(icon);
    ::DestroyIcon(icon);
    ASSERT_NE(nullptr, record);
    EXPECT_EQ(2, record->nX);
    EXPECT_EQ(1, record->nY);
    EXPECT_TRUE(record->bAlpha);
    ASSERT_NE(nullptr, record->pBits);
    const DWORD* pixels = reinterpret_cast<const DWORD*>(record->pBits);
    EXPECT_EQ(c.expected[0], pixels[0]) << std::hex << pixels[0];
    EXPECT_EQ(c.expected[1], pixels[1]) << std::hex << pixels[1];
    CRenderEngine::FreeImage(record);
}

// In AlphaChannel 0xC86432 at alpha 0x80 becomes 200 * 128 / 255 = 100, then 50 and 25, so
// 0x80643219. In MaskOnly both alphas are 0, so the mask decides: its top bit makes the first
// pixel transparent, and the clear bit after it makes the second opaque with its colour kept.
INSTANTIATE_TEST_SUITE_P(
    Icons, IconPictureTest,
    ::testing::Values(IconCase{"AlphaChannel", {0x80C86432, 0xFF0A141E}, 0x00, {0x80643219, 0xFF0A141E}},
                      IconCase{"MaskOnly", {0x00C86432, 0x000A141E}, 0x80, {0x00000000, 0xFF0A141E}}),
    [](const ::testing::TestParamInfo<IconCase>& info) { return std::string(info.param.label); });

// A null handle must give a null record, not one without pixels.
TEST(IconPictureTest, NoIconNoRecord) { EXPECT_EQ(nullptr, CRenderEngine::LoadImageFromHICON(nullptr)); }

}  // namespace
}  // namespace layout_test
