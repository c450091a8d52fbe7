/*
 * Runs the popup queue with real services and checks which dialog stands, in what order callbacks
 * run and whether the drawn card holds its contents. Requests go in by name; the queue orders
 * them, builds one dialog at a time and calls back as buttons are pressed or dialogs close. The
 * behaviour tests record callbacks in one string, so that a single comparison covers number and
 * order. The layout tests let the dialog come to rest and then measure rectangles on the screen or
 * inked lines in the captured picture.
 */
#include "agents/popups/IPopupManagerControl.h"
#include "agents/popups/Popup.h"
#include "engine/device/Device.h"
#include "engine/storage/Resources.h"
#include "engine/text/Format.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/layout/LayoutElement.h"
#include "framework/helpers/UiHelpers.h"
#include "services/localization/LocalizationService.h"
#include "support/engine/Gestures.h"
#include "support/engine/Pixels.h"
#include "support/services/ServicesHost.h"

namespace QudaPlatform {
namespace {

using namespace Testing;

struct Popups : GraphicsTest {
    // Declared before the queue because members are initialised in this order, and the queue is
    // created from the host.
    Ref<ServicesHost> Host = Make<ServicesHost>();
    Ref<IPopupManagerControl> Queue = Host->Create<IPopupManagerControl>(CreatePopupManagerOptions{});
    std::string Calls;

    Action<> Note(std::string text) {
        // The text is copied into the callback, but the string it appends to belongs to the
        // fixture, so callbacks may run at any time during the test.
        return [this, text] { Calls += text; };
    }
    std::string Current() const { return Queue->HasActivePopup() ? Queue->CurrentPopUp()->Arguments.PopupName : ""; }
    std::string ShownTitle() const {
        // Lets opening and closing animations finish first. Anything but exactly one dialog comes
        // back as a count, such as "0 dialogs", which makes a failed comparison explain itself.
        RunFor(0.6s);
        const std::vector<Popup*> dialogs = FindComponents<Popup>();
        return dialogs.size() == 1 ? dialogs[0]->Title->GetText() : std::to_string(dialogs.size()) + " dialogs";
    }
};

TEST_F(Popups, AHigherPriorityPreemptsAndTheOtherReturns) {
    Queue->OnPopupClosed += Note("gone");
    Queue->ShowPopup(
        {.PopupName = "CYPResetProgress", .OnClose = Note("closed "), .OnPrimaryButtonClicked = Note("yes ")});
    // The same name is already queued, so this request is dropped altogether: its callback never
    // shows up in the record.
    Queue->ShowPopup({.PopupName = "CYPResetProgress", .OnClose = Note("duplicate ")});
    Queue->ShowPopup({.PopupName = "SkuFailedNoInternetPopup"});
    EXPECT_EQ(ShownTitle(), "You are offline");
    Tap("Close");
    EXPECT_EQ(ShownTitle(), "Start over?");
    SavePicture(Display::Capture(), "popup-phone");
    Tap("PrimaryButton");
    EXPECT_EQ(ShownTitle(), "0 dialogs");
    // The button's callback runs before the one for closing. Two dialogs were closed, but "gone"
    // stands there once: it comes when none is left, not when a waiting dialog takes over.
    EXPECT_EQ(Calls, "yes closed gone");
    EXPECT_FALSE(Host->RefreshRate->GetAllHighRefreshRateRefreshables().size());
}

TEST_F(Popups, ARequestFromACallbackOutlivesTheDialogThatMadeIt) {
    for (const auto callback : {&PopupArguments::OnPrimaryButtonClicked, &PopupArguments::OnClose}) {
        PopupArguments request{.PopupName = "CYPResetProgress"};
        // The new request is made while the old dialog is still being closed. The rest of that
        // closing must not take the new dialog down with it.
        request.*callback = [&] { Queue->ShowPopup({.PopupName = "SkuFailedNoInternetPopup"}); };
        Queue->ShowPopup(request);
        Queue->PrimaryAction();
        EXPECT_EQ(ShownTitle(), "You are offline");
        Queue->ClosePopup();
        // The queue has to be empty again, or the second callback would be tried with a dialog
        // left over from the first.
        EXPECT_EQ(Current(), "");
    }
}

TEST_F(Popups, AnExitDialogReturnsAndDisposalClosesIt) {
    Queue->ShowPopup({.ExitApp = true, .PopupName = "UpdateAppPopup", .OnClose = Note("x")});
    Queue->PrimaryAction();
    // The dialog that asks to exit comes back after its button is pressed. It has been closed once
    // by then, and disposal closes it a second time, hence two marks.
    EXPECT_EQ(ShownTitle(), "Time for an update");
    Queue->Dispose();
    EXPECT_EQ(Calls, "xx");
}

TEST_F(Popups, ClosingADebugDialogClearsTheOthers) {
    Queue->ShowDebugPopup("Title\nBody\n", "OK", "No", Note("1"), {}, {});
    Queue->ShowDebugPopup("One line", "OK", {}, Note("2"), {}, {});
    Queue->ShowPopup({.PopupName = "CYPResetProgress"});
    // The debug dialog asked for first stands before the later one and before the ordinary dialog.
    EXPECT_EQ(ShownTitle(), "Title");
    EXPECT_EQ(Queue->GetActivePopupDescription(), "Body");
    SavePicture(Display::Capture(), "popup-debug");
    Queue->ClosePopup();
    // One close runs the callbacks of both debug dialogs, in the order they were asked for, and
    // leaves the ordinary dialog to be shown next.
    EXPECT_EQ(Calls, "12");
    EXPECT_EQ(Current(), "CYPResetProgress");
    EXPECT_THROW(Queue->ShowPopup({.PopupName = "Unknown"}), ArgumentException);
}

TEST_F(Popups, ADialogThatStaysOpenRunsOnlyThePressedButtonsCallback) {
    Queue->ShowPopup({.PopupName = "CYPResetProgress",
                      .OnClose = Note("closed"),
                      .OnCloseWithButtonType =
                          [&](PopupArguments::ButtonType button) {
                              Calls += button == PopupArguments::ButtonType::Secondary ? "secondary " : "other ";
                          },
                      .OnPrimaryButtonClicked = Note("yes "),
                      .CloseOnPrimaryButtonClicked = false});
    Queue->PrimaryAction();
    // With closing on the primary button turned off, neither of the two close callbacks may run
    // yet.
    EXPECT_EQ(Calls, "yes ");
    EXPECT_EQ(Current(), "CYPResetProgress");
    Queue->SecondaryAction();
    // The callback that is told the button comes before the plain one for closing.
    EXPECT_EQ(Calls, "yes secondary closed");
    EXPECT_EQ(Current(), "");
}

TEST_F(Popups, ADebugMessageIsSplitIntoATitleAndABodyOnlyWhenItHasLines) {
    const std::string longLine(200, 'x');
    const struct {
        std::string Message, Title, Description, Secondary;
        bool HasButtonCallbacks;
    } cases[] = {
        {"Title\nFirst\nSecond\n", "Title", "First\nSecond", "No", true},
        {"One line", "", "One line", "", false},
        {longLine + "\nBody\n", "", longLine + "\nBody\n", "", false},
    };
    for (const auto& form : cases) {
        Queue->ShowDebugPopup(form.Message, "OK", "No", {}, Note("yes"), Note("no"));
        const PopupEntry shown = Queue->CurrentPopUp();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->Data.TitleCustomText, form.Title);
        EXPECT_EQ(shown->Data.DescriptionCustomText, form.Description);
        EXPECT_EQ(shown->Data.PrimaryButtonCustomText, "OK");
        EXPECT_EQ(shown->Data.SecondaryButtonCustomText, form.Secondary);
        EXPECT_EQ(bool(shown->Arguments.OnSecondaryButtonClicked), form.HasButtonCallbacks) << form.Message;
        Queue->ClosePopup();
    }
}

TEST_F(Popups, TurningTheDeviceRebuildsTheDialog) {
    Queue->ShowPopup({.PopupName = "CYPResetProgress", .OnPopUpSpawned = [&] { Calls += "built "; }});
    RunFor(1s);
    Screen::SetOrientation(ScreenOrientation::Portrait);
    EXPECT_EQ(ShownTitle(), "Start over?");
    // The dialog is built once when asked for and once more after the turn, and the caller hears
    // of both.
    EXPECT_EQ(Calls, "built built ");
    SavePicture(Display::Capture(), "popup-portrait");
}

TEST_F(Popups, ALandscapeDialogGivesItsPictureRoomBesideTheTexts) {
    Queue->ShowPopup({.PopupName = "SkuFailedNoInternetPopup"});
    RunFor(1s);
    const auto screenRect = [](const char* name) { return Utils::GetScreenRect(RectOf(SceneObject::Find(name))); };
    const Rect card = screenRect("Card");
    const Rect texts = screenRect("Texts");
    const Rect picture = screenRect("RightSide");

    EXPECT_FALSE(texts.Overlaps(picture));
    EXPECT_TRUE(card.Contains(picture.Min()) && card.Contains(picture.Max()));
    // A row of three copies in the skip question was a row of crumbs on a phone at a quarter of the card.
    EXPECT_GE(picture.width, 0.4f * card.width);
}

// On a phone held sideways two buttons side by side are wider than the words' share of the card: the picture beside
// them was pushed past the card's edge, its circle cut by nothing.
TEST_F(Popups, EveryLandscapeDialogKeepsItsWordsButtonsAndPictureApartWithinItsCard) {
    std::vector<std::string> looked;
    for (const auto& asset : Resources::LoadAll<PopupAsset>("PopupData")) {
        // The name is taken from the title's term, so a dialog with a custom title has none to
        // offer here.
        if (asset->Data.TitleTerm == PopupData::CUSTOM) continue;
        const std::string name = asset->Data.TitleTerm.substr(std::string_view("Popups/").size());
        // Cuts "Popups/CYPResetProgress/Title" down to "CYPResetProgress". The view points into
        // the string above, which has to live as long as it does; without a slash the whole rest
        // is the name.
        const std::string_view popupName = std::string_view(name).substr(0, name.find('/'));
        looked.emplace_back(popupName);
        Queue->ShowPopup({.PopupName = std::string(popupName)});
        RunFor(1s);
        const auto screenRect = [](const char* part) { return ScreenRectOf(SceneObject::Find(part)); };
        const Rect card = screenRect("Card");
        const auto within = [&](const Rect& part) {
            // One pixel of overlap on each side is allowed for rounding.
            return card.XMin() <= part.XMin() + 1 && part.XMax() <= card.XMax() + 1 && card.YMin() <= part.YMin() + 1 &&
                   part.YMax() <= card.YMax() + 1;
        };
        const Rect buttons = screenRect("Buttons");
        EXPECT_TRUE(within(screenRect("Texts"))) << popupName;
        EXPECT_TRUE(within(buttons)) << popupName;
        if (SceneObject::Find("RightSide/Frame/Image")->ActiveInHierarchy()) {
            const Rect side = screenRect("RightSide");
            // The picture keeps its shape: what is drawn is the square in the middle of its rectangle.
            const Rect drawn = ScreenRectOf(SceneObject::Find("RightSide/Frame/Image"));
            // A rectangle of 300 by 200 shows a square of 200 in its middle, so that square is
            // measured besides the whole side.
            const float edge = std::min(drawn.width, drawn.height);
            const Rect square = Rect::FromCenter(drawn.Center(), {edge, edge});
            EXPECT_TRUE(within(side)) << popupName;
            EXPECT_TRUE(within(square)) << popupName << ": the picture from " << square.XMin() << " to "
                                        << square.XMax() << " in a card from " << card.XMin() << " to " << card.XMax();
            EXPECT_FALSE(side.Overlaps(buttons)) << popupName;
        }
        SavePicture(Display::Capture(), Format("popup-landscape-{0}", popupName));
        Queue->ClosePopup();
        // Gives the closed dialog time to go, since the parts are looked up by name and one still
        // standing could be found instead of the next.
        RunFor(1s);
    }
    // Without the dialogs' assets there would be nothing to look at, and nothing said.
    EXPECT_THAT(looked, testing::Contains("SkuFailedNoInternetPopup"));
    EXPECT_THAT(looked, testing::Contains("CYPResetProgress"));
}

// Every frame the dialog's texts are fitted to their lines, and a balanced text breaks them a dozen times to be
// measured.
TEST_F(Popups, AStandingDialogMeasuresItsWordsOnlyWhenTheyOrItsWidthChange) {
    Queue->ShowPopup({.PopupName = "CYPResetProgress"});
    RunFor(1s);
    const Popup& popup = *FindComponents<Popup>().at(0);
    // The counter keeps rising with each measured break, so it is compared with its value at rest
    // and not with zero.
    const int settled = CanvasStatistics::Current().TextBreaks;
    RunFrames(10);
    EXPECT_EQ(CanvasStatistics::Current().TextBreaks, settled);

    const float oneLine = popup.Description->GetRectTransform()->Height();
    popup.Description->SetText(popup.Description->GetText() + "\n" + popup.Description->GetText());
    RunFrames(2);
    EXPECT_GT(CanvasStatistics::Current().TextBreaks, settled);
    // The text is doubled, so its height should double too; 1.5 leaves room for spacing and still
    // tells two lines from one.
    EXPECT_GT(popup.Description->GetRectTransform()->Height(), 1.5f * oneLine) << "the new words' height";

    const float twoLines = popup.Description->GetRectTransform()->Height();
    RectTransform& description = *popup.Description->GetRectTransform();
    // Taken out of the layout first, which would otherwise set the width back before the text is
    // measured.
    description.GetSceneObject()->GetOrAddComponent<LayoutElement>()->SetIgnoreLayout(true);
    description.SetWidth(description.Width() / 3);
    RunFrames(2);
    EXPECT_GT(popup.Description->GetRectTransform()->Height(), twoLines) << "the narrower width's height";
}

/// On a phone or a tablet, held sideways or upright.
class LongPopupWords : public GraphicsTest, public testing::WithParamInterface<std::tuple<bool, ScreenOrientation>> {};

// Five lines of German words that a party is over pushed a sideways phone's card past the top of the screen, its
// title cut off: words too many for the screen scroll within a card that stays on it.
TEST_P(LongPopupWords, KeepTheCardOnTheScreenAndScroll) {
    const auto [isTablet, orientation] = GetParam();
    // The device is described before the services and the dialog are made, so they find a tablet
    // from the start.
    if (isTablet) Device::Describe(Device::SimulatedTablet());
    Screen::SetOrientation(orientation);
    const auto host = Make<ServicesHost>();
    const Ref<IPopupManagerControl> queue = host->Create<IPopupManagerControl>(CreatePopupManagerOptions{});
    std::string words;
    for (int sentence = 0; sentence < 20; ++sentence)
        words += "It has ended for everyone in it. Start a new party, or join one with its code. ";
    // Only the description is replaced; title and buttons stay those of the named dialog.
    queue->ShowPopup({.PopupName = "PartyEndedPopup", .CustomPopupData = CustomPopupData{.Description = words}});
    RunFor(1s);
    SavePicture(Display::Capture(), Format("popup-long-{0}-{1}", isTablet ? "tablet" : "phone",
                                           Screen::Width() > Screen::Height() ? "sideways" : "upright"));

    const auto within = [](const Rect& outer, const Rect& part) {
        return outer.XMin() <= part.XMin() + 1 && part.XMax() <= outer.XMax() + 1 && outer.YMin() <= part.YMin() + 1 &&
               part.YMax() <= outer.YMax() + 1;
    };
    const Rect screen{0, 0, float(Screen::Width()), float(Screen::Height())};
    const Rect card = ScreenRectOf(SceneObject::Find("Card"));
    EXPECT_TRUE(within(screen, card)) << "a card from " << card.YMin() << " to " << card.YMax() << " on a screen "
                                      << screen.height << " high";
    // The words begin at the top of their room and go on below it, where a finger scrolls them to.
    const Popup& popup = *FindComponents<Popup>().at(0);
    const Rect room = ScreenRectOf(SceneObject::Find("Scroll"));
    const Rect title = ScreenRectOf(popup.Title->GetSceneObject());
    const Rect description = ScreenRectOf(popup.Description->GetSceneObject());
    EXPECT_TRUE(within(card, room));
    EXPECT_TRUE(within(room, title));
    // Heights count upwards, so words that end below the room's lower edge are more than it can
    // show. Without this the test would pass on a text that needs no scrolling.
    EXPECT_LT(description.YMin(), room.YMin());
    const Rect buttons = ScreenRectOf(SceneObject::Find("Buttons"));
    EXPECT_TRUE(within(card, buttons));
    // The buttons stay outside the scrolling room, so they can be reached however long the text
    // is.
    EXPECT_FALSE(buttons.Overlaps(room));
}

// Two devices in two orientations make four runs.
INSTANTIATE_TEST_SUITE_P(DevicesAndOrientations, LongPopupWords,
                         testing::Combine(testing::Bool(), testing::Values(ScreenOrientation::LandscapeLeft,
                                                                           ScreenOrientation::Portrait)));

TEST(PopupCatalogue, EveryPopupHasItsTextsAndFitsATablet) {
    Device::Describe(Device::SimulatedTablet());
    for (const auto& asset : Resources::LoadAll<PopupAsset>("PopupData")) {
        const PopupData& data = asset->Data;
        for (const std::string& term :
             {data.TitleTerm, data.DescriptionTerm, data.PrimaryButtonTerm, data.SecondaryButtonTerm})
            for (const char* locale : {"en", "de"})
                EXPECT_TRUE(!term.starts_with("Popups/") || StringTables::Shipped().Find("Platform", locale, term))
                    << term;
    }
    const auto host = Make<ServicesHost>();
    // Set before the dialog is asked for, so that it is built with the German words.
    host->Factory->LocalizationService->SetCurrentLocale("de");
    host->Create<IPopupManagerControl>(CreatePopupManagerOptions{})->ShowPopup({.PopupName = "ResetSessionPopup"});
    RunFor(1s);
    SavePicture(Display::Capture(), "popup-tablet");
    EXPECT_TRUE(FindTappable("SecondaryButton"));
}

/// On a phone held sideways or on a tablet, in English or German.
class PopupWords : public GraphicsTest, public testing::WithParamInterface<std::tuple<bool, std::string>> {};

TEST_P(PopupWords, NeverLeaveAWordAloneOnTheLastLine) {
    const auto [isTablet, locale] = GetParam();
    if (isTablet) Device::Describe(Device::SimulatedTablet());
    const auto host = Make<ServicesHost>();
    host->Factory->LocalizationService->SetCurrentLocale(locale);
    const Ref<IPopupManagerControl> queue = host->Create<IPopupManagerControl>(CreatePopupManagerOptions{});
    for (const char* name : {"ReconnectPopup", "StartNoMoreStepsPopup", "RecommendedBuildersPopup"}) {
        queue->ShowPopup({.PopupName = name});
        RunFor(1s);
        const Bitmap picture = Display::Capture();
        SavePicture(picture, Format("popup-words-{0}-{1}-{2}", isTablet ? "tablet" : "phone", locale, name));
        const Popup& popup = *FindComponents<Popup>().at(0);
        // Words that scroll in a dialog that could have stood taller lose part of a line at its edge.
        const Rect room = ScreenRectOf(SceneObject::Find("Scroll"));
        const Rect words = ScreenRectOf(popup.Description->GetSceneObject());
        // The room must hold the whole text, which means that these dialogs do not scroll at all.
        EXPECT_LE(room.YMin(), words.YMin() + 1) << name;
        EXPECT_GE(room.YMax(), words.YMax() - 1) << name;
        for (const Text* text : {popup.Title.Get(), popup.Description.Get()}) {
            // Lines are measured from the captured pixels, so the result is what a reader sees and
            // not what the layout reports.
            const std::vector<int> lines = WidthsOfInkedLines(picture, Utils::GetScreenRect(text->GetRectTransform()));
            ASSERT_FALSE(lines.empty()) << name << ": " << text->GetText();
            // The last line must be at least a third as wide as the widest: with lines of 300 and
            // 280 pixels, a last one of 90 fails and one of 100 passes.
            EXPECT_GE(lines.back(), std::ranges::max(lines) / 3) << name << ": " << text->GetText();
        }
        queue->ClosePopup();
        RunFor(1s);
    }
}

// Both devices in both languages, as German words break differently from English ones.
INSTANTIATE_TEST_SUITE_P(DevicesAndLanguages, PopupWords,
                         testing::Combine(testing::Bool(), testing::Values(std::string("en"), std::string("de"))));

} // namespace

} // namespace QudaPlatform
