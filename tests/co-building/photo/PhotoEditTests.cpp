/*
 * Tests the rule that limits an element's size within its parent, and the photo editor's switch
 * between editing and saving. The size rule runs through a table of cases with an immediate layout
 * pass. The editor is assembled by hand from the few parts that the sequences touch, and a fixture
 * records the labels and quick saves it reports; two frames pass before a test acts on it.
 */
#include "co-building/photo/MaxSizeFitter.h"
#include "co-building/photo/PhotoEditController.h"
#include "engine/device/Device.h"
#include "engine/ui/ViewBuilder.h"
#include "engine/ui/layout/Layout.h"
#include "support/engine/Frames.h"
#include "ui-kit/Kit.h"

#include <gtest/gtest.h>

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Testing;
using namespace Engine::Ui;

TEST(MaxSizeFitterRules, CapsAFixedSizeAndFitsAnAspectInsideAStretchedParent) {
    struct Case {
        Vector2 AnchorMax;
        Vector2 Size;
        float Ratio, Padding;
        Vector2 WantedMin, WantedMax, WantedSize;
    };
    // In a parent of 1000 by 500: a width of 1200 is cut to 1000, and 800 stays. A ratio of 2
    // matches the stretched parent's own, so just the padding of 0.1 remains, split into 0.05 on
    // either side. A ratio of 1 gives the largest square that fits, 500 by 500, whatever the size
    // was before.
    const Case cases[] = {
        {{0.5f, 0.5f}, {1200, 100}, 0, 0, {0.5f, 0.5f}, {0.5f, 0.5f}, {1000, 100}},
        {{0.5f, 0.5f}, {800, 100}, 0, 0, {0.5f, 0.5f}, {0.5f, 0.5f}, {800, 100}},
        {{1, 1}, {0, 0}, 2, 0.1f, {0.05f, 0.05f}, {0.95f, 0.95f}, {0, 0}},
        {{0.5f, 0.5f}, {10, 10}, 1, 0, {0.5f, 0.5f}, {0.5f, 0.5f}, {500, 500}},
    };
    for (const Case& test : cases) {
        RectTransform* parent = Node("Parent").Size(1000, 500).Build<RectTransform>();
        auto* fitter = Node("Fitted").With<MaxSizeFitter>().Build<MaxSizeFitter>(parent);
        RectTransform* rect = fitter->GetRectTransform();
        const Vector2 min = test.AnchorMax == Vector2{1, 1} ? Vector2{0, 0} : Vector2{0.5f, 0.5f};
        rect->SetAnchors(min, test.AnchorMax);
        rect->SetSizeDelta(test.Size);
        // The stretched case gets a cap far above the parent, so its result comes from ratio and
        // padding alone.
        fitter->maxWidth = fitter->maxHeight = test.Ratio > 1 ? 5000 : 1000;
        fitter->aspectRatioFit = test.Ratio;
        fitter->paddingPercentage = test.Padding;
        // Lays out at once, so the checks need no frame to pass.
        Layout::RebuildImmediate(parent);
        EXPECT_NEAR(rect->AnchorMin().x, test.WantedMin.x, 1e-5f);
        EXPECT_NEAR(rect->AnchorMax().y, test.WantedMax.y, 1e-5f);
        EXPECT_EQ(rect->SizeDelta(), test.WantedSize) << test.Ratio << " " << test.Size.x;
        parent->GetSceneObject()->Destroy();
    }
}

/// The editor's two modes with only the parts that save mode moves.
struct PhotoEdit : testing::Test {
    PhotoEdit() {
        Device::Describe(Device::SimulatedPhone());
        using Self = PhotoEditController;
        // clang-format off
        Editor = Kit::RootCanvas().Children({
            Node("Edit").Stretch().With<Self>().Children({
                Node("Container").Stretch().Group().Into(&Self::_editPhotoContainer),
                Node("Tray").Size(200).Group().Into(&Self::_stickersParentContainer),
                Node("Resizer").Size(700).Offset({120, 0}).Into(&Self::_polaroidResizer).Children({
                    Node("Polaroid").Stretch().Into(&Self::_polaroid),
                }),
                Node("Side").Size(300, 100).Into(&Self::_leftSideButtons),
                Node("Save").Size(100, 60).Inactive().Into(&Self::_saveButtonsContainer),
                Kit::RoundButton("QuickSave", Types::Icon::ArrowDownLine).Into(&Self::_quickSaveButton),
            }),
        }).Build()->GetComponentInChildren<PhotoEditController>();
        // clang-format on
        Editor->ButtonClicked += [this](const std::string& label) { Labels.push_back(label); };
        Editor->EditPhotoQuickSaveButtonClicked += [this](const auto& stickers) {
            ++QuickSaves;
            EXPECT_TRUE(stickers.empty()) << "no placement controller, no stickers";
        };
        RunFrames(2);
    }
    // Editor sits under a canvas of its own; destroying that parent takes the whole tree along.
    ~PhotoEdit() override { Editor->GetSceneObject()->GetTransform()->Parent()->GetSceneObject()->Destroy(); }

    Handle<PhotoEditController> Editor;
    std::vector<std::string> Labels;
    int QuickSaves = 0;
};

TEST_F(PhotoEdit, SaveModeSlidesTheFrameBesideTheSideButtonsAndBack) {
    Await(Editor->ShowSavePhotoSequence(true));
    // The width of the side buttons less that of the resizer: 300 - 700 = -400.
    EXPECT_FLOAT_EQ(Editor->_polaroidResizer->AnchoredPosition().x, 300 - 700);
    EXPECT_FLOAT_EQ(Editor->_saveButtonsContainer->SizeDelta().x, 496) << "clamped to 496";
    EXPECT_FALSE(Editor->_stickersParentContainer->GetSceneObject()->ActiveSelf());
    EXPECT_TRUE(Editor->_saveButtonsContainer->GetSceneObject()->ActiveSelf());
    Await(Editor->ShowSavePhotoSequence(false));
    EXPECT_FLOAT_EQ(Editor->_polaroidResizer->AnchoredPosition().x, 120) << "where it was made";
    EXPECT_TRUE(Editor->_stickersParentContainer->GetSceneObject()->ActiveSelf());
    // The tray must also be opaque again; being active would not be enough to see it.
    EXPECT_FLOAT_EQ(Editor->_stickersParentContainer->Alpha(), 1);
}

TEST_F(PhotoEdit, QuickSaveHasACooldownOfASecond) {
    LogCapture log;
    // OnClick is called directly, so the second click reaches the handler although the button is
    // already disabled. The handler's own cooldown has to refuse it, and the refused click reports
    // no label either.
    Editor->_quickSaveButton->OnClick();
    Editor->_quickSaveButton->OnClick();
    EXPECT_EQ(QuickSaves, 1);
    EXPECT_EQ(Labels, (std::vector<std::string>{"vn-photomoment-edit-quicksave"}));
    EXPECT_TRUE(log.Has("[PhotoEdit] Quick Save button on cooldown, ignoring click"));
    EXPECT_FALSE(Editor->_quickSaveButton->IsEnabled());
    // Slightly more than the second, so the check does not hang on the exact frame in which it
    // ends.
    RunFor(1.05s);
    EXPECT_TRUE(Editor->_quickSaveButton->IsEnabled());
    Editor->_quickSaveButton->OnClick();
    EXPECT_EQ(QuickSaves, 2);
}

} // namespace
} // namespace QudaPlatform::CoBuilding
