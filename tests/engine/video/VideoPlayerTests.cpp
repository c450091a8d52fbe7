/*
 * Drives a VideoPlayer with sample films and a loopback server, then checks the pictures, sounds,
 * subtitles and events that come of it. The fixture gathers the player's events in one list, which
 * Open empties once a film has shown its first frame or failed, so that a test reads the events of
 * its own later steps. The tests move time on through the frame helpers before they look at a
 * result.
 */
#include "engine/async/FrameLoop.h"
#include "engine/core/Collections.h"
#include "engine/core/Limits.h"
#include "engine/device/ProcessMemory.h"
#include "engine/graphics/Texture.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/Files.h"
#include "engine/ui/ViewBuilder.h"
#include "engine/video/VideoOutputs.h"
#include "engine/video/VideoPlayer.h"
#include "support/engine/Frames.h"
#include "support/engine/LoopbackServer.h"
#include "support/engine/Pixels.h"
#include "support/engine/Sounds.h"
#include "support/engine/Videos.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

using namespace Testing;
using enum VideoEventKind;

class Video : public GraphicsTest {
protected:
    VideoPlayer* Player = SceneObject::Create()->AddComponent<VideoPlayer>();
    std::string Path = WriteSampleVideo();
    std::vector<VideoEventKind> Events;
    VideoError LastError = VideoError::None;

    Video() {
        // The handler writes into the fixture through a captured pointer, so no event may come
        // once the fixture is gone. LastError is set by events of every kind, so a later one that
        // carries None resets it.
        Player->PlaybackEvent += [this](VideoPlayer*, VideoEventKind kind, VideoError error) {
            Events.push_back(kind);
            LastError = error;
        };
    }

    // Returns on either outcome, so a caller that expects a failure looks at LastError afterwards.
    // The first clear keeps an earlier error from ending the wait at once. A failed assertion
    // leaves this helper but not the test that called it.
    void Open(const std::string& path, bool autoPlay, MediaPathKind kind = MediaPathKind::AbsolutePathOrUrl) {
        Events.clear();
        Player->OpenMedia(kind, path, autoPlay);
        ASSERT_TRUE(RunUntil([&] { return Contains(Events, FirstFrameReady) || Contains(Events, Error); }));
        Events.clear();
    }

    // Takes the distance of two colours over all four channels, so a slight loss passes: 0.04 off
    // in each channel gives 0.08, while 0.2 off in one is too much.
    bool Shows(Color color, int row = 30) const {
        return (Player->Picture()->GetPixel(32, row) - color).ToVector4().Magnitude() < 0.1f;
    }
};

TEST_F(Video, ShowsTheRightFrameAndSubtitleAfterSeeksInBothDirections) {
    Open(Path, false);
    EXPECT_NEAR(Player->Duration(), 3, 0.1);
    EXPECT_TRUE(Shows(Color::Red));
    EXPECT_TRUE(Shows(Color::Black, 5));
    ASSERT_EQ(Player->TextTracks(), (std::vector<MediaTrack>{{"English", "eng"}, {"Deutsch", "deu"}}));
    Player->SetActiveTextTrack(1);

    // The stops go forwards, back twice, forwards a little and past the end. Those at 0.95 and 1
    // lie on either side of the change from red to green, and 99 in a film of about three seconds
    // must land on its last colour.
    const std::tuple<double, Color, const char*> stops[] = {{2.5, Color::Blue, ""},
                                                            {1.95, Color::Green, "Hallo"},
                                                            {0.95, Color::Red, ""},
                                                            {1, Color::Green, "Hallo"},
                                                            {99, Color::Blue, ""}};
    for (const auto& [time, color, subtitle] : stops) {
        Events.clear();
        Player->Seek(time);
        RunFrames();
        EXPECT_TRUE(Shows(color)) << time;
        EXPECT_EQ(Player->SubtitleText(), subtitle) << time;
        EXPECT_EQ(Events, (std::vector{StartedSeeking, FinishedSeeking}));
    }
}

TEST_F(Video, PlaysPausesFinishesOnceAndStartsAgainAfterARewind) {
    Open(Path, true);
    RunFor(1.5s);
    Player->Pause();
    // Longer than the whole film, so a player that ran on would no longer show green.
    RunFor(5s);
    EXPECT_TRUE(Player->IsPaused());
    EXPECT_TRUE(Shows(Color::Green));

    Player->Play();
    RunFor(5s);
    // The list was last emptied in Open, so this also shows that Pause adds no event and that the
    // seconds spent at the end do not finish the film twice.
    EXPECT_EQ(Events, (std::vector{Unpaused, FinishedPlaying}));
    EXPECT_EQ(Player->CurrentTime(), Player->Duration());

    Player->Rewind(false);
    Player->Play();
    EXPECT_GT(Listen(), 0.1f);
    EXPECT_TRUE(Shows(Color::Red));
}

TEST_F(Video, TheActiveAudioTrackIsHeardUnlessMuted) {
    Open(Path, true);
    EXPECT_GT(Listen(), 0.1f);
    Player->Muted = true;
    EXPECT_LT(Listen(), 0.01f);
    Player->Muted = false;
    Player->SetActiveAudioTrack(1);
    EXPECT_LT(Listen(), 0.01f);
    EXPECT_THROW(Player->SetActiveAudioTrack(2), ArgumentOutOfRangeException);
}

TEST_F(Video, ThePictureIsDrawnUprightAndFittedOrCropped) {
    using namespace Ui;
    Handle<VideoImage> image;
    Node()
        .Screen()
        .Children({Box("Backdrop", Color::White).Stretch(),
                   Node("Picture").At(Align::BottomLeft).Size(400).Set(&VideoImage::Player, Player).Into(image)})
        .Build();
    Open(Path, false);
    RunFrames();
    const Bitmap fitted = Display::Capture();
    // Red at the higher place and black at the lower one match rows 30 and 5 of the picture
    // itself. The white is the backdrop, seen where the fitted picture leaves part of its box
    // free.
    EXPECT_THAT(PixelAt(fitted, {200, 280}), IsColor(Color::Red, 12));
    EXPECT_THAT(PixelAt(fitted, {200, 120}), IsColor(Color::Black, 12));
    EXPECT_THAT(PixelAt(fitted, {200, 380}), IsColor(Color::White));

    image->SetScaleMode(VideoScaleMode::ScaleAndCrop);
    RunFrames();
    EXPECT_THAT(PixelAt(Display::Capture(), {200, 380}), IsColor(Color::Red, 12));
}

TEST_F(Video, ADownloadSendsItsHeadersAndReportsAStall) {
    LoopbackServer server;
    server.Serve("/video.mp4",
                 {.Body = std::string(AsText(Files::ReadBytes(Path))), .How = LoopbackServer::Delivery::Stalled});
    Player->RequestHeaders.Set("X-Key", "open");
    // Open would not do here, as it waits for a first frame that the stalled server holds back,
    // and then drops the events read below.
    Player->OpenMedia(MediaPathKind::AbsolutePathOrUrl, server.Url("/video.mp4"), true);
    ASSERT_TRUE(RunUntil([&] { return Player->IsStalled(); }));
    server.Release();
    ASSERT_TRUE(RunUntil([&] { return Player->IsPlaying(); }));
    EXPECT_EQ(Events.front(), Stalled);
    EXPECT_EQ(Events.end()[-2], Unstalled);
    EXPECT_EQ(server.Requests().at(0).Headers.Find("X-Key"), "open");
}

// A film without end is refused at its ceiling, and what came of it is let go of as it fails, also while its player
// is out of view and hears of the failure only once it is shown again: the film is skipped, and the next one may be
// as large.
TEST_F(Video, AFilmWithoutEndIsRefusedAndLetGoOf) {
    LoopbackServer server;
    server.Serve("/endless.mp4", {.Body = std::string(1 << 20, 'f'), .How = LoopbackServer::Delivery::Endless});
    // Signed, so that a heap that shrinks below its start gives a negative difference and not a
    // huge one.
    const auto held = [] { return static_cast<std::int64_t>(AllocatedHeapBytes().value()); };
    const std::int64_t before = held();
    Player->SetEnabled(false);
    Player->OpenMedia(MediaPathKind::AbsolutePathOrUrl, server.Url("/endless.mp4"), true);
    ASSERT_TRUE(RunUntil([] { return !FrameLoop::HasBackgroundWork(); }));
    RunFrames(2);
    EXPECT_LT(held() - before, std::int64_t{Limits::LARGEST_FILM / 8}) << "the refused film is held";

    Player->SetEnabled(true);
    ASSERT_TRUE(RunUntil([&] { return Contains(Events, Error); }));
    EXPECT_EQ(LastError, VideoError::LoadFailed);
    RunFrames(2);
    EXPECT_LT(held() - before, std::int64_t{Limits::LARGEST_FILM / 8}) << "the skipped film is held";
}

TEST_F(Video, MissingAndBrokenFilesGiveAnError) {
    const Bytes whole = Files::ReadBytes(Path);
    Files::WriteBytes(Path + ".cut", std::span(whole).first(whole.size() / 2));
    for (const auto& path : {Path + ".missing", Path + ".cut"}) {
        Open(path, true);
        EXPECT_EQ(LastError, VideoError::LoadFailed) << path;
        EXPECT_FALSE(Player->IsPlaying());
    }
    Open("../../../../../../.." + Path, true, MediaPathKind::RelativeToDataFolder);
    EXPECT_EQ(LastError, VideoError::LoadFailed);

    Bytes scrambled = whole;
    // Spoils the first half except for its first 2000 bytes, so the film needs at least 4000 bytes
    // for the range to be valid. The damage may be reported on opening or during play, which is
    // why the run below outlasts the film.
    std::fill(scrambled.begin() + 2000, scrambled.begin() + static_cast<long>(whole.size() / 2), 0xFF);
    Files::WriteBytes(Path, scrambled);
    Open(Path, true);
    RunFor(4s);
    EXPECT_NE(LastError, VideoError::None);
}

} // namespace
} // namespace Engine
