/*
 * Checks what an avatar bubble shows and which events it raises, in a rendered test scene. One
 * fixture joins a device to a scripted server and creates bubbles through the service host, so
 * that an announced avatar change travels over the connection into the view. The fixture derived
 * from it instantiates the view from its template and calls the setters directly, without a
 * control or builder in between. Expected icons, names and colours are read from the same theme
 * data that the bubbles use, so the tests do not depend on its contents. Animations and timers are
 * given time through RunFor and RunFrames before their outcome is checked.
 */
#include "co-building/avatars/AvatarBubblePresentation.h"
#include "co-building/protocol/Builder.h"
#include "co-building/themes/AvatarDataManager.h"
#include "co-building/themes/VarnelFranchiseData.h"
#include "co-building/themes/VarnelFranchiseFactory.h"
#include "engine/device/Device.h"
#include "engine/scene/ObjectTemplate.h"
#include "services/localization/LocalizationService.h"
#include "support/co-building/CoBuildingScreens.h"
#include "support/co-building/ScriptedCoBuildingServer.h"
#include "support/engine/Gestures.h"
#include "support/engine/Pixels.h"
#include "support/services/ServicesHost.h"
#include "ui-kit/Kit.h"
#include "ui-kit/components/SpeechBubble.h"
#include "ui-kit/effects/StylizedPanel.h"

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Testing;
namespace Frames = ServerFrames;

// The pieces are joined without JSON escaping, so the ids must hold no quotes or backslashes.
// BuilderJson("b-2", "install-2", 1, 5) gives
// {"Id":"b-2","Name":"N","InstallId":"install-2","BuilderIndex":1,"AvatarIndex":5}.
std::string BuilderJson(const std::string& id, const std::string& installId, int index, int avatar) {
    return R"({"Id":")" + id + R"(","Name":"N","InstallId":")" + installId + R"(","BuilderIndex":)" +
           std::to_string(index) + R"(,"AvatarIndex":)" + std::to_string(avatar) + "}";
}

/// Bubbles over a real connection manager, whose scripted server announces avatar changes.
struct AvatarBubbles : GraphicsTest {
    // The default member initialisers have run by now, so Host, Device and Themes exist.
    AvatarBubbles() {
        UseCoBuildingScreens(*Host);
        Device->Connection->SetConnectionMonitor(false);
        Kit::Backdrop("Backdrop", Colors::Purple1000, Colors::Purple1200).Build(Host->Root);
        // The cast gives null for any other kind of franchise data, and Avatars() dereferences
        // Theme unchecked, so Themes has to be built with the Varnel factory.
        Theme = dynamic_cast<VarnelFranchiseData*>(Themes->CurrentFranchiseData());
    }

    // With connected false the control gets a null connection manager and so has no source of
    // avatar changes; its builder and theme are the same either way.
    Ref<IAvatarBubbleControl> CreateBubble(std::shared_ptr<Builder> builder, bool connected = true) {
        return Host->Create<IAvatarBubbleControl>(AvatarBubbleControlCreateOptions{
            std::move(builder), connected ? Handle<IConnectionManager>(Device->Manager) : nullptr, false, Theme});
    }
    // Goes from the control to the view component on its scene object. The result is dereferenced
    // unchecked, so call this on a bubble that has not been disposed.
    static AvatarBubblePresentation& ViewOf(IAvatarBubbleControl& bubble) {
        return *bubble.GetViewRect()->GetSceneObject()->GetComponent<AvatarBubblePresentation>();
    }
    // The same builder text goes into the session's list and into the message's subject, so the
    // two cannot disagree. The builder index is fixed at 1, the one Someone() gives, which leaves
    // the two ids as the only way to miss the followed builder.
    void SendAvatarChanged(const std::string& id, const std::string& installId, int avatar) {
        const std::string builder = BuilderJson(id, installId, 1, avatar);
        Server.Send(Server.Last(), Frames::Message("avatarchanged",
                                                   R"({"Session":)" + Frames::Session("party-1", "Started", {builder}) +
                                                       R"(,"Builder":)" + builder + "}"));
    }
    const IAvatarsData& Avatars() const { return *Theme->GetAvatarsData(); }

    // Declared before Device, which is constructed from it. Members are destroyed in reverse
    // order, so the device also goes before the server it talks to.
    ScriptedCoBuildingServer Server;
    Ref<TestDevice> Device = Make<TestDevice>(Server, "install-a");
    Ref<ServicesHost> Host = Make<ServicesHost>();
    Ref<FranchiseManager> Themes =
        Make<FranchiseManager>(Make<VarnelFranchiseFactory>(AvatarDataManager::LoadFromResources()));
    // Points at data obtained from Themes and is not owned here, so it must not be used after
    // Themes is gone.
    VarnelFranchiseData* Theme = nullptr;
};

// Fields not set here keep their defaults. A test that needs more, such as the player flag, sets
// it on the returned builder before creating the bubble.
std::shared_ptr<Builder> Someone(std::string id, std::string installId, int avatar) {
    auto builder = std::make_shared<Builder>();
    builder->Id = std::move(id);
    builder->InstallId = std::move(installId);
    builder->BuilderIndex = 1;
    builder->AvatarIndex = avatar;
    return builder;
}

// Two bubbles start with the same builder and avatar 3, but only one has a connection manager. The
// offline one is the control sample: it shows that changes reach a bubble through the manager and
// not through the shared scene.
TEST_F(AvatarBubbles, FollowTheirOwnBuildersAvatarChangesWithASwapThatALaterChangeTakesOver) {
    Device->JoinStartedSession("party-1", "b-1");
    const Ref<IAvatarBubbleControl> followed = CreateBubble(Someone("b-2", "install-2", 3));
    const Ref<IAvatarBubbleControl> offline = CreateBubble(Someone("b-2", "install-2", 3), false);
    AvatarBubblePresentation& view = ViewOf(*followed);
    EXPECT_EQ(view.IconSprite(), Avatars().GetIcon(3).NormalIcon.Get());

    // This has the right builder id but another install id, and the next message has it the other
    // way round. A change counts only when both ids match, so neither may bring in avatar 9.
    SendAvatarChanged("b-2", "install-other", 9);
    SendAvatarChanged("b-9", "install-2", 9);
    SendAvatarChanged("b-2", "install-2", 5);
    // Catches the swap while the circle is shrinking from its full scale of 1. The old sprite must
    // still be there at that point, because the swap shrinks first and replaces the icon
    // afterwards.
    ASSERT_TRUE(Server.WaitFor([&] { return view.Circle()->GetTransform()->LocalScale().x < 0.9f; }));
    EXPECT_EQ(view.IconSprite(), Avatars().GetIcon(3).NormalIcon.Get()) << "the icon changes once it has shrunk";
    // Arrives while the swap to avatar 5 is still running, so the swap has to end on 7 and not on
    // the earlier target.
    SendAvatarChanged("b-2", "install-2", 7);
    ASSERT_TRUE(Server.WaitFor([&] { return view.GetAvatarIndex() == 7; }));
    // The index has been received by now; this wait lets the running animation finish, so that the
    // sprite and the scale of 1 can be checked at rest.
    RunFor(1.2s);
    EXPECT_EQ(view.IconSprite(), Avatars().GetIcon(7).NormalIcon.Get());
    EXPECT_FLOAT_EQ(view.Circle()->GetTransform()->LocalScale().x, 1);
    EXPECT_EQ(ViewOf(*offline).GetAvatarIndex(), 3) << "without a connection manager nothing is followed";

    followed->Dispose();
    RunFrames(1);
    // Sent for the builder of the disposed bubble. Nothing is asserted afterwards: the test passes
    // if handling the message and running on for half a second does no harm to the rest of the
    // scene.
    SendAvatarChanged("b-2", "install-2", 11);
    RunFor(0.5s);
}

TEST_F(AvatarBubbles, TapsBecomeEventsAndTheChangeRequestCarriesNoIndex) {
    // Both collectors are set up before the tap, since they gather the events raised from then on.
    const auto icons = Host->Collect<AvatarIconClickedEventArgument>();
    const auto changes = Host->Collect<ChangeAvatarClickedEventArgument>();
    auto player = Someone("b-1", "install-a", 6);
    player->State.IsPlayer = true;
    const Ref<IAvatarBubbleControl> bubble = CreateBubble(player, false);
    bubble->SetSize(AvatarBubbleSize::extraLarge, 0);
    bubble->SetEnableChangeAvatar(true);
    RunFrames(2);
    PointerEventData click;
    // The handler is called directly, so the result does not depend on where the bubble lies on
    // the screen.
    ViewOf(*bubble).OnPointerClick(click);
    ASSERT_EQ(icons->size(), 1u);
    EXPECT_EQ(icons->front().IconIndex, 6);
    ASSERT_EQ(changes->size(), 1u);
    // The builder has avatar 6, which the icon event reports, while the change request carries 0.
    // A receiver therefore cannot read the current avatar from the change request.
    EXPECT_EQ(changes->front().IconIndex, 0);
    EXPECT_TRUE(ViewOf(*bubble).IsSpinnerShown()) << "loading until the server answers";

    // The two taps that follow share one check at the end: the count stays at the 1 from the first
    // tap only if neither the locked nor the selected bubble raised an icon event.
    bubble->SetInteractionState(AvatarState::Locked);
    ViewOf(*bubble).OnPointerClick(click);
    bubble->SetInteractionState(AvatarState::Selected);
    ViewOf(*bubble).OnPointerClick(click);
    EXPECT_EQ(icons->size(), 1u) << "locked and selected bubbles raise no icon event";
}

/// The view alone, as the screens that place it drive it.
struct AvatarBubbleView : AvatarBubbles {
    // Does by hand what a control would otherwise do. The avatar data is set before the index,
    // which is looked up in it. The new object sits under Host->Root and stays there, so a test
    // that places bubbles in a loop destroys each round's views itself.
    AvatarBubblePresentation& Place(bool isPlayer, int avatar = 2) {
        auto* view = ObjectTemplate::Get(AvatarBubblePresentation::TEMPLATE_PATH)
                         .Instantiate<AvatarBubblePresentation>(Host->Root);
        view->SetLocalizationService(Localization);
        view->SetAvatarsData(Theme->GetAvatarsData());
        view->SetIsPlayer(isPlayer);
        view->SetAvatarIndex(avatar, true);
        RunFrames(1);
        return *view;
    }
    // The lambda is called on the spot, so the text source is already added when Place() hands the
    // service to a view.
    Ref<VexelLocalizationService> Localization = [] {
        auto localization = Make<VexelLocalizationService>();
        localization->AddSource("Varnel");
        return localization;
    }();
};

// Each row gives a size class, a scale and a device, followed by the measurements expected from
// them.
TEST_F(AvatarBubbleView, SizeClassesSetCircleRingBadgesAndNameBubble) {
    struct Case {
        AvatarBubbleSize Size;
        float Scale;
        bool Tablet;
        float Circle, Ring, Corner, Offset;
        Vector2 Name;
        Types::Size NameSize;
    };
    using enum AvatarBubbleSize;
    // Circle, ring and corner grow with the scale: extraLarge at 1.5 turns 96, 5 and 32 into 144,
    // 7.5 and 48. The name bubble's offset does not follow that factor: its x goes from 10 to 20
    // on a phone and is 30 on a tablet, so it has to be listed for each row.
    const Case cases[] = {
        {medium, 1, false, 56, 4, 24, 3, {5, -10}, Types::Size::Small},
        {medium, 1, true, 56, 4, 24, 3, {10, -10}, Types::Size::Medium},
        {large, 2, false, 144, 8, 52, 4, {10, -12}, Types::Size::Medium},
        {extraLarge, 1, false, 96, 5, 32, 0, {10, -10}, Types::Size::Large},
        {extraLarge, 1.5f, false, 144, 7.5f, 48, 0, {20, -10}, Types::Size::XtraLarge},
        {extraLarge, 1.5f, true, 144, 7.5f, 48, 0, {30, -10}, Types::Size::XtraLarge},
    };
    for (const Case& test : cases) {
        // The device is described before the view is placed, because the name bubble's offset and
        // text size depend on it.
        Engine::Device::Describe(test.Tablet ? Engine::Device::SimulatedTablet() : Engine::Device::SimulatedPhone());
        AvatarBubblePresentation& view = Place(false);
        // A scale of 2 only marks the row that uses SetOverrideSize. The view is given the circle
        // width 144 itself and never sees the 2.
        if (test.Scale == 2)
            view.SetOverrideSize(test.Size, 144);
        else
            view.SetSize(test.Size, 0, test.Scale);
        // Brings the layout up to date at once, so that the sizes read below belong to this row
        // without waiting for a frame.
        Layout::RebuildImmediate(Host->Root);
        SCOPED_TRACE(testing::Message() << static_cast<int>(test.Size) << " x" << test.Scale << " tablet "
                                        << test.Tablet);
        EXPECT_FLOAT_EQ(view.GetRectTransform()->Size().x, test.Circle);
        EXPECT_FLOAT_EQ(view.Circle()->Size().x, test.Circle);
        auto* ring =
            view.GetTransform()->FindDescendant("SelectedBackground")->GetSceneObject()->GetComponent<RectTransform>();
        // The ring sticks out on both sides of the circle, hence twice its width: medium gives 56
        // + 2 * 4 = 64.
        EXPECT_FLOAT_EQ(ring->Size().x, test.Circle + 2 * test.Ring);
        EXPECT_FLOAT_EQ(view.BadgeCorner()->Size().x, test.Corner);
        // The corner moves equally far right and down, and y points up, so an offset of 3 becomes
        // (3, -3).
        EXPECT_EQ(view.BadgeCorner()->AnchoredPosition(), (Vector2{test.Offset, -test.Offset}));
        EXPECT_EQ(view.NameBubbleRect()->AnchoredPosition(), test.Name);
        EXPECT_EQ(view.NameBubbleSize(), test.NameSize);
        // The icon is scaled from the circle width it was drawn for, ICON_CIRCLE. Without a sprite
        // the left side is 0, so a missing icon fails the check.
        EXPECT_FLOAT_EQ(view.IconSprite() ? view.GetTransform()->FindDescendant("Avatar")->LocalScale().x : 0,
                        test.Circle / AvatarBubblePresentation::ICON_CIRCLE);
        // Removes this row's view, so that the next one is measured without it.
        view.GetSceneObject()->Destroy();
    }
}

// The first resize has a duration of 0 and lands on 56 at once, which gives the animated one a
// known start.
TEST_F(AvatarBubbleView, AnAnimatedResizeGrowsFromTheCurrentSizeAndMirroringFlipsTheNameBubble) {
    AvatarBubblePresentation& view = Place(false);
    view.SetSize(AvatarBubbleSize::medium, 0, 1);
    view.SetSize(AvatarBubbleSize::extraLarge, 0.5f, 1);
    RunFor(0.25s);
    // Half of the 0.5 s has passed. The width is only required to lie strictly between 56 and 96,
    // so the check holds for different easing curves and frame lengths.
    const float halfway = view.Circle()->SizeDelta().x;
    EXPECT_GT(halfway, 56);
    EXPECT_LT(halfway, 96);
    // 0.65 s in total, well past the duration, so the width must have settled on exactly 96.
    RunFor(0.4s);
    EXPECT_FLOAT_EQ(view.Circle()->SizeDelta().x, 96);

    view.MirrorNameBubble(true);
    // A pivot x of 1 puts the anchor point at the name bubble's right edge, so that it extends to
    // the left; 0 makes it extend to the right.
    EXPECT_EQ(view.NameBubbleRect()->Pivot(), (Vector2{1, 0}));
    EXPECT_TRUE(view.NameBubbleRect()->GetSceneObject()->GetComponent<SpeechBubble>()->GetOptions().onRight);
    view.MirrorNameBubble(false);
    EXPECT_EQ(view.NameBubbleRect()->Pivot(), (Vector2{0, 0}));
}

// The states are applied to one view in sequence, so each step also checks what the state before
// it leaves behind.
TEST_F(AvatarBubbleView, InteractionStatesSetRingBadgesMaskAndTheFadedLook) {
    AvatarBubblePresentation& view = Place(false, 4);
    const Color colour = Avatars().GetIcon(4).Color;
    // Locked comes first because it switches the mask on; only then does the later check show that
    // Selected switches it off.
    view.SetInteractionState(AvatarState::Locked);
    EXPECT_TRUE(view.IsFaded());
    EXPECT_TRUE(view.IsMaskEnabled());
    view.SetInteractionState(AvatarState::None);
    EXPECT_FALSE(view.IsFaded());
    EXPECT_FALSE(view.IsSelectionRingShown());

    view.SetInteractionState(AvatarState::Selected);
    EXPECT_TRUE(view.IsSelectionRingShown());
    EXPECT_TRUE(view.IsBadgeShown("CheckedBadge"));
    EXPECT_FALSE(view.IsMaskEnabled());
    view.SetInteractionState(AvatarState::None);
    EXPECT_FALSE(view.IsMaskEnabled()) << "None leaves the mask as it was";
    EXPECT_FALSE(view.IsBadgeShown("CheckedBadge"));

    view.SetInteractionState(AvatarState::DuZE);
    EXPECT_TRUE(view.IsBadgeShown("BuildersBadge"));
    // Set straight after DuZE, with no None in between, so a new state must itself take down the
    // badge of the last one.
    view.SetInteractionState(AvatarState::Troubleshooter);
    EXPECT_FALSE(view.IsBadgeShown("BuildersBadge"));
    EXPECT_TRUE(view.IsBadgeShown("RepairBadge"));
    auto* ring = view.GetTransform()->FindDescendant("SelectedBackground")->GetSceneObject();
    // Troubleshooter recolours the panel of the selection ring; no second ring is involved.
    EXPECT_EQ(ring->GetComponent<StylizedPanel>()->GetCurrentOptions().PrimaryColor, Colors::Action::Primary::Enabled);

    // The connection and the interaction state are kept apart: the next state clears the fading,
    // but the offline badge stays until the connection itself is reported differently.
    view.ShowDisconnected(true);
    EXPECT_TRUE(view.IsBadgeShown("OfflineBadge"));
    view.SetInteractionState(AvatarState::DuZE);
    EXPECT_FALSE(view.IsFaded()) << "a state clears the faded look of a disconnected bubble";
    EXPECT_TRUE(view.IsBadgeShown("OfflineBadge"));
    // The background is back to the colour of avatar 4 read at the start, after all the states in
    // between.
    EXPECT_EQ(view.BackgroundColor(), colour);

    // An index of -1 stands for no avatar and gives the placeholder icon. The sprite is checked
    // without running a frame, so the true must make the change take effect at once.
    view.SetAvatarIndex(-1, true);
    EXPECT_EQ(view.IconSprite(), Avatars().GetPlaceholderIcon().NormalIcon.Get());
}

TEST_F(AvatarBubbleView, NamesShowForTwoSecondsAndThePlayersLabelComesBack) {
    AvatarBubblePresentation& other = Place(false, 1);
    // Reporting the avatar as loaded is what opens the name bubble; placing the view does not wait
    // for it.
    other.SetAvatarLoadedState(true);
    EXPECT_TRUE(other.IsNameBubbleVisible());
    EXPECT_EQ(other.NameBubbleText(), Avatars().GetIcon(1).Name) << "a token without a slash is the name itself";
    // Just over the two seconds for which a name is shown.
    RunFor(2.1s);
    EXPECT_FALSE(other.IsNameBubbleVisible());

    AvatarBubblePresentation& player = Place(true, 1);
    player.SetAvatarLoadedState(true);
    const std::string label = player.NameBubbleText();
    EXPECT_EQ(label, Localization->GetString("Sembra/UserIndicator"));
    RunFor(2.1s);
    EXPECT_TRUE(player.IsNameBubbleVisible()) << "the player's label stays";

    // The handler shares ownership of the counter, because the view is still in the scene when
    // this function's locals are gone.
    const auto icons = std::make_shared<int>(0);
    player.IconClicked += [icons](int) { ++*icons; };
    PointerEventData click;
    player.OnPointerClick(click);
    // Long enough for the label to give way to the avatar's name, and well inside the two seconds
    // before it returns.
    RunFor(0.4s);
    EXPECT_EQ(player.NameBubbleText(), Avatars().GetIcon(1).Name);
    player.OnPointerClick(click);
    EXPECT_EQ(*icons, 2) << "a tap during the wait still raises the icon event";
    // Longer than two seconds even when counted from the second tap, so the label must be back
    // whether or not that tap started the wait again.
    RunFor(2.2s);
    EXPECT_TRUE(player.IsNameBubbleVisible());
    EXPECT_EQ(player.NameBubbleText(), label);
}

TEST_F(AvatarBubbleView, ATokenWithoutATranslationShowsNoNameForOthers) {
    // A copy, so the new name does not reach the theme data that the other tests' expectations are
    // read from.
    AvatarIconData avatar = Avatars().GetIcon(0);
    avatar.Name = "Avatars/NoSuchName";
    // A single entry, so 0 is the only index that has an icon.
    auto icons = std::make_shared<std::vector<AvatarIconData>>(std::vector<AvatarIconData>{avatar});
    const auto avatars = Make<AvatarsData>(Avatars().GetPlaceholderIcon(), icons, Color::White, Color::White, nullptr);
    AvatarBubblePresentation& view = Place(false, 0);
    // Replaces the data that Place() has set. It must happen before the loaded state is reported,
    // since that is when the name is needed.
    view.SetAvatarsData(avatars);
    view.SetAvatarLoadedState(true);
    EXPECT_FALSE(view.IsNameBubbleVisible());
}

// Places six bubbles side by side, one for each state listed below, and checks the drawn picture
// as well as the view's own account of its badges.
TEST_F(AvatarBubbleView, LooksFinishedAsPhoneAndTablet) {
    for (const bool tablet : {false, true}) {
        SCOPED_TRACE(tablet ? "tablet" : "phone");
        Engine::Device::Describe(tablet ? Engine::Device::SimulatedTablet() : Engine::Device::SimulatedPhone());
        RunFrames(1);
        // Taken before any bubble exists, as the reference for the pixel comparison further down.
        const Bitmap backdrop = Display::Capture();
        const AvatarState states[] = {AvatarState::None,   AvatarState::Selected, AvatarState::Unselected,
                                      AvatarState::Locked, AvatarState::DuZE,     AvatarState::Troubleshooter};
        std::vector<AvatarBubblePresentation*> views;
        for (int i = 0; i < 6; ++i) {
            AvatarBubblePresentation& view = Place(i == 0, i * 3);
            view.SetSize(tablet ? AvatarBubbleSize::extraLarge : AvatarBubbleSize::large, 0, 1);
            view.SetInteractionState(states[i]);
            view.ShowHostBadge(i == 0);
            view.ShowIdle(i == 2);
            // The centres run from -300 to 300 in steps of 120, which leaves 24 between neighbours
            // even at the extraLarge width of 96.
            view.GetRectTransform()->SetAnchoredPosition({-300.0f + i * 120, 0});
            view.SetAvatarLoadedState(true);
            views.push_back(&view);
        }
        RunFor(0.5s);
        const Bitmap picture = Display::Capture();
        SavePicture(picture, tablet ? "avatar-bubbles-tablet" : "avatar-bubbles-phone");

        const Rect screen{0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
        std::vector<Rect> circles;
        for (AvatarBubblePresentation* view : views) circles.push_back(ScreenRectOf(view->Circle()));
        for (size_t i = 0; i < circles.size(); ++i) {
            SCOPED_TRACE("bubble " + std::to_string(i));
            const Rect& circle = circles[i];
            // The rectangle is upright, so having two opposite corners on the screen puts all of
            // it there.
            EXPECT_TRUE(screen.Contains(circle.Min()) && screen.Contains(circle.Max())) << "the circle is on screen";
            EXPECT_GT(circle.width, 40.0f);
            for (size_t j = i + 1; j < circles.size(); ++j)
                EXPECT_FALSE(circle.Overlaps(circles[j])) << "bubble " << i << " lies over bubble " << j;
            // Its face is drawn: the middle of the circle is no longer the backdrop.
            EXPECT_FALSE(AreClose(PixelAt(picture, circle.Center()), PixelAt(backdrop, circle.Center()), 12));
        }
        EXPECT_TRUE(views[0]->IsBadgeShown("HostBadge"));
        EXPECT_TRUE(views[2]->IsBadgeShown("IdleBadge"));
        // The counterpart of the two checks above: the host and idle badges must not appear on the
        // bubbles that were not given them.
        for (size_t i = 0; i < views.size(); ++i) {
            if (i != 0) EXPECT_FALSE(views[i]->IsBadgeShown("HostBadge")) << "bubble " << i;
            if (i != 2) EXPECT_FALSE(views[i]->IsBadgeShown("IdleBadge")) << "bubble " << i;
        }
        // The bubbles must be gone before the tablet round captures its backdrop, or they would be
        // part of the reference.
        for (AvatarBubblePresentation* view : views) view->GetSceneObject()->Destroy();
        RunFrames(1);
    }
}

} // namespace
} // namespace QudaPlatform::CoBuilding
