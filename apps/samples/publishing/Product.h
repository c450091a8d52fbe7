#pragma once

#include "engine/json/JsonValue.h"
#include "samples/art/Scenery.h"
#include "samples/model/InstructionsWriter.h"
#include "samples/service/ContentSource.h"

namespace QudaPlatform::Samples {

/// A product line, as the theme catalogue lists it.
struct Theme {
    std::string Id;
    std::string Name;
    Palette Colours;
};

inline const Theme TOWN_THEME{
    "town", "Sunny Town", {Color::FromHex(0x1F63B5), Color::FromHex(0xC4E4FA), Color::FromHex(0xFFC21F)}};
inline const Theme COAST_THEME{
    "coast", "Windy Coast", {Color::FromHex(0x0B5C8C), Color::FromHex(0xB5E6F5), Color::FromHex(0xFFB52E)}};
inline const Theme WORKSHOP_THEME{
    "inventors", "Inventors", {Color::FromHex(0x6A4BA8), Color::FromHex(0xE3D9FA), Color::FromHex(0xFFB52E)}};
inline const Theme MEADOW_THEME{
    "meadow", "Meadow Friends", {Color::FromHex(0x2B8043), Color::FromHex(0xD2F0D5), Color::FromHex(0xFFD23C)}};

/// One buildable model of a product.
struct SubModel {
    explicit SubModel(Model model) : Plan(std::make_shared<const Model>(std::move(model))) {}

    std::shared_ptr<const Model> Plan;
    int Revision = 1;
    FileVersion Version;
    /// Its cards show served pictures, and not ones that the library renders.
    bool HasStaticCovers = false;
    /// Whether the bricks of plain steps fly in.
    bool FliesIn = true;
    JsonValue Enrichment = JsonValue::Object();
    /// The recipe names its enrichment, which is then required.
    bool HasFullEnrichment = false;
    /// The sub-models that open once it is built. Any such list gives the product a dependency graph.
    std::vector<std::string> Unlocks;
    /// Revisions that the service also offers, on request only; the recipe names `Revision`.
    std::vector<int> LaterRevisions;
    /// The recipe gives it no cover, so the library must render one.
    bool HasCover = true;
    /// The co-building service offers it; otherwise its metadata leaves it out.
    bool IsCoBuildable = true;
    /// The revision that the co-building service schedules from, when it is not `Revision`.
    std::optional<int> CoBuildingRevision;
    /// How far its authors say the instructions are.
    std::string Maturity = "Released";
    /// An instructions file written by hand, served in place of the one worked out from the plan. Its bricks must be
    /// the plan's, whose parts the bundles hold.
    std::optional<std::string> HandWrittenFile;

    /// As the library sends it: in capitals.
    std::string Id() const;
    int ScheduledRevision() const;
};

/// A boxed set, with the pictures and films that its stories show.
struct Product {
    /// How much of its theme a product brings; the rest is the library's default.
    enum class Styling { None, Partial, Whole };

    std::string Number;
    std::string Title;
    int AgeFrom = 6;
    int AgeTo = 99;
    Theme Line = TOWN_THEME;
    Styling Style = Styling::None;
    std::vector<SubModel> SubModels;
    FileMakers Media;
    /// Its stories in other languages, by language ("de"): what each of their English texts says there. The service
    /// tells a story in the language that it is asked for, when it has these words; a full enrichment is not asked
    /// for in any language, and stays English.
    std::map<std::string, std::map<std::string, std::string>> Translations;

    /// Each adds a file to the media, to be made when it is asked for, and gives its address.
    std::string AddFile(std::string_view name, std::function<Bytes()> make);
    std::string AddPicture(std::string_view name, std::function<Bitmap()> paint);
    std::string AddPostcard(std::string_view name, const SubModel& subModel, BrickList bricks);
    std::string AddPortrait(std::string_view name, const SubModel& subModel, BrickList bricks);
    std::string AddFilm(std::string_view name, const SubModel& subModel, BrickList bricks, Captions captions = {});
    std::string AddMusic();
    /// A theme record in these colours, whose textures are added under the name.
    JsonValue AddTheme(std::string_view name, const Theme& theme, Styling style);
};

/// Every file of a product and every bundle that it needs. Throws `ModelException` for a model that cannot be built.
FileMakers FilesOf(Product product);

FileMaker JsonFile(JsonValue json);

} // namespace QudaPlatform::Samples
