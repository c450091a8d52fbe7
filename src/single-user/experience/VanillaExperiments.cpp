/*
 * Applies the builder's test groups to a product, in two separate steps. One strips the brick
 * animations from the product's sub-models for group B; the other overrides a user setting,
 * attaches the groups to tracking and fills the badge mappings. Both use the same product check
 * for the animation test, so the change and its tracking cover the same products. Nothing is kept
 * here: the results live in the objects passed in and in the returned manager.
 */
#include "single-user/experience/VanillaExperiments.h"

#include "content/product/SkuInfo.h"
#include "engine/storage/Settings.h"
#include "services/ab-tests/AbTestFramework.h"
#include "services/settings/PlatformAppSettingsController.h"
#include "services/tracking/TrackingContexts.h"
#include "services/tracking/TrackingService.h"
#include "single-user/rewards/BadgeMappingManager.h"

namespace QudaPlatform::VanillaExperiments {
namespace {

// Both ends count: 13 and 17 pass, 12 and 18 do not.
bool IsForTeenagers(const SkuInfo& sku) { return sku.Suitability >= 13 && sku.Suitability <= 17; }

void TrackGroup(ITrackingService& tracking, const char* title, TestType group) {
    tracking.SetContext(
        std::make_shared<AbGroupTrackingContext>(AbGroupTrackingContext{.Segment = EnumName(group), .Name = title}));
}

} // namespace

bool IsAnimatedBuildingABSku(const std::string& skuId) {
    return Contains(Settings::GetStrings("animatedBuildingProducts"), skuId);
}

void HandleAnimatedBuildingABTest(const SkuInfo& sku, IAbTestFramework& tests) {
    if (!IsAnimatedBuildingABSku(sku.Id)) return;

    // Only B loses the animations; every other result, None included, keeps them.
    const bool isDisabled = tests.GetTestType(ANIMATED_BUILDING_AB_TEST_NAME) == TestType::B;
    if (isDisabled) {
        for (SubModelInfo* subModel : sku.SubModels) subModel->ClearBrickAnimationData();
    }
    // Sent for both outcomes, but only for products in the test, because of the early return
    // above.
    tests.TriggerExposureTrackingEvent(ANIMATED_BUILDING_AB_TEST_NAME, "Sku: " + sku.Id + ", animated building " +
                                                                           (isDisabled ? "disabled" : "enabled"));
}

Ref<BadgeMappingManager> SetupVanillaAbTests(const SkuInfo& sku, IAbTestFramework& tests, ITrackingService& tracking,
                                             PlatformAppSettingsController& userSettings) {
    // Outside the age range the framework is not asked, and None leaves the user's own panel
    // setting alone.
    const TestType panelGroup = IsForTeenagers(sku) ? tests.GetTestType(FULL_SCREEN_OFF_13_PLUS_AB) : TestType::None;
    if (panelGroup != TestType::None) {
        userSettings.SetOverrideElementOverviewPreferredState(
            panelGroup == TestType::A ? ElementOverviewState::Fullscreen : ElementOverviewState::Open);
        TrackGroup(tracking, FULL_SCREEN_OFF_13_PLUS_AB, panelGroup);
    }

    // Unlike the panel test, this one records the group even when it is None.
    if (IsAnimatedBuildingABSku(sku.Id))
        TrackGroup(tracking, ANIMATED_BUILDING_AB_TEST_NAME, tests.GetTestType(ANIMATED_BUILDING_AB_TEST_NAME));

    const Ref<BadgeMappingManager> badges = Make<BadgeMappingManager>();
    if (BadgeMappingManager::IsBuildingtechniquesABSKU(sku.Id)) {
        const TestType group = tests.GetTestType(BUILDING_TECHNIQUES_AB_TEST_NAME);
        TrackGroup(tracking, BUILDING_TECHNIQUES_AB_TEST_NAME, group);
        // Only group A gets mappings; otherwise the manager is returned without any added here.
        if (group == TestType::A) {
            for (const BadgeMapping& row : BadgeMappingManager::GetRelevantBuildingTechniqueMappings(sku.Id))
                badges->AddMapping(row.SkuId, row.StepId, row.BadgeType);
        }
    }
    return badges;
}

} // namespace QudaPlatform::VanillaExperiments
