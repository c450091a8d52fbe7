/*
 * Checks where PhotoAvatarLayout puts its figures, how large they are and how far they tilt, in an
 * area of 1000 by 500. The fixture builds the layout and runs a frame; the tests then hand it
 * sprites and read the rectangles of its images and of its two corner containers. The images are
 * made once and reused by later calls, so the steps of the second test build on one another.
 */
#include "co-building/photo/PhotoAvatarLayout.h"
#include "engine/ui/ViewBuilder.h"
#include "engine/ui/sprites/SpriteBuilder.h"
#include "support/engine/Frames.h"

#include <gtest/gtest.h>

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Testing;

struct PhotoAvatars : testing::Test {
    PhotoAvatars() {
        Layout = Ui::Node("Photo").Size(1000, 500).With<PhotoAvatarLayout>().Build<PhotoAvatarLayout>();
        RunFrames(1);
    }
    ~PhotoAvatars() override { Layout->GetSceneObject()->Destroy(); }

    // One sprite repeated; at 30 by 60 it makes an avatar half as wide as it is high.
    std::vector<Ref<Sprite>> Figures(int count) const { return std::vector<Ref<Sprite>>(count, Figure); }
    RectTransform* Avatar(int i) const { return Layout->_avatarImagesAll[i]->GetRectTransform(); }

    Handle<PhotoAvatarLayout> Layout;
    Ref<Sprite> Figure = SpriteBuilder(30, 60, 1).Fill(Shape::Box({0, 0, 30, 60})).Build();
};

TEST_F(PhotoAvatars, FiveAvatarsFanOutInTwoCornersFromATable) {
    Layout->SetSprites(Figures(5));
    EXPECT_EQ(Avatar(0)->GetTransform()->Parent(), Layout->_bottomLeftContainer->GetTransform());
    EXPECT_EQ(Avatar(1)->GetTransform()->Parent(), Layout->_bottomRightContainer->GetTransform());
    // Sizes and offsets derive from two fifths of the height, 500 * 0.4 = 200. Five avatars have
    // the factor 0.875, so a figure is 175 high and 87.5 wide.
    const float box = 500 * 0.4f;
    EXPECT_FLOAT_EQ(Avatar(0)->SizeDelta().y, 0.875f * box);
    EXPECT_FLOAT_EQ(Avatar(0)->SizeDelta().x, 0.5f * 0.875f * box);
    // Avatar 4 is third of three on the left: (-1, 0.5) at 15 degrees, tilted outwards.
    EXPECT_FLOAT_EQ(Avatar(4)->AnchoredPosition().x, -box * 0.5f);
    EXPECT_FLOAT_EQ(Avatar(4)->AnchoredPosition().y, box * 0.25f);
    EXPECT_NEAR(Avatar(4)->LocalEulerAngles().z, 345, 0.01f);
    // Avatar 3 is second of two on the right, mirrored: (0.4, 0.2) at 5 degrees.
    EXPECT_FLOAT_EQ(Avatar(3)->AnchoredPosition().x, box * 0.5f * 0.4f);
    EXPECT_NEAR(Avatar(3)->LocalEulerAngles().z, 5, 0.01f);
    EXPECT_FALSE(Avatar(5)->GetSceneObject()->ActiveSelf());
}

TEST_F(PhotoAvatars, OneAvatarNineAvatarsAndOverrides) {
    Layout->SetSprites(Figures(1));
    EXPECT_FLOAT_EQ(Avatar(0)->AnchoredPosition().x, -0.125f * 200);
    // A single figure is shown, yet the right corner already has its four children: the images are
    // made ahead of need.
    EXPECT_TRUE(Layout->_bottomRightContainer->ChildCount() == 4);
    Layout->SetSprites(Figures(9));
    int shown = 0;
    for (const auto& image : Layout->_avatarImagesAll) shown += image->GetSceneObject()->ActiveSelf();
    EXPECT_EQ(shown, 8);
    EXPECT_FLOAT_EQ(PhotoAvatarLayout::GetHeightMultiplier(9), 0.75f);
    Layout->SetContainerWidthOverride(300);
    EXPECT_EQ(Layout->_bottomLeftContainer->SizeDelta(), (Vector2{300, 200}));
    // Capturing begins after two calls, so the message has to come from the third.
    LogCapture log;
    Layout->SetSprites(Figures(2));
    EXPECT_TRUE(log.Has("already initialized, skipping creation"));
    EXPECT_EQ(Layout->_avatarImagesAll.size(), 8u);
}

} // namespace
} // namespace QudaPlatform::CoBuilding
