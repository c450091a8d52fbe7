/*
 * Checks how co-building themes get their colours and avatars, from the catalogue of avatar sets
 * through the theme factory to the component that tints an image. The configuration switches
 * catalogue entries on or off, the factory turns JSON and an optional avatar theme id into a
 * theme, and the theme answers for colour roles and avatars. Most expectations are about
 * fallbacks: a default avatar set, default colours or a default role where the wanted one is
 * missing or disabled. A catalogue has to be initialised from a configuration before its seasonal
 * set counts as enabled.
 */
#include "co-building/configuration/VarnelConfiguration.h"
#include "co-building/themes/AvatarDataManager.h"
#include "co-building/themes/FranchiseColorComponent.h"
#include "co-building/themes/VarnelFranchiseFactory.h"
#include "engine/json/Json.h"
#include "engine/ui/Image.h"
#include "support/engine/Frames.h"
#include "ui-kit/tokens/Colors.h"

#include <gmock/gmock.h>

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Testing;

constexpr auto SEASONAL = AvatarDataManager::SeasonalThemeId;

// Only the list of enabled themes is filled in; the other settings keep their defaults. An empty
// list enables no theme beyond the default one.
Ref<VarnelConfiguration> Enabling(std::vector<std::string> themes) {
    VarnelJsonConfiguration json;
    json.EnabledAvatarThemes = std::move(themes);
    return Make<VarnelConfiguration>(json);
}

/// The shipped sets under entries of the test's own, with the seasonal one listed twice.
Ref<AvatarDataManager> Catalogue() {
    auto catalogue = Make<AvatarDataManager>();
    // The order carries meaning: both seasonal entries have the same id, and only their names,
    // "Winter Party" before "Shadow", tell which one a look-up took.
    catalogue->AvatarDataEntries = {
        {"", "Default", "Default"},
        {SEASONAL, "Winter Party", "Seasonal"},
        {SEASONAL, "Shadow", "Default"},
        {"no-asset", "Nothing", ""},
    };
    return catalogue;
}

TEST(AvatarData, TheShippedCatalogueHasADefaultSetAndAnIndexOutsideASetGivesItsPlaceholder) {
    const Ref<AvatarDataManager> catalogue = AvatarDataManager::LoadFromResources();
    AvatarDataSO* asset = catalogue->GetDefaultFranchiseData();
    ASSERT_NE(asset, nullptr);
    const Ref<AvatarsData> avatars = asset->GetAvatarsData();
    EXPECT_EQ(avatars->GetMaxAvatars(), 16);
    EXPECT_NE(avatars->GetIcon(0).NormalIcon, nullptr);
    EXPECT_NE(avatars->GetAvatarFlourishPrefab(), nullptr);

    LogCapture log;
    // Indexes run from 0 to 15, so 16 is the first one past the set. Comparing addresses proves
    // that the placeholder itself comes back, not an icon that merely equals it.
    for (const int outside : {-1, 16}) EXPECT_EQ(&avatars->GetIcon(outside), &avatars->GetPlaceholderIcon());
    EXPECT_EQ(log.CountOf("Invalid icon ID: -1"), 1);
    EXPECT_EQ(log.CountOf("Invalid icon ID: 16"), 1);
}

TEST(AvatarData, TheConfigurationEnablesItsThemesAndAlwaysTheDefaultAndLookUpsTakeTheFirstMatch) {
    const Ref<AvatarDataManager> catalogue = Catalogue();
    catalogue->InitFromConfigs(*Enabling({}));
    // The flags are listed in catalogue order, and only the default entry is on.
    EXPECT_THAT(Map(catalogue->AvatarDataEntries, [](const AvatarDataEntry& entry) { return entry.Enabled; }),
                testing::ElementsAre(true, false, false, false));
    // The second argument limits the look-up to enabled entries: the same id gives null with true
    // and the disabled entry's asset with false.
    EXPECT_EQ(catalogue->GetAvatarDataByThemeId(SEASONAL, true), nullptr);
    AvatarDataSO* disabled = catalogue->GetAvatarDataByThemeId(SEASONAL, false);
    ASSERT_NE(disabled, nullptr);
    EXPECT_EQ(disabled->ThemeName, "Winter Party");
    EXPECT_EQ(catalogue->GetAvatarDataByThemeName("Nothing", false), nullptr);

    catalogue->InitFromConfigs(*Enabling({SEASONAL}));
    // Initialising again replaces the flags of the earlier configuration. The asset is the very
    // object handed out before, which shows that it was cached.
    EXPECT_EQ(catalogue->GetAvatarDataByThemeId(SEASONAL, true), disabled);
    catalogue->ClearAllCachedData();
    // Once the cache is cleared the asset must still be found, but it is no longer expected to be
    // the same object.
    EXPECT_NE(catalogue->GetAvatarDataByThemeId(SEASONAL, true), nullptr);
}

TEST(VarnelThemes, AnEmptyDocumentGivesThePlatformDefaultWithTheDefaultAvatarsAndColours) {
    const auto factory = Make<VarnelFranchiseFactory>(Catalogue());
    const Ref<VarnelFranchiseData> theme = factory->FromJson("", std::nullopt);
    EXPECT_EQ(theme->ThemeName(), "default");
    ASSERT_NE(theme->GetAvatarsData(), nullptr);
    EXPECT_EQ(theme->GetAvatarsData()->GetMaxAvatars(), 16);

    LogCapture log;
    // The theme has no colour data of its own here, so its identity colours are the defaults.
    EXPECT_EQ(theme->IdentityColors().Content->LightColor(), Colors::Purple1000);
    EXPECT_EQ(theme->IdentityColors().Layer->DarkColor(), Colors::Layer::Varnel::Strong);
    // Said once a process for the theme, whichever record of it is read and however often; a test before may have read
    // the default theme's colours, but no other reads those of this one.
    EXPECT_EQ(factory->FromJson("", std::nullopt)->IdentityColors().Content->LightColor(), Colors::Purple1000);
    EXPECT_LE(log.CountOf("Theme colors data not found for theme default, returning default colors."), 1);
    for (int read = 0; read < 2; ++read)
        factory->FromJson(R"({"ThemeId": "uncoloured-harbour"})", std::nullopt)->IdentityColors();
    EXPECT_EQ(log.CountOf("Theme colors data not found for theme uncoloured-harbour, returning default colors."), 1);
    EXPECT_EQ(theme->TextColor(), Colors::Text::Varnel::Default);
    EXPECT_EQ(theme->SubduedTextColor(), Colors::Text::Varnel::Subdued);
}

// The id in the JSON is "a1b2", so it is the id passed beside the document that makes this theme
// seasonal. Both avatar sets hold 16 avatars, and only the name of the first icon tells them
// apart: "Frost" is seasonal, "Pip" is the default.
TEST(VarnelThemes, TheSeasonalThemeBringsItsColoursAndItsAvatarsOnlyWhileThoseAreEnabled) {
    const Ref<AvatarDataManager> catalogue = Catalogue();
    const auto factory = Make<VarnelFranchiseFactory>(catalogue);
    const std::string json = R"({"ThemeId": "a1b2", "ThemeName": "Winter Party", "PrimaryColor": "123456FF"})";

    catalogue->InitFromConfigs(*Enabling({SEASONAL}));
    const Ref<VarnelFranchiseData> seasonal = factory->FromJson(json, std::string(SEASONAL));
    EXPECT_EQ(seasonal->ThemeColorsData(), VarnelFranchiseData::SeasonalThemeColors());
    EXPECT_EQ(seasonal->IdentityColors().Content->DarkColor(), Color::FromHex(0x740418));
    // The seasonal theme uses one text colour for both roles, unlike the default theme, which has
    // a subdued token.
    EXPECT_EQ(seasonal->SubduedTextColor(), seasonal->TextColor());
    EXPECT_EQ(seasonal->GetAvatarsData()->GetMaxAvatars(), 16);
    EXPECT_EQ(seasonal->GetAvatarsData()->GetIcon(0).Name, "Frost");

    // Disabled by id, the theme's avatars are not found by its name either; the default set stands in.
    catalogue->InitFromConfigs(*Enabling({}));
    // The factory is the one from before, so the catalogue's flags count at the time of use and
    // are not fixed when the factory is made.
    EXPECT_EQ(factory->FromJson(json, std::string(SEASONAL))->GetAvatarsData()->GetIcon(0).Name, "Pip");
    // Without a catalogue there is no default set to stand in either, so the avatars are null and
    // users of a theme must expect that.
    EXPECT_EQ(Make<VarnelFranchiseFactory>()->FromJson(json, std::nullopt)->GetAvatarsData(), nullptr);
}

TEST(VarnelThemes, ColourRolesReadThePlatformColoursAndTheDesignTokens) {
    const auto theme = Make<VarnelFranchiseFactory>()->DefaultVarnel();
    using enum FranchiseColorType;
    // A role's name need not match the getter it reads: the alternative primary colour is the
    // progress bar's.
    EXPECT_EQ(theme->GetFranchiseColorByType(PrimaryColor), theme->PrimaryColor());
    EXPECT_EQ(theme->GetFranchiseColorByType(AlternativePrimaryColor), theme->ProgressBarColor());
    EXPECT_EQ(theme->GetFranchiseColorByType(ButtonColorOutline), theme->ButtonOutlineColor());
    EXPECT_EQ(theme->GetFranchiseColorByType(VarnelBackgroundColor3), Colors::Purple1300);
    // Numbers without a role are cast on purpose; they give a fixed colour instead of an error.
    for (const int outside : {18, -1})
        EXPECT_EQ(theme->GetFranchiseColorByType(static_cast<FranchiseColorType>(outside)), Colors::Purple1000);
}

TEST(VarnelThemes, AnEnrichmentColourThemeLaidOverTheCurrentOneKeepsItACoBuildingTheme) {
    const Ref<AvatarDataManager> catalogue = Catalogue();
    catalogue->InitFromConfigs(*Enabling({SEASONAL}));
    const auto manager = Make<FranchiseManager>(Make<VarnelFranchiseFactory>(catalogue));
    // The seasonal id gives the product both colours and avatars, which the overlay's JSON does
    // not mention and so must carry over.
    const auto product = manager->Factory.As<VarnelFranchiseFactory>()->FromJson(R"({"ThemeId": "x"})", SEASONAL);
    manager->SetFranchiseData(product);
    manager->SetDefaultFranchiseData(product);

    manager->ApplyFranchiseData(JsonValue::Parse(R"({"PrimaryColor": "0A141EFF"})"));
    // The cast gives null if the overlay produced a plain theme, which could hold neither the
    // avatars nor the theme colours.
    auto* applied = dynamic_cast<VarnelFranchiseData*>(manager->CurrentFranchiseData());
    ASSERT_NE(applied, nullptr);
    // The overlay is a new theme, so the product's own record is not the one being changed.
    EXPECT_NE(applied, product.Get());
    // The last two digits of the JSON colour are its alpha: "0A141EFF" is 0x0A141E, fully opaque.
    EXPECT_EQ(applied->PrimaryColor(), Color::FromHex(0x0A141E));
    EXPECT_EQ(applied->GetAvatarsData(), product->GetAvatarsData());
    EXPECT_EQ(applied->ThemeColorsData(), VarnelFranchiseData::SeasonalThemeColors());
}

TEST(FranchiseColorComponent, TintsItsImageByItsRoleAndFallsBackForAnUnknownRoleOrNoTheme) {
    SceneObject* object = SceneObject::Create<RectTransform>("Tinted");
    auto* image = object->AddComponent<Image>();
    auto* tint = object->AddComponent<FranchiseColorComponent>();
    const auto theme = Make<VarnelFranchiseFactory>()->DefaultVarnel();

    tint->SetFranchiseData(nullptr);
    EXPECT_EQ(image->GetColor(), Colors::Purple1000);
    // The second name is one letter away from the role `PrimaryColor`, so a near miss falls back
    // just as an unknown name does.
    for (const char* name : {"", "PrimaryColour"}) {
        tint->SetColorTypeName(name);
        EXPECT_EQ(tint->ColorType(), FranchiseColorType::VarnelBackgroundColor1) << name;
    }
    tint->SetColorType(FranchiseColorType::SecondaryColor);
    // The role was chosen while there was no theme, so setting the theme has to apply the tint by
    // itself.
    tint->SetFranchiseData(theme);
    EXPECT_EQ(image->GetColor(), theme->SecondaryColor());
    // The object is held by a raw pointer and has no parent, so the test removes it itself.
    object->Destroy();
}

} // namespace
} // namespace QudaPlatform::CoBuilding
