/*
 * Makes the files that belong to the service as a whole. Settings, pictures and the film are made
 * only when asked for, but the themes are worked out at once, because `PublishTheme` adds each
 * theme's pictures to the table while it writes the theme's JSON. `Configuration` also links to
 * two files that come from `ProductLists`, so a source needs both tables for its links to lead
 * somewhere. `ProductLists` stands apart because it depends on the catalogue and is called again
 * when a product is published.
 */
#include "samples/publishing/GlobalFiles.h"

#include "engine/core/Collections.h"
#include "samples/model/Builder.h"
#include "samples/model/XmlTag.h"

namespace QudaPlatform::Samples {
namespace {

// Each of these paths is used twice, as the key of a file and in the URL that points to it, so a
// change here moves both together.
const std::string STICKER_ROTATIONS = "Text/sticker_rotations.xml";
const std::string PERFORMANCE = "Text/sku_performance_config.json";
const std::string CARD_STACK_PRODUCTS = "Text/hoym_compatibility.json";
const std::string CO_BUILDING = "Text/varnel_config.json";
const std::string SURVEY_CARD = "Pictures/SurveyAvailable.png";
const std::string GERMAN_SURVEY_CARD = "Pictures/SurveyAvailable.de.png";
const std::string TAKEN_SURVEY_CARD = "Pictures/SurveyTaken.png";
const std::string GEAR_FILM = "Films/Gear.mp4";
const std::string GEAR_COVER = "Pictures/Gear.png";

std::string IdOf(const Element& element) { return std::to_string(element.Type->Id); }

// The painter runs later, and again on every call of the maker, so it must own what it uses; a
// captured reference could be gone by then.
FileMaker PngFile(std::function<Bitmap()> paint) {
    return [paint = std::move(paint)](ContentSource&) { return ImageCodec::EncodePng(paint()); };
}

// One address for all four names, so the environment a reader picks makes no difference: a single
// URL comes out as four objects.
JsonValue ForEveryEnvironment(std::string_view url) {
    return JsonValue::Array(Map(std::array{"PRODUCTION", "PROTECTED", "QA", "DEV"}, [&](const char* environment) {
        return JsonValue::Object({{"environment", environment}, {"url", url}});
    }));
}

JsonValue Configuration() {
    const std::string origin(WRITTEN_ORIGIN);
    // The first seven link to files made here, two of them by `ProductLists`; the last is built on
    // the origin without `Paths::UrlOf`.
    const std::pair<const char*, std::string> endpoints[] = {{"stickersrotation", Paths::UrlOf(STICKER_ROTATIONS)},
                                                             {"sku_performance_configs", Paths::UrlOf(PERFORMANCE)},
                                                             {"hoym_compatibility", Paths::UrlOf(CARD_STACK_PRODUCTS)},
                                                             {"varnel_config", Paths::UrlOf(CO_BUILDING)},
                                                             {"npscard_available_default", Paths::UrlOf(SURVEY_CARD)},
                                                             {"npscard_available_de", Paths::UrlOf(GERMAN_SURVEY_CARD)},
                                                             {"npscard_taken_default", Paths::UrlOf(TAKEN_SURVEY_CARD)},
                                                             {"orlap_products", origin + "/Products"}};
    const auto asset = [](const auto& endpoint) {
        return JsonValue::Object({{"name", endpoint.first}, {"url", endpoint.second}});
    };
    const JsonValue abTest = JsonValue::Object(
        {{"title", "SampleTest"}, {"isEnabled", true}, {"testAChance", 50}, {"locales", JsonValue::Array({"en-us"})}});
    // Everybody is in group A, so that the lighthouse hands out its badge.
    const JsonValue badges = JsonValue::Object({{"title", "building_techniques_abtest"},
                                                {"isEnabled", true},
                                                {"testAChance", 100},
                                                {"locales", JsonValue::Array()}});
    const JsonValue configuration = JsonValue::Object({
        {"name", "Sample content"},
        {"version", "1"},
        {"npsUrl", "https://example.org/survey"},
        {"customerSupportUrl", "https://example.org/support"},
        {"assets", JsonValue::Array(Map(endpoints, asset))},
        {"qudaservices", ForEveryEnvironment(origin)},
        {"customvalues", JsonValue::Object({{"enablenps", "true"}, {"npscompletioncondition", "100"}})},
        {"abTests", JsonValue::Array({abTest, badges})},
    });
    return JsonValue::Object({{"configuration", configuration}});
}

JsonValue CoBuildingConfiguration() {
    return JsonValue::Object({{"version", "1.0.0"},
                              {"sembraServices", ForEveryEnvironment(WRITTEN_ORIGIN)},
                              {"sembraSocketServices", ForEveryEnvironment(WRITTEN_CO_BUILDING_URL)},
                              {"enablePhotoMoment", true}});
}

JsonValue LookAlikes() {
    // Every member gets an entry that names the rest of its family. Three families of two make six
    // entries with one other brick each; a family of three would make three entries with two each.
    const std::vector<std::vector<Element>> families{
        {Brick(3, 1), Brick(4, 1)}, {Plate(6, 2), Plate(8, 2)}, {Slope(2), Slope(2, 3)}};
    JsonValue conflicts = JsonValue::Array();
    for (const std::vector<Element>& family : families) {
        for (const Element& element : family) {
            JsonValue others = JsonValue::Array();
            for (const Element& other : family) {
                if (other.Type != element.Type) others.Add(JsonValue::Object({{"Id", IdOf(other)}}));
            }
            conflicts.Add(JsonValue::Object({{"Id", IdOf(element)}, {"Bricks", std::move(others)}}));
        }
    }
    const JsonValue configuration = JsonValue::Object({{"Id", "default"}, {"Conflicts", std::move(conflicts)}});
    return JsonValue::Object({{"Configurations", JsonValue::Array({configuration})}});
}

JsonValue LightBricks() {
    const JsonValue light =
        JsonValue::Object({{"Id", ItemNumberOf(LightBrick(), Clear)}, {"Type", "LumoBrick"}, {"Name", "Light brick"}});
    const JsonValue tag = JsonValue::Object({{"Id", ItemNumberOf(LightTag(), White)},
                                             {"Type", "LumoTag"},
                                             {"Name", "Spark tag"},
                                             {"Trigger", "IdentityOn"},
                                             {"AnimationList", JsonValue::Array({"Rainbow"})},
                                             {"FlashAfterTagOn", true}});
    const JsonValue flash = JsonValue::Object({{"Id", 1},
                                               {"Type", "ColorSensorFlash"},
                                               {"Chance", 1},
                                               {"StartColor", "#FFFFFF"},
                                               {"EndColor", "#FFC21F"},
                                               {"Duration", 0.8f}});
    return JsonValue::Object({{"Bricks", JsonValue::Array({light, tag})}, {"Behaviours", JsonValue::Array({flash})}});
}

JsonValue ElementData() {
    // An axle's text is its length, so length 3 gives "3" beside the design id of that axle.
    const auto axle = [](int length) {
        return JsonValue::Object({{"DesignId", IdOf(Axle(length))}, {"Text", std::to_string(length)}});
    };
    const JsonValue alignment = JsonValue::Object({{"Axels", JsonValue::Array(Map(std::array{3, 4, 5, 6}, axle))},
                                                   {"Beams", JsonValue::Array()},
                                                   {"Panels", JsonValue::Array()}});
    // Film and cover are made in `GlobalFiles` under the same two constants, both from the model
    // of `GearOnAxle`.
    const JsonValue gear = JsonValue::Object({{"DesignId", IdOf(Gear())},
                                              {"PartsIds", JsonValue::Array()},
                                              {"VideoUrl", Paths::UrlOf(GEAR_FILM)},
                                              {"CoverUrl", Paths::UrlOf(GEAR_COVER)}});
    return JsonValue::Object(
        {{"ConflictingElements", LookAlikes()},
         {"AlignmentElements", alignment},
         {"SpecialElements", JsonValue::Object({{"SpecialElementsList", JsonValue::Array({gear})}})},
         {"LumoProximityBricks", LightBricks()}});
}

/// What the film about the gear shows.
Model GearOnAxle() {
    Model model("Gear", 0);
    AddPath(model, "Gear", [](Builder& b) {
        // Heights count in plates: the plate fills 0 to 1 and the brick 1 to 4, so the brick with
        // the hole rests on top at 4. Its name lets the next step find it.
        b.Step()
            .Put(LightGrey, Plate(4, 1), {0, 0, 0})
            .Put(Blue, Brick(2, 1), {1, 1, 0})
            .Put(Red, HoleBrick(), {1, 4, 0})
            .As("bearing");
        // A name must be given before something is attached to it: the axle goes into the bearing,
        // then becomes the target for the gear.
        b.Step().Attach(Black, Axle(4), "bearing").As("axle").Attach(Yellow, Gear(), "axle");
    });
    return model;
}

JsonValue SpecialMaterials() {
    const int chest = Chest().Type->Id;
    // Has to match the path that `TreeOf` in Bundles.cpp gives a part's first colour surface,
    // since its numbers start at 1.
    const JsonValue treasure = JsonValue::Object({{"surfacePath", "ColourChangeSurfaces/Exp_ColorChange_1"},
                                                  {"materialType", "glitter"},
                                                  {"flags", JsonValue::Array()}});
    const auto part = [&](int id) {
        return JsonValue::Object({{"partId", id}, {"revision", "*"}, {"surfaces", JsonValue::Array({treasure})}});
    };
    // The chest's type id doubles as the id of its first listed part. The second is the variant of
    // its first part's shape, so the chest must have a part, and that part's shape a variant.
    const JsonValue parts = JsonValue::Array({part(chest), part(Chest().Type->Parts.front().Shape->Variant->Id)});
    return JsonValue::Object(
        {{"bricks", JsonValue::Array({JsonValue::Object({{"brickId", chest}, {"parts", parts}})})}});
}

// Does two jobs: it returns the theme's entry for the list and puts the card and the logo into
// `files`, so that the URLs in the entry lead to something.
JsonValue PublishTheme(const Theme& theme, FileMakers& files) {
    const Palette palette = theme.Colours;
    // Paths come from the theme's id alone, so ids must differ: a second theme with the same one
    // would take over both pictures.
    const std::string card = fmt::format("Pictures/{}Card.png", theme.Id);
    const std::string logo = fmt::format("Pictures/{}Logo.png", theme.Id);
    files[card] = PngFile([palette] { return Landscape(palette, {480, 270}); });
    files[logo] = PngFile([palette] { return Badge(palette); });

    const JsonValue pair =
        JsonValue::Object({{"Dark", "#" + palette.Dark.ToHtmlRgb()}, {"Light", "#" + palette.Light.ToHtmlRgb()}});
    const JsonValue colours = JsonValue::Object({{"Content", pair}, {"Layer", pair}});
    const JsonValue enrichment =
        JsonValue::Object({{"ThemeColors", JsonValue::Object({{"Bx", colours}, {"Identity", colours}})},
                           {"LogoImageUrl", Paths::UrlOf(logo)},
                           {"CombinedCardImageUrl", Paths::UrlOf(card)}});
    return JsonValue::Object({{"ThemeId", theme.Id},
                              {"Title", theme.Name},
                              {"TrackingTitle", theme.Id},
                              {"PrimaryImage", Paths::UrlOf(card)},
                              {"CardImage", Paths::UrlOf(card)},
                              {"LogoImage", Paths::UrlOf(logo)},
                              {"IsRetired", false},
                              {"Enrichment", enrichment}});
}

/// The file is worked out only when it is asked for.
FileMaker LazyJsonFile(JsonValue (*make)()) {
    // `JsonFile` wants a finished value, so calling it inside the lambda is what puts the work
    // off; it is repeated at each call.
    return [make](ContentSource& content) { return JsonFile(make())(content); };
}

} // namespace

FileMakers GlobalFiles() {
    const auto rotations = [](XmlTag root) {
        root.Add("rotation").Set("sheet", STICKER_SHEET).Set("sticker", 1).SetText("0");
    };
    FileMakers files{
        {Paths::CONFIGURATION, LazyJsonFile(Configuration)},
        {Paths::ELEMENT_DATA, LazyJsonFile(ElementData)},
        {Paths::SPECIAL_MATERIALS, LazyJsonFile(SpecialMaterials)},
        {CO_BUILDING, LazyJsonFile(CoBuildingConfiguration)},
        {STICKER_ROTATIONS, [rotations](ContentSource&) { return ToBytes(WriteXml("rotations", rotations)); }},
        {SURVEY_CARD, PngFile([] { return SurveyInvitation(TOWN_THEME.Colours, U"Tell us what", U"you think!"); })},
        {GERMAN_SURVEY_CARD, PngFile([] { return SurveyInvitation(TOWN_THEME.Colours, U"Wie gefällt", U"es dir?"); })},
        {TAKEN_SURVEY_CARD, PngFile([] { return Badge(TOWN_THEME.Colours, true); })},
    };
    // Cover and film each build the model when they are made, so neither depends on the other or
    // on a shared object.
    files[GEAR_COVER] = PngFile([] {
        const Model model = GearOnAxle();
        return Postcard(WORKSHOP_THEME.Colours, model, model.FinishedBricks());
    });
    files[GEAR_FILM] = [](ContentSource&) {
        const Model model = GearOnAxle();
        return Film(WORKSHOP_THEME.Colours, model, model.FinishedBricks());
    };

    // Cannot wait like the settings: the themes' pictures would be missing from the table until
    // somebody had read the list.
    JsonValue themes = JsonValue::Array();
    for (const Theme& theme : {TOWN_THEME, COAST_THEME, WORKSHOP_THEME, MEADOW_THEME})
        themes.Add(PublishTheme(theme, files));
    files[Paths::THEMES] = JsonFile(std::move(themes));
    return files;
}

// The values are fixed when this is called, so a later change to the catalogue shows only after
// another call, which `GeneratedContent::Publish` makes. An empty catalogue gives two empty
// arrays.
FileMakers ProductLists(const std::vector<CatalogueEntry>& catalogue) {
    JsonValue cardStack = JsonValue::Array();
    JsonValue performance = JsonValue::Array();
    for (const CatalogueEntry& entry : catalogue) {
        if (entry.Screen == HomeScreen::CardStack) cardStack.Add(entry.Number);
        // Minimum and reduced needs are the same figure, for both platforms: an entry of 2
        // gigabytes is written as 2 four times.
        const auto needs = [&](const char* platform) {
            return JsonValue::Object({{"Platform", platform}, {"Min", entry.Gigabytes}, {"Reduced", entry.Gigabytes}});
        };
        performance.Add(JsonValue::Object(
            {{"SkuId", entry.Number}, {"Platforms", JsonValue::Array({needs("Android"), needs("iOS")})}}));
    }
    return {{CARD_STACK_PRODUCTS, JsonFile(std::move(cardStack))}, {PERFORMANCE, JsonFile(std::move(performance))}};
}

} // namespace QudaPlatform::Samples
