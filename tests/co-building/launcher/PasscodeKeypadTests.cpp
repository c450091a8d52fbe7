/*
 * Checks the two parts with which a party code is typed, each by itself and without a session: a
 * keypad that reports taps through events, and a field of six boxes that gathers digits, announces
 * a full code and shows checking and refusal. The tests tap the keypad but call the field's
 * methods directly. Build sets either part into a column of a chosen height, which matters to the
 * keypad, as its row height and key size depend on the room left and on the kind of device.
 */
#include "co-building/launcher/party-code/NumericMorvikKeyboard.h"
#include "co-building/launcher/party-code/PasscodeField.h"
#include "engine/device/Device.h"
#include "support/engine/Gestures.h"
#include "support/engine/Pixels.h"
#include "support/framework/AgentHost.h"
#include "ui-kit/Kit.h"
#include "ui-kit/button/ConfigurableButton.h"

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Testing;

/// A keypad or a field on a stage of its own, in a column whose room and header leave it only so much height.
struct PartyCodeParts : GraphicsTest {
    // Returns the first T under the new stage, so parts from an earlier call are not found by
    // mistake. The scene owns the result, not the caller.
    template <class T>
    T* Build(Ui::Node node, float columnHeight = 700) {
        SceneObject* stage =
            Ui::Node("Stage")
                .Screen()
                .Children({
                    Ui::Node("Room")
                        .Size(500, columnHeight)
                        .Children({
                            Ui::Node("Column").Stretch().Column().Children({
                                Ui::Node("Header").With([](LayoutElement& header) { header.SetPreferredHeight(120); }),
                                Ui::Node("Holder").Size(500, 300).Children({std::move(node)}),
                            }),
                        }),
                })
                .Build(Host->Root);
        // Gives the layout time to run, so that sizes and positions can be read.
        RunFrames(2);
        return stage->GetComponentInChildren<T>(true);
    }

    // Relies on the keypad's first child being a row with a layout element.
    static float RowHeight(const NumericMorvikKeyboard& keypad) {
        return keypad.GetTransform()->GetChild(0)->GetSceneObject()->GetComponent<LayoutElement>()->PreferredHeight();
    }

    Ref<AgentHost> Host = Make<AgentHost>();
};

TEST_F(PartyCodeParts, EachTapOnTheKeypadIsReportedOnceWithItsDigit) {
    auto* keypad = Build<NumericMorvikKeyboard>(NumericMorvikKeyboard::Template());
    std::vector<int> digits;
    int deletes = 0;
    keypad->OnKeyPressed += [&](int digit) { digits.push_back(digit); };
    keypad->OnDeletePressed += [&] { ++deletes; };
    RunFor(0.5s);
    for (const char* key : {"Key4", "Key0", "Key9"}) {
        Tap(FindTappable(key));
        RunFrames(2);
    }
    Tap(FindTappable("Delete"));
    // Leaves time for a tap reported twice to show up in the counts.
    RunFor(1s);
    EXPECT_EQ(digits, (std::vector<int>{4, 0, 9}));
    EXPECT_EQ(deletes, 1);
    EXPECT_EQ(keypad->Keys().size(), 10u);
    EXPECT_EQ(keypad->DeleteButton()->GetOptions()->audioId, "vn_back_button");
    EXPECT_EQ(keypad->Keys()[0]->Button()->GetOptions()->audioId, "vn_standard_button");
    SavePicture(Display::Capture(), "party-code-keypad");
}

TEST_F(PartyCodeParts, ATabletTakesItsLargeKeysOnlyWhereFourTabletRowsFit) {
    // Four tablet rows of 75 need 300. The 480 left of 600 holds them; the 240 left of 360 does
    // not, but holds four rows of 59, which take 236. A phone keeps 59 even with 480 to spare.
    struct Case {
        bool Tablet;
        float ColumnHeight;
        float RowHeight;
        Types::Size KeySize;
    };
    // The column holds a 120-high header, so the keypad has the rest: 480, 240 and none at all.
    for (const Case& test : {Case{true, 600, 75, Types::Size::Large}, Case{true, 360, 59, Types::Size::Medium},
                             Case{false, 600, 59, Types::Size::Medium}}) {
        // Has to come before Build, since the keypad is laid out for the device described at that
        // time.
        Device::Describe(test.Tablet ? Device::SimulatedTablet() : Device::SimulatedPhone());
        auto* keypad = Build<NumericMorvikKeyboard>(NumericMorvikKeyboard::Template(), test.ColumnHeight);
        EXPECT_EQ(RowHeight(*keypad), test.RowHeight) << test.ColumnHeight;
        EXPECT_EQ(keypad->Keys()[5]->Button()->GetOptions()->size, test.KeySize) << test.ColumnHeight;
        keypad->GetSceneObject()->Destroy();
    }
}

TEST_F(PartyCodeParts, ATabletWhoseRoomCannotBeMeasuredKeepsTheTabletKeys) {
    Device::Describe(Device::SimulatedTablet());
    RectTransform* container = Ui::Node("Empty").Size(0).Build<RectTransform>(Host->Root);
    // A column of 300 leaves 180 below the header, too little for four tablet rows. The tablet
    // height expected at the end therefore comes from the switch to the empty container: a size of
    // zero counts as unknown, not as too small.
    auto* keypad = Build<NumericMorvikKeyboard>(NumericMorvikKeyboard::Template(), 300);
    keypad->SetContainer(container);
    keypad->RefreshLayout();
    EXPECT_EQ(RowHeight(*keypad), NumericMorvikKeyboard::TabletRowHeight);
}

TEST_F(PartyCodeParts, TheFieldFillsItsBoxesInTurnAndMarksTheNextOne) {
    auto* field = Build<PasscodeField>(PasscodeField::Template());
    std::vector<std::string> entered;
    field->OnPasscodeEntered += [&](const std::string& code) { entered.push_back(code); };
    // One letter for each box, so "---o--" means that only the fourth is outlined.
    const auto outlined = [&] {
        std::string marks;
        for (const auto& box : field->Digits()) marks += box->IsOutlined() ? 'o' : '-';
        return marks;
    };

    // Nothing has been entered yet, so removing must leave the first box as the next one.
    field->RemoveDigit();
    EXPECT_EQ(outlined(), "o-----");
    for (int digit : {3, 0, 7}) field->EnterDigit(digit);
    EXPECT_EQ(field->GetCurrentData(), "307");
    EXPECT_EQ(outlined(), "---o--");
    field->RemoveDigit();
    EXPECT_EQ(field->GetCurrentData(), "30");
    EXPECT_EQ(field->Digits()[2]->Digit(), "");
    EXPECT_EQ(outlined(), "--o---");

    // Five digits follow the "30" that is left: 1, 2, 8 and 5 fill the boxes, and the 6 is dropped
    // without announcing the code a second time.
    for (int digit : {1, 2, 8, 5, 6}) field->EnterDigit(digit);
    EXPECT_EQ(field->GetCurrentData(), "301285");
    EXPECT_EQ(entered, std::vector<std::string>{"301285"});
    EXPECT_EQ(outlined(), "------");
}

TEST_F(PartyCodeParts, WhileACodeIsCheckedTheBoxesBobAndARefusalOutlinesThemAllWhereTheyStood) {
    auto* field = Build<PasscodeField>(PasscodeField::Template());
    for (int digit : {1, 2, 3, 4, 5, 6}) field->EnterDigit(digit);
    RunFrames(2);
    // The resting heights, against which both the bobbing and the return are measured.
    std::vector<float> rest;
    for (const auto& box : field->Digits()) rest.push_back(box->GetTransform()->LocalPosition().y);

    field->ShowLoadingAnimation();
    RunFor(0.5s);
    EXPECT_TRUE(field->IsWaiting());
    // The first box is at the top of its rise, and the last has only begun.
    EXPECT_NEAR(field->Digits()[0]->GetTransform()->LocalPosition().y - rest[0], 40, 1);
    // Less than half of the full rise of 40, as the boxes set off one after another.
    EXPECT_LT(field->Digits()[5]->GetTransform()->LocalPosition().y - rest[5], 20);

    field->ShowFailedAttempt();
    EXPECT_FALSE(field->IsWaiting());
    for (std::size_t box = 0; box < rest.size(); ++box) {
        // Compared exactly: a refusal puts the boxes back at once, with no frame run in between.
        EXPECT_EQ(field->Digits()[box]->GetTransform()->LocalPosition().y, rest[box]);
        EXPECT_TRUE(field->Digits()[box]->IsOutlined());
        EXPECT_EQ(field->Digits()[box]->OutlineColor(), Colors::Border::Negative::Default);
    }
    // A refusal leaves the digits in the field.
    EXPECT_EQ(field->GetCurrentData(), "123456");
}

} // namespace
} // namespace QudaPlatform::CoBuilding
