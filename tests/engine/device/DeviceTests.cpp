/*
 * Checks how the screen's shape, web links, memory figures, the profiler switch and console output
 * answer. The screen is set and turned through static calls, so each step of a screen test builds
 * on the one before. Links go to a recorder instead of a real opener, and standard output is
 * captured, so both can be compared as text.
 */
#include "engine/core/Console.h"
#include "engine/core/Exception.h"
#include "engine/device/Device.h"
#include "engine/device/ProcessMemory.h"
#include "engine/device/Profiler.h"
#include "engine/device/UrlOpener.h"

#include <gmock/gmock.h>

namespace Engine {
namespace {

using enum ScreenOrientation;

TEST(Device, AFixedOrientationReshapesTheScreenAndMovesTheCutOut) {
    EXPECT_GT(Screen::Width(), Screen::Height());
    const int cutOut = Screen::SafeInsets().Left;
    ASSERT_GT(cutOut, 0);

    Screen::SetOrientation(LandscapeRight);
    EXPECT_EQ(Screen::SafeInsets().Right, cutOut);

    Screen::SetOrientation(Portrait);
    // Turning the device must not undo the fixed orientation: the screen stays upright, with the
    // cut-out at its top.
    Device::Hold(LandscapeLeft);
    EXPECT_LT(Screen::Width(), Screen::Height());
    EXPECT_EQ(Screen::SafeInsets().Top, cutOut);
}

TEST(Device, AutoRotationFollowsTheHandOnlyWhereAllowed) {
    Screen::SetAutoRotation({.Portrait = false, .PortraitUpsideDown = false});
    Device::Hold(LandscapeRight);
    EXPECT_EQ(Screen::Orientation(), LandscapeRight);
    Device::Hold(Portrait);
    EXPECT_EQ(Screen::Orientation(), LandscapeRight);
    // The defaults allow portrait again, and the screen turns without another Hold, since the
    // device is still held that way.
    Screen::SetAutoRotation({});
    EXPECT_EQ(Screen::Orientation(), Portrait);
}

TEST(Device, TheSurfaceTakesTheShapeThatTheHostGivesIt) {
    Device::Resize(300, 500);
    EXPECT_EQ(Screen::CurrentResolution(), (Resolution{300, 500, 60}));
    EXPECT_EQ(Screen::Orientation(), Portrait);
}

struct RecordingOpener final : IUrlOpener {
    std::vector<std::string> Opened;
    bool Open(const std::string& url) override {
        Opened.push_back(url);
        return true;
    }
};

TEST(UrlOpener, HandsOnOnlyWebAddressesWholeAndEscaped) {
    const auto recorder = std::make_shared<RecordingOpener>();
    UrlOpener::Use(recorder);
    EXPECT_TRUE(UrlOpener::Open("https://help.example.test/a b?q=1;rm -rf"));
    EXPECT_TRUE(UrlOpener::Open("HTTP://Help.Example.TEST"));
    // Other schemes, an option, a bare path, an empty text and a web address without a host are
    // refused, and none may reach the recorder.
    for (const char* refused :
         {"file:///etc/passwd", "javascript:alert(1)", "ftp://files.test/x", "--help", "http://", "/usr/bin/env", ""})
        EXPECT_FALSE(UrlOpener::Open(refused)) << refused;
    EXPECT_THAT(recorder->Opened,
                testing::ElementsAre("https://help.example.test/a%20b?q=1;rm%20-rf", "http://help.example.test/"));
}

TEST(Diagnostics, MemoryFiguresAreRealAndTheMissingOnesSayNothing) {
    const auto reserved = ReservedHeapBytes();
    const auto before = AllocatedHeapBytes();
    ASSERT_TRUE(reserved && before);
    // The block takes 64 << 20 = 67,108,864 bytes and lives to the end of the test, so the
    // allocated figure must have grown by at least that much.
    const std::vector<char> block(64 << 20, 'x');
    EXPECT_GE(*AllocatedHeapBytes(), *before + block.size());
    EXPECT_GE(*ReservedHeapBytes(), *AllocatedHeapBytes());
    EXPECT_EQ(GraphicsDriverMemoryBytes(), std::nullopt);

    // Switching on is refused with an exception, while switching off is accepted.
    EXPECT_THROW(Profiler::SetEnabled(true), NotSupportedException);
    Profiler::SetEnabled(false);
    EXPECT_FALSE(Profiler::IsEnabled());
}

TEST(Console, WritesWholeLinesToStandardOutput) {
    testing::internal::CaptureStdout();
    Console::WriteLine("JSON saved to /tmp/a.json");
    Console::WriteLine("");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "JSON saved to /tmp/a.json\n\n");
}

} // namespace
} // namespace Engine
