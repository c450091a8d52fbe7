/*
 * Drives the celebration screen without the hub around it and checks when its figures, confetti
 * and panels move and where they are drawn. One fixture instantiates the screen from its template,
 * gives it a theme and confetti colours and shows it; the tests then hand it builders, start a
 * celebration and step frames. The timing tests compare the engine's clock, the images' alpha and
 * the panels' positions with expected values, while the drawing tests switch images on and off and
 * compare captured screens pixel by pixel. Builders are set before a celebration starts, because
 * the times at which it moves on depend on how many there are.
 */
#include "co-building/avatars/AvatarFullImage.h"
#include "co-building/hub/CelebrationDuzeScreenPresentation.h"
#include "co-building/protocol/Builder.h"
#include "co-building/themes/AvatarDataManager.h"
#include "co-building/themes/VarnelFranchiseData.h"
#include "co-building/themes/VarnelFranchiseFactory.h"
#include "engine/async/Time.h"
#include "engine/device/Device.h"
#include "engine/device/Screen.h"
#include "engine/graphics/Display.h"
#include "support/engine/Frames.h"
#include "support/engine/Gestures.h"
#include "support/engine/Pixels.h"
#include "support/services/ServicesHost.h"
#include "visualizer/confetti/ParticleEffects.h"

#include <fmt/format.h>

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Testing;

/// The celebration's view on its own, with the default co-building theme's avatars.
struct CelebrationView : GraphicsTest {
    // Host and Themes have their initialisers at their declarations, so both exist when this body
    // runs and uses Host->Root and Theme(). The theme and colours go in before Show, and two
    // frames pass so that a test body starts on a view that has already been updated.
    CelebrationView() {
        View = ObjectTemplate::Get(CelebrationDuzeScreenPresentation::TEMPLATE_PATH)
                   .Instantiate<CelebrationDuzeScreenPresentation>(Host->Root);
        View->SetFranchiseData(Theme());
        View->SetConfettiColours(Color::Red, Color::Blue);
        View->Show(nullptr);
        RunFrames(2);
    }
    // Gives null when the current theme's data is of another type, because the cast is checked at
    // run time.
    VarnelFranchiseData* Theme() const { return dynamic_cast<VarnelFranchiseData*>(Themes->CurrentFranchiseData()); }
    // Ids count up from b-0. No two of the first sixteen builders share an avatar, as 3 and 16
    // have no common factor.
    static std::vector<std::shared_ptr<Builder>> Builders(int count) {
        std::vector<std::shared_ptr<Builder>> builders;
        for (int i = 0; i < count; ++i) {
            auto builder = std::make_shared<Builder>();
            builder->Id = "b-" + std::to_string(i);
            // Multiplies first and then takes the remainder: builders 0 to 7 get avatars 0, 3, 6,
            // 9, 12, 15, 2 and 5.
            builder->AvatarIndex = 3 * i % 16;
            builders.push_back(builder);
        }
        return builders;
    }
    /// The time from now until the figure's picture is first seen, and until it has fully faded in.
    static float AlphaOf(const AvatarFullImage& image) { return image._image->GetColor().a; }

    // Stands before View because members are destroyed in reverse order: the handle to the view
    // goes first and the host that it was instantiated under goes last.
    Ref<ServicesHost> Host = Make<ServicesHost>();
    Ref<FranchiseManager> Themes =
        Make<FranchiseManager>(Make<VarnelFranchiseFactory>(AvatarDataManager::LoadFromResources()));
    // The tests that go through several devices destroy the view and assign a new one here, so
    // helpers must read View afresh instead of keeping a pointer to the old one.
    Handle<CelebrationDuzeScreenPresentation> View;
};

// Steps one frame at a time and notes the first frame at which each event is seen, then compares
// those times with the schedule. The tolerance of 0.05 s covers the distance between an event and
// the frame that shows it.
TEST_F(CelebrationView, FourBuildersAppearOneByOneFromOneSecondLeaveFromThreeAndTheCelebrationEndsAtFive) {
    View->SetBuilders(Builders(4));
    // Fatal on failure, since the loop below indexes the images from 0 to 3.
    ASSERT_EQ(View->UserImages().size(), 4);
    EXPECT_FALSE(View->AvatarContainer()->GetSceneObject()->ActiveSelf()) << "off until the celebration";
    std::optional<double> ended;
    // A value of -1 means not seen yet. It also fails the checks after the loop, so a figure that
    // never appears or never leaves is reported there.
    std::vector<double> appeared(4, -1), leaving(4, -1);
    const double start = Time::Now();
    View->StartCelebrationAnimation([&] { ended = Time::Now() - start; });
    EXPECT_TRUE(View->AvatarContainer()->GetSceneObject()->ActiveSelf());
    EXPECT_TRUE(View->IsCelebrationAnimationPlaying());
    EXPECT_EQ(View->ConfettiImages()[0]->GetColor(), Color(1, 1, 1, 1)) << "confetti at once";
    bool confettiCleared = false;
    // The limit of 8 s lets a celebration that never calls back fail at the check of ended instead
    // of looping for good.
    while (!ended && Time::Now() - start < 8) {
        RunFrames(1);
        const double now = Time::Now() - start;
        for (int i = 0; i < 4; ++i) {
            const float alpha = AlphaOf(*View->UserImages()[i]);
            // Only the first frame with any alpha counts, so this is the start of the fade and not
            // its end.
            if (appeared[i] < 0 && alpha > 0) appeared[i] = now;
            // A figure at rest has its lower anchor at 1, and another value after 2.5 s is taken
            // as the start of its leaving. The bar at 2.5 s keeps anchor values from the time of
            // its coming in from being counted.
            const float anchor = View->UserImages()[i]->GetRectTransform()->AnchorMin().y;
            if (appeared[i] >= 0 && leaving[i] < 0 && now > 2.5 && anchor != 1) leaving[i] = now;
        }
        // The flag lets the time be checked once, on the first frame with transparent confetti;
        // later frames are transparent too and would fail the check.
        if (!confettiCleared && View->ConfettiImages()[0]->GetColor().a == 0) {
            confettiCleared = true;
            EXPECT_NEAR(now, 2.0, 0.05);
        }
        // Four builders at 0.1 s each after the first second give 1 + 0.4 = 1.4 s, and 0.05 s of
        // slack makes 1.45. The figures are still on the screen then, so this flag tells of the
        // coming in and not of the whole celebration.
        if (now > 1.45) EXPECT_FALSE(View->IsCelebrationAnimationPlaying()) << "the show sequence ends at 1.4 s";
    }
    for (int i = 0; i < 4; ++i) {
        // Builder 0 is due at 1.0 s and builder 3 at 1.3 s, whereas all four leave together at 3.0
        // s.
        EXPECT_NEAR(appeared[i], 1.0 + 0.1 * i, 0.05) << "builder " << i;
        EXPECT_NEAR(leaving[i], 3.0, 0.05) << "builder " << i;
    }
    ASSERT_TRUE(ended.has_value());
    EXPECT_NEAR(*ended, 5.0, 0.05);
}

// The builders stand in the middle, and the confetti flies round them: none of it hides a figure while the figures
// come in.
TEST_F(CelebrationView, TheBuildersStandInTheMiddleInFrontOfTheConfetti) {
    View->SetBuilders(Builders(3));
    View->StartCelebrationAnimation(nullptr);
    // With three builders the last figure starts to appear at 1.2 s, and the confetti is cleared
    // at 2.0 s. At 1.9 s both are on the screen, which the comparison below needs.
    RunFor(1.9s);
    for (const Handle<AvatarFullImage>& figure : View->UserImages()) ASSERT_GT(AlphaOf(*figure), 0.9f);
    // Every other figure leans a little, so the two sides differ by a few pixels.
    const float middle = Screen::Width() / 2.0f;
    // Measures how far the first figure's centre lies to one side of the middle and the last one's
    // to the other, and wants the two distances equal to within 2% of the width, which is 20
    // pixels on a screen 1000 wide.
    EXPECT_NEAR(middle - ScreenRectOf(View->UserImages().front()->_image.Get()).Center().x,
                ScreenRectOf(View->UserImages().back()->_image.Get()).Center().x - middle, Screen::Width() * 0.02f);
    // Sets every image's state on each call, so a capture does not depend on the one before. The
    // frame in between is needed for the change to reach the screen before it is read back.
    const auto capture = [&](bool confetti, bool figures) {
        for (RawImage* image : View->ConfettiImages()) image->SetEnabled(confetti);
        for (const Handle<AvatarFullImage>& figure : View->UserImages()) figure->_image->SetEnabled(figures);
        RunFrames(1);
        return Display::Capture();
    };
    // The three captures differ only in what is enabled: noConfetti against neither tells which
    // pixels belong to a figure, and all against noConfetti tells which of those the confetti
    // changes.
    const Bitmap all = capture(true, true), noConfetti = capture(false, true), neither = capture(false, false);
    int figurePixels = 0, hidden = 0;
    for (const Handle<AvatarFullImage>& figure : View->UserImages()) {
        const Rect body = ScreenRectOf(figure->_image.Get());
        // Steps by two pixels each way, so a quarter of the rectangle is sampled; figurePixels and
        // hidden both count samples, which keeps their ratio right.
        for (float y = body.YMin(); y < body.YMax(); y += 2)
            for (float x = body.XMin(); x < body.XMax(); x += 2) {
                // The rectangle also holds transparent parts of the picture. Where the screen
                // looks the same with and without the figures there is nothing to hide, so the
                // sample is left out.
                if (AreClose(PixelAt(noConfetti, {x, y}), PixelAt(neither, {x, y}), 12)) continue;
                ++figurePixels;
                hidden += !AreClose(PixelAt(all, {x, y}), PixelAt(noConfetti, {x, y}), 12);
            }
    }
    SavePicture(all, "celebration-figures-and-confetti");
    // Without enough samples the next check would say nothing, for instance if no figure were
    // drawn at all.
    ASSERT_GT(figurePixels, 1000);
    // Fewer than one sample in twenty may differ: of 4000 samples, at most 199.
    EXPECT_LT(hidden, figurePixels / 20) << "of " << figurePixels << " pixels of the figures";
}

// Edges may coincide, and the slack takes up rounding in rectangles within the unit square. For
// rectangles in pixels it is next to nothing, so a caller that wants a pixel of tolerance expands
// the outer one first.
bool Contains(const Rect& outer, const Rect& inner) {
    constexpr float SLACK = 1e-4f;
    return inner.XMin() >= outer.XMin() - SLACK && inner.YMin() >= outer.YMin() - SLACK &&
           inner.XMax() <= outer.XMax() + SLACK && inner.YMax() <= outer.YMax() + SLACK;
}

// The three confetti images show the one texture that the confetti is drawn into, side by side: each a part of it that
// no other shows, all of it between them, at one place and scale with square texels, so that the screen shows one
// burst, whole, in its middle. Three images that each show all of it throw three bursts.
TEST_F(CelebrationView, TheThreeConfettiImagesShowTheConfettiOnceWholeOnAPhoneAndATablet) {
    // The device is described before the view is instantiated, so each pass tests a view made
    // under that device and not one that was resized afterwards.
    for (const bool tablet : {false, true}) {
        Engine::Device::Describe(tablet ? Engine::Device::SimulatedTablet() : Engine::Device::SimulatedPhone());
        const std::string device = tablet ? "on a tablet" : "on a phone";
        View->GetSceneObject()->Destroy();
        View = ObjectTemplate::Get(CelebrationDuzeScreenPresentation::TEMPLATE_PATH)
                   .Instantiate<CelebrationDuzeScreenPresentation>(Host->Root);
        View->SetFranchiseData(Theme());
        View->SetConfettiColours(Color::Red, Color::Blue);
        View->Show(nullptr);
        RunFrames(2);
        View->StartCelebrationAnimation(nullptr);
        RunFrames(1);
        // The images must refer to this very object: the check below compares pointers, so an
        // equal copy of the texture would not pass.
        const RenderTexture* texture = View->GetParticleEffects()->GetRenderTexture();
        ASSERT_TRUE(texture) << device;
        const Vector2 texels(float(texture->Width()), float(texture->Height()));
        std::vector<Rect> shown;
        std::optional<Rect> picture;
        for (RawImage* image : View->ConfettiImages()) {
            const std::string which = image->ObjectName() + " " + device;
            ASSERT_EQ(image->GetTexture(), texture) << which;
            const Rect on = ScreenRectOf(image), uv = image->UvRect();
            // Fatal, because the next step divides by the width and height of uv.
            ASSERT_FALSE(on.IsEmpty() || uv.IsEmpty()) << which;
            // Where the whole texture would lie on the screen, by this image.
            const Vector2 scale(on.width / uv.width, on.height / uv.height);
            // Runs the mapping backwards from the part to the whole. An image from x = 400 with
            // width 200 that shows uv from 0.25 with width 0.5 has a scale of 200 / 0.5 = 400, so
            // the whole texture would start at 400 - 0.25 * 400 = 300 and end at 700.
            const Rect whole(on.Position() - Vector2(uv.x * scale.x, uv.y * scale.y), scale);
            EXPECT_NEAR(whole.width / texels.x, whole.height / texels.y, 0.01f) << which << ": texels not square";
            // The first image sets the reference, and the others must lead to the same rectangle
            // within a pixel. If they do, the parts join up into one picture with no jump between
            // them.
            if (!picture) picture = whole;
            EXPECT_NEAR(whole.x, picture->x, 1) << which << " shows the picture elsewhere";
            EXPECT_NEAR(whole.y, picture->y, 1) << which;
            EXPECT_NEAR(whole.width, picture->width, 1) << which;
            EXPECT_NEAR(whole.height, picture->height, 1) << which;
            // Each part is shrunk a little before the comparison, so that neighbours which share
            // an edge do not count as overlapping.
            for (const Rect& other : shown)
                EXPECT_FALSE(uv.Expanded(-1e-4f).Overlaps(other))
                    << which << " shows " << uv.ToString() << " of the texture, which another shows too";
            EXPECT_TRUE(Contains(Rect::Unit, uv)) << which << " reaches past the texture: " << uv.ToString();
            shown.push_back(uv);
        }
        float area = 0;
        for (const Rect& uv : shown) area += uv.width * uv.height;
        // Parts that lie inside the unit square, do not overlap and have areas that add up to 1
        // must cover the square with no gap, so this sum completes the two checks in the loop.
        EXPECT_NEAR(area, 1, 1e-4f) << "the texture is not shown exactly once " << device;
        const Rect screen(0, 0, float(Screen::Width()), float(Screen::Height()));
        // One pixel of tolerance on each side allows for rounding at the screen's edge.
        EXPECT_TRUE(Contains(screen.Expanded(1), *picture)) << picture->ToString() << " is off the screen " << device;
        EXPECT_NEAR(picture->Center().x, screen.Center().x, 1) << device;
        // The picture's shorter side must fill the screen's shorter side: on a screen of 1000 by
        // 2000 it is 1000 pixels, within one.
        EXPECT_NEAR(std::min(picture->width, picture->height), std::min(screen.width, screen.height), 1)
            << "as large as the screen allows " << device;
    }
}

// However many build together, on a phone or a tablet, each figure stands whole on the screen and none hides another:
// the pixels of each figure drawn alone are those of the whole party drawn together.
TEST_F(CelebrationView, EveryBuildersFigureIsSeenWholeOnAPhoneAndATablet) {
    for (const bool tablet : {false, true}) {
        Engine::Device::Describe(tablet ? Engine::Device::SimulatedTablet() : Engine::Device::SimulatedPhone());
        // Each count gets a newly made view, so no figure or position is left over from the party
        // before.
        for (const int count : {2, 3, 5, 8}) {
            const std::string party = fmt::format("{} builders on a {}", count, tablet ? "tablet" : "phone");
            View->GetSceneObject()->Destroy();
            View = ObjectTemplate::Get(CelebrationDuzeScreenPresentation::TEMPLATE_PATH)
                       .Instantiate<CelebrationDuzeScreenPresentation>(Host->Root);
            View->SetFranchiseData(Theme());
            View->Show(nullptr);
            RunFrames(2);
            View->SetBuilders(Builders(count));
            // No celebration is started here, so there is no confetti over the figures and no
            // timetable that takes them away while the captures are made.
            View->OnShowHideControlEvent(true);
            RunFor(0.5s);
            // A reference to the view's own list, good only while this view lives. The next pass
            // destroys the view, so nothing taken from the list may be kept beyond the loop body.
            const std::vector<Handle<AvatarFullImage>>& figures = View->UserImages();
            ASSERT_EQ(figures.size(), count) << party;
            // A negative argument enables every figure, any other only the one with that index.
            // All flags are written on each call, so the order of the captures does not matter.
            const auto capture = [&](int only) {
                for (int i = 0; i < count; ++i) figures[i]->_image->SetEnabled(only < 0 || only == i);
                RunFrames(1);
                return Display::Capture();
            };
            const Bitmap together = capture(-1);
            SavePicture(together, fmt::format("celebration-{}-{}", count, tablet ? "tablet" : "phone"));
            for (const Handle<AvatarFullImage>& figure : figures) figure->_image->SetEnabled(false);
            RunFrames(1);
            // The empty background, against which a figure's own pixels are told from the
            // transparent parts of its rectangle.
            const Bitmap nobody = Display::Capture();
            const Rect screen({0, 0}, {float(Screen::Width()), float(Screen::Height())});
            for (int i = 0; i < count; ++i) {
                const Rect body = ScreenRectOf(figures[i]->_image.Get());
                EXPECT_TRUE(body.XMin() >= 0 && body.YMin() >= 0 && body.XMax() <= screen.XMax() &&
                            body.YMax() <= screen.YMax())
                    << "figure " << i << " of " << party << " reaches off the screen";
                const Bitmap alone = capture(i);
                int drawn = 0, hidden = 0;
                // Clamped to the screen so that only pixels inside the capture are read, even when
                // the check above has already reported a figure that reaches off it.
                for (float y = std::max(body.YMin(), 0.f); y < std::min(body.YMax(), screen.YMax()); y += 2)
                    for (float x = std::max(body.XMin(), 0.f); x < std::min(body.XMax(), screen.XMax()); x += 2) {
                        if (AreClose(PixelAt(alone, {x, y}), PixelAt(nobody, {x, y}), 12)) continue;
                        ++drawn;
                        hidden += !AreClose(PixelAt(together, {x, y}), PixelAt(alone, {x, y}), 12);
                    }
                ASSERT_GT(drawn, 200) << "figure " << i << " of " << party;
                // Integer division: with 250 samples the bound is 2, so one hidden sample passes
                // and two fail. The required minimum above 200 keeps the bound from falling to 0,
                // which no count could be less than.
                EXPECT_LT(hidden, drawn / 100)
                    << hidden << " of the " << drawn << " pixels of figure " << i << " of " << party << " are hidden";
            }
        }
    }
}

// An empty party still calls back, and the confetti keeps its own time: the end comes at 1.5 s,
// and after 0.6 s more, at about 2.1 s, the confetti has been cleared.
TEST_F(CelebrationView, WithoutBuildersTheCelebrationEndsAfterOneAndAHalfSeconds) {
    View->SetBuilders({});
    std::optional<double> ended;
    const double start = Time::Now();
    View->StartCelebrationAnimation([&] { ended = Time::Now() - start; });
    ASSERT_TRUE(RunUntil([&] { return ended.has_value(); }, 5s));
    EXPECT_NEAR(*ended, 1.5, 0.05);
    EXPECT_EQ(View->ConfettiImages()[0]->GetColor().a, 1) << "cleared only at 2 s";
    RunFor(0.6s);
    EXPECT_EQ(View->ConfettiImages()[0]->GetColor().a, 0);
}

TEST_F(CelebrationView, SlidesThePanelsOnRequestOnlyOnceTheFiguresHaveAllAppeared) {
    View->SetBuilders(Builders(2));
    RectTransform* panel = nullptr;
    for (RectTransform* rect : View->GetSceneObject()->GetComponentsInChildren<RectTransform>(true))
        if (rect->ObjectName() == "TopLeftPanel") panel = rect;
    ASSERT_TRUE(panel);
    // Read at rest before the start, as the place to which the panel must return exactly.
    const float shown = panel->AnchoredPosition().x;
    const double start = Time::Now();
    View->StartCelebrationAnimation(nullptr);
    // No frame has run since the start, so the panel has to be moved within the call itself.
    const float hidden = panel->AnchoredPosition().x;
    EXPECT_LT(hidden, shown) << "the panels leave at once";
    RunFor(0.5s);
    // Two builders are in at 1 + 0.1 * 2 = 1.2 s. This request at 0.5 s comes too early, and by
    // 1.1 s it would show if it had been obeyed or had started a slide.
    View->OnShowHideControlEvent(true);
    RunFor(0.6s);
    EXPECT_EQ(panel->AnchoredPosition().x, hidden) << "ignored while the figures come";
    // Waits by the clock from the start instead of adding up the runs above, so that the request
    // falls just after 1.2 s whatever the length of the frames.
    ASSERT_TRUE(RunUntil([&] { return Time::Now() - start >= 1.25; }));
    EXPECT_FALSE(View->IsCelebrationAnimationPlaying());
    View->OnShowHideControlEvent(true);
    RunFor(0.55s);
    EXPECT_EQ(panel->AnchoredPosition().x, shown) << "honoured from 1 + 0.1 n s on";

    // Hiding puts the panel back in its hidden place, so the request that follows has somewhere to
    // move it from, and an unchanged position shows that it was ignored.
    View->HideImmediate();
    View->OnShowHideControlEvent(true);
    RunFor(0.6s);
    EXPECT_EQ(panel->AnchoredPosition().x, hidden) << "an inactive screen ignores it";
}

// Two celebrations overlap by design. With one builder the coming in lasts 1.1 s, so with a start
// 0.3 s later the first ends 0.8 s into the second. If that end cleared the state of both, the
// wait below would finish after 0.8 s instead of 1.1 s.
TEST_F(CelebrationView, AnEarlierCelebrationEndingLeavesALaterOneStoppable) {
    View->SetBuilders(Builders(1));
    double start = Time::Now();
    View->StartCelebrationAnimation({});
    ASSERT_TRUE(RunUntil([&] { return !View->IsCelebrationAnimationPlaying(); }, 10s));
    const double alone = Time::Now() - start;

    View->StartCelebrationAnimation({});
    RunFor(0.3s);
    View->StartCelebrationAnimation({});
    // Counts from the second start, since only the second one's full length is compared with the
    // length measured alone.
    start = Time::Now();
    ASSERT_TRUE(RunUntil([&] { return !View->IsCelebrationAnimationPlaying(); }, 10s));
    EXPECT_GE(Time::Now() - start, alone - 0.05) << "the first one's end let go of the second one's cancellation";
}

TEST_F(CelebrationView, ASecondCelebrationDoesNotStopTheFirstButAHideDoes) {
    View->SetBuilders(Builders(1));
    int ends = 0;
    const double start = Time::Now();
    View->StartCelebrationAnimation([&] { ++ends; });
    RunFor(0.2s);
    View->StartCelebrationAnimation([&] { ++ends; });
    ASSERT_TRUE(RunUntil([&] { return AlphaOf(*View->UserImages()[0]) > 0; }, 3s));
    // Counted from the first start. Had the second call replaced the first, the figure would come
    // at about 1.2 s and miss the tolerance.
    EXPECT_NEAR(Time::Now() - start, 1.0, 0.05) << "the first one's figure";
    RunFor(4s);
    EXPECT_GE(ends, 1);
    // One or both celebrations may have called back by now, so the count is set to a known value
    // for the check at the end.
    ends = 2;

    View->StartCelebrationAnimation([&] { ++ends; });
    RunFor(0.5s);
    View->Hide(nullptr);
    EXPECT_FALSE(View->IsCelebrationAnimationPlaying());
    // Shown again and left to run for 4 s, to make sure that showing the screen does not take up
    // the stopped celebration where it left off.
    View->Show(nullptr);
    RunFor(4s);
    EXPECT_EQ(ends, 2) << "the hidden celebration never completes";
}

// The screen may go off with the view that it stands in. Its celebration ends all the same, and the screen comes back
// finished: the panels in their places and the figures gone. Only its own hide stops a celebration, at any moment.
TEST_F(CelebrationView, OnlyItsOwnHideStopsACelebration) {
    LogCapture log;
    View->SetBuilders(Builders(1));
    RectTransform* panel = nullptr;
    for (RectTransform* rect : View->GetSceneObject()->GetComponentsInChildren<RectTransform>(true))
        if (rect->ObjectName() == "TopLeftPanel") panel = rect;
    ASSERT_TRUE(panel);
    const float shown = panel->AnchoredPosition().x;
    // The parent is switched off instead of the view being hidden, so the view becomes inactive
    // without its Hide being called.
    SceneObject* around = View->GetTransform()->Parent()->GetSceneObject();
    bool ended = false;
    View->StartCelebrationAnimation([&] { ended = true; });
    RunFor(0.5s);
    around->SetActive(false);
    // Waits while the parent is still off: the callback must come without the screen being active.
    EXPECT_TRUE(RunUntil([&] { return ended; }, 6s));
    around->SetActive(true);
    RunFrames(1);
    EXPECT_EQ(panel->AnchoredPosition().x, shown);
    EXPECT_EQ(AlphaOf(*View->UserImages()[0]), 0);
    EXPECT_THAT(log.Errors(), testing::IsEmpty());

    // One figure: it is in at 1.1 s and leaves from 1.5 s to 3 s, and the panels are back at 3.5 s.
    for (const auto at : {500ms, 1300ms, 2000ms, 3200ms}) {
        int ends = 0;
        View->StartCelebrationAnimation([&] { ++ends; });
        // The four moments fall into different stages: before the figure comes, while it stands,
        // while it leaves, and after it has gone but before the panels are back. A stop has to
        // work from each of them.
        RunFor(at);
        View->Hide(nullptr);
        // Longer than the 3.5 s that a whole celebration for one builder takes, so a callback that
        // was merely late would still be counted.
        RunFor(4s);
        EXPECT_EQ(ends, 0) << "hidden at " << at.count() << " ms";
        // Each round must start from a shown screen, as the one before ended with a hide.
        View->Show(nullptr);
    }
}

TEST_F(CelebrationView, ShowBuildersCallsBackOnceAndTheModelMenuButtonMovesBeforeItsEvent) {
    View->SetBuilders(Builders(3));
    int shown = 0;
    View->ShowBuilders([&] { ++shown; });
    RunFor(0.5s);
    EXPECT_EQ(shown, 1);

    auto* button = Host->Root->GetComponentInChildren<CelebrationDuzeScreenPresentation>(true);
    ASSERT_TRUE(button);
    View->ShowModelMenuButton(true);
    RunFor(0.6s);
    ConfigurableButton* menu = nullptr;
    for (ConfigurableButton* candidate : Host->Root->GetComponentsInChildren<ConfigurableButton>(true))
        if (candidate->ObjectName() == "ModelMenuButton") menu = candidate;
    ASSERT_TRUE(menu);
    // In place, the button's anchored y is minus half its height, so -60 for a button 120 high;
    // away from the screen it is 100, which the last check expects.
    EXPECT_NEAR(menu->GetRectTransform()->AnchoredPosition().y, -menu->GetRectTransform()->Height() / 2, 0.5f);
    float yWhenRaised = 0;
    // The handler steps frames itself before it reads the position, so the value is that of a
    // button at rest. Zero remains if the event is never raised, and that fails the check as well.
    View->ModelMenuButtonClickedEvent += [&] {
        RunFor(0.6s);
        yWhenRaised = menu->GetRectTransform()->AnchoredPosition().y;
    };
    menu->OnClick();
    // No frame runs between the click and this line outside the handler, so the event must have
    // been raised by the time OnClick returns.
    EXPECT_NEAR(yWhenRaised, 100, 0.5f) << "slid away first";
}

TEST_F(CelebrationView, AFigureHangsFromItsHeadOrStandsOnItsFeet) {
    auto* figure = AvatarFullImage::Template().Build<AvatarFullImage>(Host->Root);
    RectTransform* picture = figure->_image->GetRectTransform();
    // A start away from zero, so that a position left alone can be told from one that was reset.
    picture->SetAnchoredPosition({7, 7});
    figure->Configure({.avatarIndex = 0, .anchorMode = AnchorMode::AnchorToHead});
    EXPECT_EQ(picture->AnchoredPosition(), Vector2(7, 7)) << "no sprite, no change";

    const auto sprite = Make<Sprite>(Make<Texture2D>(200, 400));
    // The offset moves the named point to the middle of an edge of the 200 by 400 picture. Feet at
    // (90, 10) give 100 - 90 = 10 and 0 - 10 = -10, the middle of the lower edge; a head at (100,
    // 380) gives 0 and 400 - 380 = 20, the middle of the upper edge.
    const struct {
        AnchorMode Mode;
        Vector2 Head, Feet, Expected;
    } cases[] = {
        {AnchorMode::AnchorToFeet, {}, {90, 10}, {10, -10}},
        {AnchorMode::AnchorToHead, {100, 380}, {}, {0, 20}},
        {AnchorMode::None, {100, 380}, {90, 10}, {0, 0}},
    };
    for (const auto& example : cases) {
        // One figure goes through all the cases, so each must overwrite the position left by the
        // one before: the last, with no anchor, has to return from (0, 20) to (0, 0) although both
        // points are given.
        figure->Configure({5, sprite, example.Head, example.Feet, example.Mode});
        EXPECT_EQ(picture->AnchoredPosition(), example.Expected);
        EXPECT_EQ(picture->Size(), Vector2(200, 400));
        EXPECT_EQ(figure->AvatarIndex, 5);
    }
}

} // namespace
} // namespace QudaPlatform::CoBuilding
