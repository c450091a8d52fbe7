#include "agents/video-player/VideoPlayerPresentation.h"
#include "content/host-services/IQudaWexaService.h"
#include "engine/device/Device.h"
#include "engine/input/ScreenSearch.h"
#include "engine/media/MediaEncoder.h"
#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"
#include "services/tracking/TrackingEventFactory.h"
#include "support/engine/Gestures.h"
#include "support/engine/LoopbackServer.h"
#include "support/engine/Pixels.h"
#include "support/engine/Videos.h"
#include "support/services/ServicesHost.h"

#include <climits>
#include <set>

namespace QudaPlatform {
namespace {

using namespace Testing;

/// Has a token for one address only.
struct TokenService final : Object, virtual IQudaWexaService {
    Entries GetAuthHeader(const std::string& host, const std::optional<std::string>&, ServiceBackend) override {
        return host.ends_with("/locked.mp4") ? Entries{{"X-TAVO-EdgeAuth", "ticket"}} : Entries{};
    }
    IQudaWexaService* SetTimeout(int) override { return this; }
    Task<> RetrieveValidKeychain(ServiceBackend, CancellationToken) override { return {}; }
    std::optional<Entries> GetLoadedKeychainForEnvironment(ServiceBackend) override { return {}; }
};

struct VideoAgent : GraphicsTest {
    Ref<ServicesHost> Host = Make<ServicesHost>();
    Ref<IVideoPlayerControl> Video;

    VideoAgent() {
        Host->Factory->WexaService = Make<TokenService>();
        Video =
            Host->Create<IVideoPlayerControl>(CreateVideoPlayerOptions{Host->Factory->PlatformAppSettingsController});
    }
    bool Hears(const char* event) {
        return RunUntil([&] { return Contains(Host->EventNames, event); });
    }
};

TEST_F(VideoAgent, PicksTracksScrubsAndReportsTheViewing) {
    const auto reports = Host->Collect<TrackingCustomEventArgument>();
    const auto plays = std::make_shared<std::vector<TrackingEvent>>();
    Host->Tracking->TrackingEvent += [plays](const TrackingEvent& event) {
        if (event.Event.Identifier().ends_with("/play_event/jsonschema/1-0-0")) plays->push_back(event);
    };
    Video->Show(VideoPlayerConfiguration{.ContentPath = WriteSampleVideo(), .AutoPlay = false, .Locale = "de-DE"});
    ASSERT_TRUE(Hears("VideoPlaybackPausedEventArgument"));
    RunFor(1s);
    Tap(Vector2(300, 300));
    RunFor(1s);
    Drag(ScreenCenterOf(FindTappable("Handle")), ScreenCenterOf(SceneObject::Find("Bar")));
    RunFor(0.5s);
    SavePicture(Display::Capture(), "video");
    const auto* player = FindComponent<VideoPlayer>();
    EXPECT_EQ(player->SubtitleText(), "Hallo");
    EXPECT_EQ(player->ActiveAudioTrack(), 1);
    EXPECT_NEAR(player->CurrentTime(), 1.5, 0.1);
    EXPECT_FALSE(Video->IsPlaying());

    Tap("PlaybackButton");
    EXPECT_TRUE(Hears("VideoPlaybackCompletedEventArgument"));
    Video->Stop();
    EXPECT_EQ(reports->at(0).EventIdentifier, "quda-video-playback");

    // Each media event carries the player's state as its last context, without the members that it never knows.
    ASSERT_FALSE(plays->empty());
    EXPECT_EQ(plays->front().Event.TrackingData().ToString(), "{}");
    const TrackingContext::Reading state = plays->front().TrackingContexts.back().Read();
    EXPECT_EQ(state.Identifier, "iglu:com.snowplowanalytics.snowplow/media_player/jsonschema/2-0-0");
    EXPECT_EQ(state.TrackingData["mediaType"], "video");
    for (const char* unknown : {"fullscreen", "livestream", "pictureInPicture", "quality"})
        EXPECT_FALSE(state.TrackingData.Contains(unknown)) << unknown;
    EXPECT_TRUE(Host->RefreshRate->GetAllHighRefreshRateRefreshables().empty());
}

TEST_F(VideoAgent, ALoopingVideoStartsOverAndTheSoundButtonIsRemembered) {
    const auto reports = Host->Collect<TrackingCustomEventArgument>();
    const auto loops = Host->Collect<VideoPlaybackLoopedEventArgument>();
    Video->Show(VideoPlayerConfiguration{.ContentPath = WriteSampleVideo()});
    Video->Stop();
    EXPECT_TRUE(reports->empty()) << "A video that never showed a picture was reported.";

    bool isShown = false;
    Video->Show(VideoPlayerConfiguration{.ContentPath = WriteSampleVideo(), .Loop = true, .AnimateIn = false},
                [&] { isShown = true; });
    EXPECT_TRUE(isShown);
    ASSERT_TRUE(RunUntil([&] { return loops->size() == 2; }, 20s));
    EXPECT_FALSE(Contains(Host->EventNames, "VideoPlaybackCompletedEventArgument"));

    Tap(Vector2(300, 300));
    RunFor(1s);
    Tap("AudioButton");
    EXPECT_FALSE(Host->Factory->PlatformAppSettingsController->GetVideoAudioStatus());
    Video->Show(VideoPlayerConfiguration{.ContentPath = WriteSampleVideo()});
    EXPECT_TRUE(FindComponent<VideoPlayer>()->Muted);
}

// The subtitle is white: over a light film it could not be read without something dark behind it.
TEST_F(VideoAgent, ASubtitleCanBeReadOverAWhiteFilm) {
    const VideoDescription white{.Width = 64,
                                 .Height = 36,
                                 .FramesPerSecond = 10,
                                 .FrameCount = 30,
                                 .Paint = [](int, std::span<uint8_t> pixels) { std::ranges::fill(pixels, 255); },
                                 .SubtitleTracks = {{{"English", "eng"}, {{0.2, 2.8, "Power on!"}}}}};
    const auto path = Folders::TemporaryCache() / "white.mp4";
    Files::WriteBytes(path, MediaEncoder::EncodeMp4(white));
    Video->Show(VideoPlayerConfiguration{.ContentPath = path.string(), .Locale = "en-US", .AnimateIn = false});
    RunFor(1.2s);
    ASSERT_EQ(FindComponent<VideoPlayer>()->SubtitleText(), "Power on!");
    const Bitmap picture = Display::Capture();
    SavePicture(picture, "video-subtitle-over-white");
    // Just below the words, in the middle, where nothing of the film's own is drawn but the film.
    const Rect words = ScreenRectOf(FindComponent<VideoSubtitles>()->GetComponentInChildren<Text>()->GetSceneObject());
    const auto contrastAt = [&](float x) {
        return Color::ContrastRatio(Color::White, Color(PixelAt(picture, {x, words.YMin() - 2})));
    };
    EXPECT_GE(contrastAt(words.Center().x), 4.5f);
    EXPECT_LT(contrastAt(words.XMin() + 2), 1.5f) << "the band is as wide as the words, not the film";
}

// The band behind the words was fitted before the film's words of the frame were set: a line stood a frame without its
// band, and a long line after a short one a frame on the short one's. In every frame both ends of the words' ink stand
// on the band.
TEST_F(VideoAgent, ANewLineOfWordsStandsOnABandAsLongAsItInTheFrameThatItComes) {
    const VideoDescription grey{
        .Width = 64,
        .Height = 36,
        .FramesPerSecond = 10,
        .FrameCount = 20,
        .Paint = [](int, std::span<uint8_t> pixels) { std::ranges::fill(pixels, 128); },
        .SubtitleTracks = {{{"English", "eng"}, {{0.2, 0.8, "Go"}, {0.8, 2, "And now the words run a good way on"}}}}};
    const auto path = Folders::TemporaryCache() / "grey.mp4";
    Files::WriteBytes(path, MediaEncoder::EncodeMp4(grey));
    Video->Show(VideoPlayerConfiguration{
        .ContentPath = path.string(), .Locale = "en-US", .AnimateIn = false, .EnableOverlay = false});
    const auto* player = FindComponent<VideoPlayer>();
    const Text& text = *FindComponent<VideoSubtitles>()->GetComponentInChildren<Text>();
    std::set<std::string> lines;
    while (player->CurrentTime() < 1.2) {
        RunFrames(1);
        if (text.GetText().empty()) continue;
        lines.insert(text.GetText());
        const Bitmap picture = Display::Capture();
        const Rect area = ScreenRectOf(text.GetSceneObject());
        int left = INT_MAX, right = -1;
        for (int y = Math::FloorToInt(area.y); y < Math::FloorToInt(area.YMax()); ++y)
            for (int x = Math::FloorToInt(area.x); x < Math::FloorToInt(area.XMax()); ++x)
                if (const Color32 pixel = PixelAt(picture, Vector2(float(x), float(y))); pixel.r > 200 && pixel.b > 200)
                    left = std::min(left, x), right = std::max(right, x);
        ASSERT_GE(right, 0) << "no words drawn for '" << text.GetText() << "'";
        // Beside the ink at each end, just below the words, where only the band is dark.
        for (const float x : {left - 3.0f, right + 3.0f})
            ASSERT_GE(Color::ContrastRatio(Color::White, Color(PixelAt(picture, {x, area.YMin() - 2}))), 4.5f)
                << "'" << text.GetText() << "' at " << player->CurrentTime() << " s, beside x " << x;
    }
    EXPECT_EQ(lines.size(), 2u);
}

// The play button stands in the middle of the film, raised above a line of words where the screen is too low for both:
// a player whose window is made lower under it places the button where one opened in the low window does, and so does
// a player made as low within a screen that stays as it is, as a card may make it.
TEST_F(VideoAgent, ThePlayButtonFollowsTheScreenAndThePlayerAsTheyChange) {
    const auto path = Folders::TemporaryCache() / "low.mp4";
    Files::WriteBytes(path, MediaEncoder::EncodeMp4(
                                {.Width = 64,
                                 .Height = 36,
                                 .FramesPerSecond = 10,
                                 .FrameCount = 30,
                                 .Paint = [](int, std::span<uint8_t> pixels) { std::ranges::fill(pixels, 90); }}));
    const auto buttonAt = [] {
        return ScreenRectOf(SceneObject::Find("PlaybackButton")).Center().y / Screen::Height();
    };
    const auto openAt = [&] {
        Host->EventNames.clear();
        Video->Show(VideoPlayerConfiguration{.ContentPath = path.string(), .AutoPlay = false, .AnimateIn = false});
        EXPECT_TRUE(Hears("VideoPlaybackPausedEventArgument"));
        RunFrames(2);
        return buttonAt();
    };
    Device::Resize(1260, 300);
    const float low = openAt();
    Video->Hide({});
    Device::Resize(1260, 900);
    const float tall = openAt();
    EXPECT_FLOAT_EQ(tall, 0.5f) << "in the middle where there is room";
    ASSERT_GT(low, tall) << "not raised above the words in a low window";

    Device::Resize(1260, 300);
    RunFrames(3);
    EXPECT_FLOAT_EQ(buttonAt(), low);

    Device::Resize(1260, 900);
    RunFrames(3);
    ASSERT_FLOAT_EQ(buttonAt(), tall);
    RectTransform& player = *FindComponent<VideoPlayerPresentation>()->GetRectTransform();
    // Its lower third: a low player in a tall screen.
    player.SetAnchors({0, 0}, {1, 1 / 3.0f});
    player.SetSizeDelta({0, 0});
    RunFrames(3);
    const float moved = buttonAt();
    Video->Hide({});
    const float opened = openAt();
    ASSERT_GT(opened, tall / 3) << "not raised above the words in a low player";
    EXPECT_FLOAT_EQ(moved, opened) << "the button stayed where the taller player had it";
}

// The film's first frame took the place of its cover one frame before the picture had it: the screen stood black
// behind the pause button.
TEST_F(VideoAgent, TheFirstFrameIsShownAsTheSpinnerMakesWayForThePauseButton) {
    Device::Describe(Device::SimulatedTablet());
    const VideoDescription red{.Width = 128,
                               .Height = 72,
                               .FramesPerSecond = 12,
                               .FrameCount = 24,
                               .Paint = [](int, std::span<uint8_t> pixels) {
                                   for (size_t i = 0; i < pixels.size(); i += 4)
                                       std::ranges::copy(std::array<uint8_t, 4>{220, 30, 30, 255}, &pixels[i]);
                               }};
    LoopbackServer server;
    const Bytes film = MediaEncoder::EncodeMp4(red);
    server.Serve("/assembly.mp4", {std::string(film.begin(), film.end())});
    Video->Show(VideoPlayerConfiguration{.ContentPath = server.Url("/assembly.mp4"), .Loop = false});
    ASSERT_TRUE(RunUntil([] { return FindTappable("PlaybackButton") != nullptr; }));
    const Bitmap picture = Display::Capture();
    SavePicture(picture, "video-first-frame");
    // Beside the pause button, through the fading overlay.
    EXPECT_GT(PixelAtFraction(picture, 0.25f, 0.5f).r, 150);
}

TEST_F(VideoAgent, ATokenGoesOnlyToItsOwnAddressAndABadOneFails) {
    LoopbackServer server;
    server.Serve("/locked.mp4", {Files::ReadText(WriteSampleVideo())});
    const auto errors = Host->Collect<VideoPlaybackErrorEventArgument>();
    Video->Show(VideoPlayerConfiguration{.ContentPath = server.Url("/locked.mp4")});
    ASSERT_TRUE(Hears("VideoPlaybackStartedEventArgument"));
    Video->Show(VideoPlayerConfiguration{.ContentPath = server.Url("/gone.mp4")});
    ASSERT_TRUE(Hears("VideoPlaybackErrorEventArgument"));
    EXPECT_EQ(server.Requests().front().Headers.Find("X-TAVO-EdgeAuth"), "ticket");
    EXPECT_FALSE(server.Requests().back().Headers.Find("X-TAVO-EdgeAuth"));
    EXPECT_EQ(errors->at(0).ExceptionType->Error, "Failed to load content with path: " + server.Url("/gone.mp4"));
}

// A film that cannot be played, gone from the server or damaged, takes its spinner away and offers no play button: the
// spinner stood for good over a film that would never come, as if it still loaded.
TEST_F(VideoAgent, AFilmThatCannotBePlayedTakesItsSpinnerAway) {
    LoopbackServer server;
    server.Serve("/damaged.mp4", {std::string(4096, 'x')});
    const auto errors = Host->Collect<VideoPlaybackErrorEventArgument>();
    const auto spinnerShows = [] { return !Engine::ScreenSearch::FindActive("LoadingSpinner/Brick").empty(); };
    for (const char* film : {"/gone.mp4", "/damaged.mp4"}) {
        SCOPED_TRACE(film);
        const std::size_t before = errors->size();
        Video->Show(VideoPlayerConfiguration{.ContentPath = server.Url(film)});
        ASSERT_TRUE(spinnerShows()) << "no spinner while the film loads";
        ASSERT_TRUE(RunUntil([&] { return errors->size() > before; }));
        RunFrames(2);
        EXPECT_FALSE(spinnerShows());
        EXPECT_TRUE(Engine::ScreenSearch::FindActive("PlaybackButton").empty());
        // A tap on the film brings its controls back, as ever, but not the play button.
        Tap(Vector2(300, 300));
        RunFrames(30);
        EXPECT_TRUE(Engine::ScreenSearch::FindActive("PlaybackButton").empty());
        EXPECT_FALSE(spinnerShows());
    }
}

// A film that comes too slowly to be played, and without its length, is reported once as stalled for too long,
// however long it stays stalled: the report came again on every frame after the first.
TEST_F(VideoAgent, AFilmThatStaysStalledIsReportedOnce) {
    LoopbackServer server;
    server.Serve("/slow.mp4", {.Body = std::string(4 * 1024, 'x'), .How = LoopbackServer::Delivery::Trickle});
    const auto errors = Host->Collect<VideoPlaybackErrorEventArgument>();
    Video->Show(VideoPlayerConfiguration{.ContentPath = server.Url("/slow.mp4")});
    ASSERT_TRUE(RunUntil([&] { return !errors->empty(); }));
    EXPECT_TRUE(dynamic_cast<const VideoPlayerBufferingTimeoutException*>(errors->front().ExceptionType.get()))
        << errors->front().ExceptionType->Error;
    RunFor(2s);
    EXPECT_EQ(errors->size(), 1u);
}

} // namespace

} // namespace QudaPlatform
