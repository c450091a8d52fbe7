/*
 * Keeps one library as the current one and answers lookups of colours, shaders and special bricks
 * from it. Colour lookups go through an index of `Materials` by number, built on first need if
 * construction did not build it. The special bricks are an immutable map behind a shared pointer:
 * this library and `lastServed` can hold the same map, so disposing one library leaves the bricks
 * ready for the next. `Current()` brings a library back after a disposal.
 */
#include "content/materials/MaterialLibraryAsset.h"

#include "content/assets/AssetCache.h"
#include "content/materials/HalvekDataSet.h"
#include "engine/text/Strings.h"
#include "framework/json/JsonParser.h"
#include "framework/logging/DivavEVELogCategories.h"
#include "framework/logging/TavoLogger.h"

namespace QudaPlatform {

namespace {

/// The special-brick document.
struct BrickSet {
    std::vector<BrickData> Bricks;

    DESCRIBE(BrickSet, (Bricks, Key("bricks")))
};

Ref<MaterialLibraryAsset> instance;
/// The global data is loaded once for many experiences, and each of them disposes the library: what the service sent
/// last, as it was read, for the libraries after it.
std::shared_ptr<const MaterialLibraryAsset::SpecialBricks> lastServed;

// The ink flag is tested first and wins over resin. Transparency counts only for resin rows: resin
// with "X" in `TRANSPARENT` gives Glitter, while a transparent row with neither effect stays
// ShinyPlastic.
SurfaceShader ShaderOf(const HalvekData& row) {
    if (row.INK_EFFECT == "X") return SurfaceShader::InkMetal;
    if (row.RESIN_EFFECT != "X") return SurfaceShader::ShinyPlastic;
    return row.TRANSPARENT == "X" ? SurfaceShader::Glitter : SurfaceShader::WarmMetal;
}

// Turns 0-255 text into 0-1 channels, so "51" gives 0.2; text that is no number counts as 0. Alpha
// is 0.5 or 1, with nothing between.
Color ColorOf(const HalvekData& row) {
    const auto channel = [](const std::string& text) { return Numbers::TryParse<float>(text).value_or(0) / 255; };
    return {channel(row.RED), channel(row.GREEN), channel(row.BLUE), row.TRANSPARENT == "X" ? 0.5f : 1};
}

} // namespace

bool SurfaceData::HasFlag(std::string_view flag) const { return Contains(Flags, flag); }

// `Skus` matters only with the "per-sku" flag. With the flag and an empty list the surface is used
// on no SKU.
bool SurfaceData::UseOnSku(int skuId) const { return !HasFlag("per-sku") || Contains(Skus, skuId); }

const SurfaceData* PartData::GetSurfaceData(std::string_view path) const {
    // Order decides: a "*" entry hides every entry after it, so specific paths must be listed
    // before it.
    for (const SurfaceData& surface : Surfaces)
        if (surface.SurfacePath == "*" || Strings::EqualsIgnoreCase(surface.SurfacePath, path)) return &surface;
    return nullptr;
}

MaterialLibraryAsset::MaterialLibraryAsset(std::vector<MaterialData> materials,
                                           std::vector<SpecialMaterial> specialMaterials,
                                           std::optional<std::string> specialBricksJson)
    : Materials(std::move(materials)),
      SpecialMaterials(std::move(specialMaterials)),
      SpecialBricksJson(std::move(specialBricksJson)) {}

void MaterialLibraryAsset::Construct() {
    Object::Construct();
    // A library made while another is current stays unindexed here; `FindMaterial` indexes it when
    // first asked.
    if (instance) return;
    instance = this;
    Load();
    LoadBrickSet();
}

MaterialLibraryAsset* MaterialLibraryAsset::Instance() { return instance; }

void MaterialLibraryAsset::SetInstance(Ref<MaterialLibraryAsset> library) { instance = std::move(library); }

MaterialLibraryAsset& MaterialLibraryAsset::Current() {
    if (!instance) {
        // The resource may have outlived the last disposal, and is then not constructed again.
        instance = AssetCache::GetAddResource<MaterialLibraryAsset>(RESOURCE_PATH);
        // Disposal dropped the bricks of a library that is still cached, so they are put back
        // here. For one just constructed this does nothing if it already has them.
        instance->LoadBrickSet();
    }
    return *instance;
}

void MaterialLibraryAsset::Dispose() {
    // The exchange clears `instance` first, while the temporary it returns keeps the library alive
    // until its bricks are released. `lastServed` is left alone.
    if (instance) std::exchange(instance, nullptr)->_specialBricks.reset();
}

void MaterialLibraryAsset::Load() {
    _materialsById.emplace();
    // Ids that are negative or not numeric are left out of the index, and a later row replaces an
    // earlier one with the same number.
    for (const MaterialData& material : Materials)
        if (const int id = Numbers::TryParse<int>(material.Id).value_or(-1); id >= 0) (*_materialsById)[id] = material;
}

void MaterialLibraryAsset::LoadBrickSet() {
    if (_specialBricks) return;
    // Served bricks come before the built-in document, which is parsed only when nothing has been
    // served yet.
    if (lastServed)
        _specialBricks = lastServed;
    else if (SpecialBricksJson)
        _specialBricks = ReadSpecialBricks(*SpecialBricksJson);
}

std::shared_ptr<const MaterialLibraryAsset::SpecialBricks>
MaterialLibraryAsset::ReadSpecialBricks(std::string_view json) {
    auto bricks = std::make_shared<SpecialBricks>();
    for (BrickData& brick : JsonParser::Parser().DeserializeJson<BrickSet>(json).Bricks) {
        // The id is copied out because `brick` is moved from on the next line, and the exception
        // text still needs it.
        const std::int64_t id = brick.BrickId;
        const bool isNew = bricks->emplace(id, std::move(brick)).second;
        TavoLogger::LogAssert(isNew, DivavEVELogCategories::MaterialLibraryAsset, "special brick not found");
        if (!isNew) throw ArgumentException(Format("The special brick {0} is listed twice.", id));
    }
    return bricks;
}

void MaterialLibraryAsset::ProcessLibrary(std::shared_ptr<const SpecialBricks> bricks) {
    _specialBricks = lastServed = std::move(bricks);
}

// Reading finishes before `ProcessLibrary` is entered, so a throw leaves both this library's
// bricks and `lastServed` untouched.
void MaterialLibraryAsset::ProcessLibraryJson(const std::string& json) { ProcessLibrary(ReadSpecialBricks(json)); }

// The result points into the current map, so don't hold it across `ProcessLibrary` or `Dispose`.
const BrickData* MaterialLibraryAsset::GetBrickData(std::int64_t brickId) const {
    return _specialBricks ? Find(*_specialBricks, brickId) : nullptr;
}

const MaterialData* MaterialLibraryAsset::FindMaterial(int materialId) {
    if (!_materialsById) Load();
    return Find(*_materialsById, materialId);
}

Color MaterialLibraryAsset::GetColor(int materialId) {
    const MaterialData* material = FindMaterial(materialId);
    return material ? material->CurrentColor : Color{1, 1, 1, 1};
}

SurfaceShader MaterialLibraryAsset::GetShaderMode(int materialId) {
    const MaterialData* material = FindMaterial(materialId);
    return material ? material->ShaderMode : SurfaceShader::ShinyPlastic;
}

void MaterialLibraryAsset::ImportFromDataSet(const HalvekDataSet& dataSet) {
    OrderedMap<std::string, MaterialData> byId;
    for (const MaterialData& material : Materials) byId[material.Id] = material;
    for (const HalvekData& row : dataSet.Data) {
        // Leading zeros go so that "0021" meets the existing row "21".
        const std::string id = Strings::TrimStart(row.YYCOLOUR, "0");
        // `emplace` leaves a known colour's row as it is, so its shader and colour survive the
        // import and only the name below is refreshed.
        byId.emplace(
            id, MaterialData{.Id = id, .ShaderMode = ShaderOf(row), .CurrentColor = ColorOf(row), .Extended = true});
        byId[id].TavoName = row.LN_DESC;
    }
    const auto materialOf = [](const auto& entry) { return entry.second; };
    Materials = Map(byId, materialOf);
    // Going through the index drops rows without a usable number and sorts the rest numerically,
    // so 2 comes before 10.
    Load();
    Materials = Map(*_materialsById, materialOf);
}

} // namespace QudaPlatform
