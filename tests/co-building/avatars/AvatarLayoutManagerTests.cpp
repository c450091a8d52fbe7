/*
 * Checks how avatar pictures are arranged in a container according to a layout configuration. The
 * fixture sets up a container of 1000 by 600 and placements for two and for eight avatars, and
 * Config() combines them with pictures and indexes into a request. ArrangeAvatars answers with a
 * success flag and matching lists of parents and images, which CleanUpAvatars takes back to remove
 * the objects.
 */
#include "co-building/avatars/AvatarFullImage.h"
#include "co-building/avatars/AvatarLayoutManager.h"
#include "engine/ui/ViewBuilder.h"
#include "engine/ui/sprites/SpriteBuilder.h"
#include "support/engine/Frames.h"

#include <gmock/gmock.h>

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Testing;

struct AvatarLayout : testing::Test {
    AvatarLayout() {
        Container = Ui::Node("Container").Size(1000, 600).Build<RectTransform>();
        Layout->_layoutType = LayoutType::DuzE;
        AvatarCountConfiguration eight{.AvatarCount = 8};
        // The render order alternates between 0 and 1, so four placements share each value and the
        // order among equals can be checked.
        for (int i = 0; i < 8; ++i) eight.Placements.push_back({.Position = {0.1f * i, 0.1f}, .RenderOrder = i % 2});
        Layout->_configurations = {{.AvatarCount = 2,
                                    .Placements = {{.Position = {0.5f, 0.1f}, .AnchorSide = AnchorSide::TL},
                                                   {.Position = {0.1f, 0.1f}, .AnchorSide = AnchorSide::BR}}},
                                   eight};
    }
    ~AvatarLayout() override { Container->GetSceneObject()->Destroy(); }

    // The configuration, container and template are passed as plain pointers into the fixture. A
    // count without a matching configuration is allowed; the tests use 3 and 9 on purpose.
    AvatarLayoutManager::ArrangementConfig Config(int count) const {
        AvatarLayoutManager::ArrangementConfig config{
            .LayoutConfiguration = Layout.Get(), .Container = Container.Get(), .AvatarPrefab = &Figure};
        for (int i = 0; i < count; ++i) {
            config.Avatars.push_back(Picture);
            config.AvatarIndexes.push_back(i);
        }
        return config;
    }
    std::vector<std::string> Children() const {
        std::vector<std::string> names;
        for (int i = 0; i < Container->ChildCount(); ++i)
            names.push_back(Container->GetChild(i)->GetSceneObject()->Name);
        return names;
    }

    Handle<RectTransform> Container;
    Ref<AvatarLayoutConfiguration> Layout = Make<AvatarLayoutConfiguration>();
    ObjectTemplate Figure = AvatarFullImage::Template().ToTemplate();
    Ref<Sprite> Picture = SpriteBuilder(18, 30, 1).Fill(Shape::Box({0, 0, 18, 30})).Build();
};

// Both axes are fractions of the width, not of the height. From the top left, (0.5, 0.1) is 500
// across and 600 - 100 = 500 up; from the bottom right, (0.1, 0.1) is 1000 - 100 = 900 across and
// 100 up.
TEST_F(AvatarLayout, PlacementsCountFromTheirCornerInFractionsOfTheWidth) {
    auto result = AvatarLayoutManager::ArrangeAvatars(Config(2));
    ASSERT_TRUE(result.Success);
    EXPECT_EQ(result.AvatarParents[0]->AnchoredPosition(), (Vector2{500, 500}));
    EXPECT_EQ(result.AvatarParents[1]->AnchoredPosition(), (Vector2{900, 100}));
    EXPECT_EQ(result.AvatarImages[1]->AvatarIndex, 1);
    // The lists are emptied as well, so the result holds no references to destroyed objects.
    AvatarLayoutManager::CleanUpAvatars(result.AvatarParents, result.AvatarImages);
    EXPECT_TRUE(result.AvatarParents.empty());
    EXPECT_EQ(Container->ChildCount(), 0);
}

TEST_F(AvatarLayout, NineAvatarsPlaceEightFurthestBackFirstAndEqualsKeepTheirOrder) {
    auto config = Config(9);
    config.UseDisplayScaleFactor = true;
    auto result = AvatarLayoutManager::ArrangeAvatars(config);
    ASSERT_TRUE(result.Success);
    EXPECT_EQ(result.AvatarParents.size(), 8u);
    // Order 1 comes before order 0 among the children, and earlier children are drawn further
    // back. Within each order the original sequence has to survive the sorting.
    EXPECT_EQ(Children(),
              (std::vector<std::string>{"AvatarParent_1", "AvatarParent_3", "AvatarParent_5", "AvatarParent_7",
                                        "AvatarParent_0", "AvatarParent_2", "AvatarParent_4", "AvatarParent_6"}));
    // The container's width of 1000 divided by 844, about 1.18.
    EXPECT_FLOAT_EQ(result.AvatarParents[0]->LocalScale().x, 1000.0f / 844);
    AvatarLayoutManager::CleanUpAvatars(result.AvatarParents, result.AvatarImages);
}

TEST_F(AvatarLayout, FailuresLeaveNothingBehind) {
    LogCapture log;
    const ObjectTemplate bare = Ui::Node("Bare").ToTemplate();
    auto config = Config(2);
    // This template lacks the avatar image component, so the arrangement fails and has to remove
    // whatever it had already created.
    config.AvatarPrefab = &bare;
    EXPECT_FALSE(AvatarLayoutManager::ArrangeAvatars(config).Success);
    RunFrames(1);
    EXPECT_EQ(Container->ChildCount(), 0) << "no parent objects left";
    // Three avatars do not fall back to the placements for two or eight, unlike nine, which use
    // those for eight.
    EXPECT_FALSE(AvatarLayoutManager::ArrangeAvatars(Config(3)).Success) << "no configuration for three";
    config = Config(2);
    config.AvatarIndexes.pop_back();
    EXPECT_FALSE(AvatarLayoutManager::ArrangeAvatars(config).Success) << "fewer indexes than avatars";
    // A width of 0 cannot give a ratio, so the factor falls back to 1 and the width is logged.
    EXPECT_FLOAT_EQ(AvatarLayoutManager::GetDisplayScaleFactor(0, LayoutType::Card), 1);
    EXPECT_TRUE(log.Has("Invalid container width: 0"));
    EXPECT_FALSE(Make<AvatarLayoutConfiguration>()->ValidateConfigurations());
    EXPECT_TRUE(Layout->ValidateConfigurations());
}

} // namespace
} // namespace QudaPlatform::CoBuilding
