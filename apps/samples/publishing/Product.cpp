#include "samples/publishing/Product.h"

#include "engine/core/Collections.h"
#include "engine/text/Strings.h"
#include "samples/art/Portrait.h"
#include "samples/model/BuildCheck.h"
#include "samples/publishing/Bundles.h"
#include "samples/publishing/MiscData.h"

namespace QudaPlatform::Samples {
namespace {

std::string ApiUrl(std::string_view route) { return fmt::format("{}/api/v1/{}", WRITTEN_ORIGIN, route); }
std::string HexOf(Color colour) { return "#" + colour.ToHtmlRgb(); }

/// The document with the text of every "Text" member replaced by its translation; every one must have one.
JsonValue Translated(const JsonValue& json, const std::map<std::string, std::string>& words) {
    if (json.IsArray())
        return JsonValue::Array(Map(json.Items(), [&](const JsonValue& item) { return Translated(item, words); }));
    if (!json.IsObject()) return json;
    JsonValue translated = JsonValue::Object();
    for (const auto& [key, value] : json.Members()) {
        if (key != "Text" || !value.IsString()) {
            translated.Add(key, Translated(value, words));
        } else if (const std::string* text = Find(words, value.AsString())) {
            translated.Add(key, *text);
        } else {
            throw ModelException(fmt::format("The story's words lack a translation of \"{}\".", value.AsString()));
        }
    }
    return translated;
}

JsonValue HostedTexture(std::string url) {
    return JsonValue::Object({{"ImageUrl", std::move(url)}, {"WrapMode", "Clamp"}});
}

/// Adds the files of a sub-model, and gives its entry of the recipe.
JsonValue PublishSubModel(Product& product, const SubModel& subModel) {
    const Model& model = *subModel.Plan;
    if (const auto faults = FindBuildingFaults(model); !faults.empty()) {
        throw ModelException(fmt::format("{} cannot be built:\n{}", model.Name, Strings::Join(faults, "\n")));
    }
    const Paths::Edition edition{product.Number, subModel.Id(), std::to_string(subModel.Revision)};
    // The library caches by address, so a later revision needs files of its own.
    const std::string stem =
        fmt::format("{}_{}{}", product.Number, model.Name, subModel.Revision == 1 ? "" : ".r" + edition.Revision);
    const auto write = [plan = subModel.Plan, version = subModel.Version, file = subModel.HandWrittenFile] {
        return ToBytes(file ? *file : WriteInstructions(*plan, version));
    };

    JsonValue paths = JsonValue::Array();
    for (const Assembly* path : model.Paths()) {
        const std::string cover = product.AddPortrait(stem + "_" + path->Name, subModel, path->Bricks());
        paths.Add(JsonValue::Object({{"Name", path->Name}, {"ImageUrl", cover}}));
    }
    const char* imageMode = subModel.HasStaticCovers ? "Static" : "Dynamic";
    JsonValue entry = JsonValue::Object(
        {{"Name", model.Name},
         {"Id", model.Id(Model::IdKind::Model)},
         {"Revision", edition.Revision},
         {"Url", product.AddFile(stem + ".xml", write)},
         {"ImageUrl", subModel.HasCover ? product.AddPortrait(stem, subModel, model.FinishedBricks()) : ""},
         {"ModelImageMode", imageMode},
         {"CYPImageMode", imageMode},
         {"HasEnrichment", subModel.HasFullEnrichment ? "true" : "false"},
         {"LastModifiedDate", "2026-01-15T12:00:00Z"},
         {"Maturity", subModel.Maturity},
         {"TargetPlatform", "Digital"},
         {"Paths", std::move(paths)}});
    // A streaming load reads these two addresses for the names of files, and needs the last query to stay last.
    if (product.Style != Product::Styling::None)
        entry.Set("StyledThemeUrl", ApiUrl("styledtheme?ProductNumber=" + product.Number));
    if (subModel.HasFullEnrichment) {
        entry.Set("EnrichmentUrl",
                  ApiUrl(fmt::format(
                      "buildinginstructions/fullenrichment?ProductNumber={}&BuildingInstructionId={}&Revision={}",
                      edition.Product, edition.Id, edition.Revision)));
    }

    JsonValue enrichment = subModel.Enrichment;
    enrichment.Set("ProductNumber", edition.Product);
    enrichment.Set("BuildingInstructionId", edition.Id);
    enrichment.Set("Revision", edition.Revision);
    if (subModel.HasFullEnrichment) {
        product.Media[Paths::FullEnrichment(edition)] = JsonFile(enrichment);
    } else {
        for (const auto& [language, words] : product.Translations)
            product.Media[Paths::StoryEnrichment(edition, language)] = JsonFile(Translated(enrichment, words));
        product.Media[Paths::StoryEnrichment(edition)] = JsonFile(enrichment);
    }
    product.Media[Paths::MiscData(edition)] = [subModel](ContentSource&) {
        return ToBytes(MiscDataOf(subModel).ToString());
    };
    product.Media[Paths::RecipeEntry(edition)] = JsonFile(entry);
    product.Media.merge(BundlesOf(subModel.Plan, edition));
    for (const int revision : subModel.LaterRevisions) {
        SubModel later = subModel;
        later.Revision = revision;
        later.LaterRevisions.clear();
        PublishSubModel(product, later);
    }
    return entry;
}

JsonValue DependencyGraphOf(const Product& product) {
    const auto named = [](const SubModel& subModel) {
        return JsonValue::Object({{"Name", subModel.Plan->Name}, {"Id", subModel.Id()}});
    };
    JsonValue graph = JsonValue::Array();
    for (const SubModel& subModel : product.SubModels) {
        const auto isUnlocked = [&](const SubModel& other) { return Contains(subModel.Unlocks, other.Plan->Name); };
        JsonValue node = named(subModel);
        node.Set("Unlocks", JsonValue::Array(Map(Filter(product.SubModels, isUnlocked), named)));
        graph.Add(std::move(node));
    }
    return JsonValue::Object({{"ProductNumber", product.Number}, {"BuildGraph", std::move(graph)}});
}

JsonValue PublishProductData(Product& product) {
    int brickCount = 0;
    JsonValue coBuildable = JsonValue::Array();
    for (const SubModel& subModel : product.SubModels) {
        brickCount += Count(subModel.Plan->Bricks);
        if (!subModel.IsCoBuildable) continue;
        coBuildable.Add(JsonValue::Object(
            {{"Id", subModel.Id()}, {"MaxBuilders", 4}, {"Revision", std::to_string(subModel.ScheduledRevision())}}));
    }
    JsonValue data =
        JsonValue::Object({{"Id", product.Number},
                           {"Title", product.Title},
                           {"BrickCount", brickCount},
                           {"ThemeId", product.Line.Id},
                           {"HasQuda", true},
                           {"HasSembra", true},
                           {"SembraSubModels", std::move(coBuildable)},
                           {"Suitability", JsonValue::Object({{"From", product.AgeFrom}, {"To", product.AgeTo}})}});
    if (!product.SubModels.empty()) {
        const SubModel& first = product.SubModels.front();
        data.Set("BoxImageUrl", product.AddPostcard("Box", first, first.Plan->FinishedBricks()));
    }
    return data;
}

/// Every product may be built together, by up to eight.
JsonValue CoBuildingMetadataOf(const Product& product) {
    JsonValue subModels = JsonValue::Array();
    for (const SubModel& subModel : product.SubModels) {
        if (!subModel.IsCoBuildable) continue;
        subModels.Add(JsonValue::Object({{"id", subModel.Id()},
                                         {"revision", std::to_string(subModel.ScheduledRevision())},
                                         {"maxBuilders", 8},
                                         {"minSubBuildSize", 1},
                                         {"recommendedBuilders", 3}}));
    }
    return JsonValue::Object(
        {{"productNumber", product.Number}, {"supported", true}, {"subModels", std::move(subModels)}});
}

} // namespace

std::string SubModel::Id() const { return Strings::ToUpper(Plan->Id(Model::IdKind::Model)); }

int SubModel::ScheduledRevision() const { return CoBuildingRevision.value_or(Revision); }

std::string Product::AddFile(std::string_view name, std::function<Bytes()> make) {
    const std::string path = Paths::InProduct(Number, name);
    Media[path] = [make = std::move(make)](ContentSource&) { return make(); };
    return Paths::UrlOf(path);
}

std::string Product::AddPicture(std::string_view name, std::function<Bitmap()> paint) {
    return AddFile(fmt::format("{}.png", name), [paint = std::move(paint)] { return ImageCodec::EncodePng(paint()); });
}

std::string Product::AddPostcard(std::string_view name, const SubModel& subModel, BrickList bricks) {
    return AddPicture(
        name, [palette = Line.Colours, plan = subModel.Plan, bricks] { return Postcard(palette, *plan, bricks); });
}

std::string Product::AddPortrait(std::string_view name, const SubModel& subModel, BrickList bricks) {
    return AddPicture(name, [plan = subModel.Plan, bricks] { return Portrait(*plan, bricks); });
}

std::string Product::AddFilm(std::string_view name, const SubModel& subModel, BrickList bricks, Captions captions) {
    return AddFile(fmt::format("{}.mp4", name),
                   [palette = Line.Colours, plan = subModel.Plan, bricks, captions = std::move(captions)] {
                       return Film(palette, *plan, bricks, captions);
                   });
}

std::string Product::AddMusic() { return AddFile("Music.mp3", Tune); }

JsonValue Product::AddTheme(std::string_view name, const Theme& theme, Styling style) {
    const Palette palette = theme.Colours;
    const std::string sky = AddPicture(fmt::format("{}Sky", name), [palette] { return Sky(palette); });
    const std::string landscape =
        AddPicture(fmt::format("{}Landscape", name), [palette] { return Backdrop(palette, {768, 432}); });
    JsonValue record = JsonValue::Object({{"ThemeId", theme.Id},
                                          {"ThemeName", theme.Name},
                                          {"BackgroundTexture", HostedTexture(sky)},
                                          {"CypBackgroundTexture", HostedTexture(landscape)},
                                          {"PrimaryColor", HexOf(palette.Dark)},
                                          {"BxDark", HexOf(palette.Dark)},
                                          {"BxLight", HexOf(palette.Light)}});
    if (style == Styling::Partial) return record;

    const std::pair<Color, std::vector<const char*>> uses[] = {
        {palette.Dark,
         {"ProgressBarColor", "LoadingBackgroundColor", "EopOutlineColor", "ButtonOutlineColor", "SideBarColor",
          "AssemblyPathOutlineColor", "SliderHandleBottomColor"}},
        {palette.Light, {"LoadingBarEmptyColor", "CypBackgroundColor", "AssemblyPathBackgroundColor"}},
        {palette.Accent, {"SecondaryColor", "LoadingBarFullColor", "SliderHandleTopColor", "PathCompleteColor"}},
        {Color::Lerp(palette.Light, Color::White, 0.5f), {"EopBackgroundColor"}}};
    for (const auto& [colour, members] : uses) {
        for (const char* member : members) record.Set(member, HexOf(colour));
    }
    record.Set("HoymBackgroundTexture", HostedTexture(sky));
    record.Set("HasMusic", true);
    record.Set("AmbientMusic", AddMusic());
    return record;
}

FileMakers FilesOf(Product product) {
    JsonValue entries = JsonValue::Array();
    for (const SubModel& subModel : product.SubModels) entries.Add(PublishSubModel(product, subModel));
    const JsonValue ages = JsonValue::Object({{"Description", fmt::format("{}+", product.AgeFrom)},
                                              {"From", std::to_string(product.AgeFrom)},
                                              {"To", std::to_string(product.AgeTo)}});
    JsonValue recipe = JsonValue::Object(
        {{"ProductNumber", product.Number}, {"Suitability", ages}, {"BuildingInstructions", std::move(entries)}});

    if (std::ranges::any_of(product.SubModels, [](const SubModel& subModel) { return !subModel.Unlocks.empty(); })) {
        recipe.Set("HasDependencyGraph", true);
        recipe.Set("DependencyGraphUrl",
                   ApiUrl("buildingInstructions/dependencygraph?ProductNumber=" + product.Number));
        product.Media[Paths::DependencyGraph(product.Number)] = JsonFile(DependencyGraphOf(product));
    }
    if (product.Style != Product::Styling::None) {
        product.Media[Paths::StyledTheme(product.Number)] =
            JsonFile(product.AddTheme("Theme", product.Line, product.Style));
    }
    product.Media[Paths::ProductData(product.Number)] = JsonFile(PublishProductData(product));
    product.Media[Paths::CoBuildingMetadata(product.Number)] = JsonFile(CoBuildingMetadataOf(product));
    product.Media[Paths::Recipe(product.Number)] = JsonFile(std::move(recipe));
    return std::move(product.Media);
}

FileMaker JsonFile(JsonValue json) {
    return [json = std::move(json)](ContentSource&) { return ToBytes(json.ToIndentedString()); };
}

} // namespace QudaPlatform::Samples
