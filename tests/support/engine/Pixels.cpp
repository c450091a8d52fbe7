/*
 * Measures pictures for the tests: single pixels, counts of matching or differing ones, the widths
 * of lines of text, and contrast. The colour comparisons go through AreClose, so a tolerance means
 * the same in each of them. Points outside the picture make PixelAt throw, and with it the scan
 * for ink, whereas the contrast is taken over the part of the area that lies inside.
 */
#include "support/engine/Pixels.h"

#include <climits>
#include <fstream>

namespace Testing {

using namespace Engine;

Color32 PixelAt(const Bitmap& picture, Vector2 point) {
    // Rounding down, unlike cutting off the fraction, keeps -0.5 from passing as pixel 0.
    const int x = Math::FloorToInt(point.x);
    const int y = Math::FloorToInt(point.y);
    if (x < 0 || y < 0 || x >= picture.Width || y >= picture.Height)
        throw std::out_of_range(point.ToString() + " lies outside the picture.");
    return picture.At(x, y);
}

// In a picture 200 wide, 0.5 reads column 100. A fraction of 1 lies just past the last pixel and
// throws.
Color32 PixelAtFraction(const Bitmap& picture, float x, float y) {
    return PixelAt(picture, Vector2(x, y) * Vector2Int{picture.Width, picture.Height}.ToVector2());
}

// Alpha counts like the colours, so equal colours of different opacity are not close.
bool AreClose(Color32 a, Color32 b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
           std::abs(a.a - b.a) <= tolerance;
}

MATCHER_P2(IsCloseTo, expected, tolerance, "is close to " + testing::PrintToString(expected)) {
    return AreClose(arg, expected, tolerance);
}

testing::Matcher<Color32> IsColor(Color expected, int tolerance) { return IsCloseTo(Color32(expected), tolerance); }

int CountPixels(const Bitmap& picture, Color color, int tolerance) {
    const Color32 wanted(color);
    return static_cast<int>(
        std::ranges::count_if(picture.Pixels, [&](Color32 pixel) { return AreClose(pixel, wanted, tolerance); }));
}

int CountDifferences(const Bitmap& a, const Bitmap& b, int tolerance) {
    // Pixels are compared by their index, which means the same place only in pictures of one size.
    if (a.Width != b.Width || a.Height != b.Height) throw std::invalid_argument("The pictures differ in size.");
    int count = 0;
    for (size_t i = 0; i < a.Pixels.size(); ++i) count += !AreClose(a.Pixels[i], b.Pixels[i], tolerance);
    return count;
}

// Neighbouring rows with ink make up one line, and a row without ink ends it. A line's width is
// that of its widest row, not of all its rows together: rows with ink from 10 to 19 and from 12 to
// 25 give 14, not 16.
std::vector<int> WidthsOfInkedLines(const Bitmap& picture, Rect area, bool lightInk) {
    std::vector<int> widths;
    bool wasInked = false;
    // Goes down from the top, since y counts from the bottom. Both edges are included, so the area
    // has to end inside the picture.
    for (int y = Math::FloorToInt(area.YMax()); y >= Math::FloorToInt(area.y); --y) {
        int left = INT_MAX, right = -1;
        for (int x = Math::FloorToInt(area.x); x <= Math::FloorToInt(area.XMax()); ++x) {
            const Color32 pixel = PixelAt(picture, Vector2(float(x), float(y)));
            const int lightness = pixel.r + pixel.g + pixel.b;
            // Compares the sum of three channels: light ink is above 600 and dark ink below 540.
            // The shades between count as neither.
            if (lightInk ? lightness > 3 * 200 : lightness < 3 * 180)
                left = std::min(left, x), right = std::max(right, x);
        }
        // The first row with ink after an empty one opens a new line, which the following rows
        // widen.
        if (right >= 0 && !wasInked) widths.push_back(0);
        if (right >= 0) widths.back() = std::max(widths.back(), right - left + 1);
        wasInked = right >= 0;
    }
    return widths;
}

float ContrastWithin(const Bitmap& picture, Rect area) {
    // Each starts at the opposite extreme, so that the pixels can only draw them towards what is
    // there.
    Color darkest = Color::White;
    Color lightest = Color::Black;
    // The far edges are left out here: an area from 10 to 20 reads 10 to 19.
    for (int y = std::max(0, Math::FloorToInt(area.y)); y < std::min(picture.Height, Math::FloorToInt(area.YMax()));
         ++y) {
        for (int x = std::max(0, Math::FloorToInt(area.x)); x < std::min(picture.Width, Math::FloorToInt(area.XMax()));
             ++x) {
            const Color pixel(picture.At(x, y));
            if (pixel.RelativeLuminance() < darkest.RelativeLuminance()) darkest = pixel;
            if (pixel.RelativeLuminance() > lightest.RelativeLuminance()) lightest = pixel;
        }
    }
    return Color::ContrastRatio(darkest, lightest);
}

void SavePicture(const Bitmap& picture, const std::string& name) {
    const char* folder = std::getenv("QUDA_PICTURES");
    if (!folder) return;
    std::filesystem::create_directories(folder);
    const std::vector<uint8_t> bytes = ImageCodec::EncodePng(picture);
    std::ofstream(std::filesystem::path(folder) / (name + ".png"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::ssize(bytes));
}

} // namespace Testing
