#pragma once

#include "engine/graphics/Display.h"
#include "support/engine/Frames.h"

#include <gmock/gmock.h>
#include <vector>

namespace Testing {

/// A test that fails on any GL error of its own.
class GraphicsTest : public testing::Test {
protected:
    ~GraphicsTest() override {
        EXPECT_EQ(Engine::Display::GlErrorCount(), _errorsBefore) << "The log has the GL errors.";
    }

private:
    // The driver's count is of the whole process.
    int _errorsBefore = Engine::Display::GlErrorCount();
};

/// The pixel at a screen point, or at fractions of the width and height; both count from the bottom left.
Engine::Color32 PixelAt(const Engine::Bitmap& picture, Engine::Vector2 point);
Engine::Color32 PixelAtFraction(const Engine::Bitmap& picture, float x, float y);

/// Whether no channel differs by more than the tolerance, out of 255.
bool AreClose(Engine::Color32 a, Engine::Color32 b, int tolerance = 3);
/// `EXPECT_THAT(PixelAt(...), IsColor(Color::Red))`.
testing::Matcher<Engine::Color32> IsColor(Engine::Color expected, int tolerance = 3);
int CountPixels(const Engine::Bitmap& picture, Engine::Color color, int tolerance = 3);
int CountDifferences(const Engine::Bitmap& a, const Engine::Bitmap& b, int tolerance = 0);
/// How wide the ink of each line of a dark (or light) text is within that area of the picture, from its first line
/// down.
std::vector<int> WidthsOfInkedLines(const Engine::Bitmap& picture, Engine::Rect area, bool lightInk = false);
/// The readability guidelines' contrast between the darkest and the lightest pixel within that area of the picture:
/// over the rectangle of a text, what its ink reaches against the ground that it is written on.
float ContrastWithin(const Engine::Bitmap& picture, Engine::Rect area);

/// For looking at: writes NAME.png into the folder that QUDA_PICTURES names, and does nothing when that is not set.
void SavePicture(const Engine::Bitmap& picture, const std::string& name);

} // namespace Testing
