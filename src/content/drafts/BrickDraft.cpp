/*
 * Collects the assets that a brick or a sticker needs before it can be shown, and keeps finished
 * drafts in a store. A plain brick asks the asset cache for its shapes and decoration as bundles.
 * A sticker first needs its sheet as a base entity, and then takes its geometry and decoration out
 * of that sheet, so the base entities have to be populated and loaded before the data entities.
 * ReadRecipe supplies the sticker number that the messages about missing pieces quote.
 */
#include "content/drafts/BrickDraft.h"

#include <unordered_map>

#include "content/assets/AssetCache.h"
#include "content/assets/BrickGeometryAsset.h"
#include "content/assets/DecorationAsset.h"
#include "content/assets/StickerSheetAsset.h"
#include "content/providers/AssetProvider.h"
#include "engine/text/Strings.h"
#include "framework/logging/DivavEVELogCategories.h"
#include "framework/logging/TavoLogger.h"
#include "timeline-data/queries/BrickExtensions.h"

namespace QudaPlatform {

namespace {

// One store for the whole process; it holds its drafts until ClearStore.
std::unordered_map<std::string, Ref<BrickDraft>> store;

BundleDescription DescriptionOf(const MekLib::Identifier& identifier) {
    // A missing revision becomes an empty string.
    return {ToText(identifier.Id), identifier.Revision.value_or("")};
}

/// A piece missing from its sheet is invalid, and optional so that the rest of the sticker still loads.
template <class Asset, class Piece>
Ref<Entity> Wrap(Piece* piece) {
    const Ref<Asset> asset = Make<Asset>(piece);
    asset->Optional = !piece;
    return asset;
}

} // namespace

BrickDraft::BrickDraft(Ref<AssetProvider> provider, MekLib::Brick* brick, MekLib::ModelHandle model)
    : CompoundEntity(std::move(provider), true), Brick(brick), _model(std::move(model)) {}

BrickDraft::BrickDraft(Ref<AssetProvider> provider, MekLib::Brick* brick, MekLib::ModelHandle model,
                       EntityList resourceEntities)
    : BrickDraft(std::move(provider), brick, std::move(model)) {
    _dataEntities = std::move(resourceEntities);
    // The entities were handed in, so the draft starts out complete.
    Status = EntityStatus::Complete;
}

void BrickDraft::PopulateDataEntities() {
    std::vector<BundleDescription> shapes;
    for (const MekLib::Part* part : Brick->Parts) {
        // A variant is requested in addition to the design, not in its place.
        if (part->Variant) shapes.push_back(DescriptionOf(*part->Variant));
        shapes.push_back(DescriptionOf(part->Design));
    }

    EntityList assets;
    Append(assets, AssetCache::GetAddBundleAssets<BrickGeometryAsset>(*_assetProvider, shapes));
    // An Id of 0 means that the brick has no decoration.
    if (Brick->DecorationBrief.Id != 0)
        Append(assets, AssetCache::GetAddBundleAssets<CompoundDecorationAsset>(
                           *_assetProvider, {DescriptionOf(Brick->DecorationBrief)}));
    // Parts often share a shape: two parts of one design add it twice above, and the draft should
    // hold the asset once.
    _dataEntities = Distinct(assets);
}

StickerDraft::StickerDraft(Ref<AssetProvider> provider, Ref<StickerSheetAsset> stickerSheet, MekLib::Brick* brick,
                           MekLib::ModelHandle model)
    : BrickDraft(std::move(provider), brick, std::move(model)), _stickerSheet(std::move(stickerSheet)) {}

StickerDraft::StickerDraft(Ref<AssetProvider> provider, BundleDescription stickerSheetId, MekLib::Brick* brick,
                           MekLib::ModelHandle model)
    : BrickDraft(std::move(provider), brick, std::move(model)), _stickerSheetId(std::move(stickerSheetId)) {}

// The list is tested first, so the sheet is touched only when there are base entities. With none
// there is nothing to wait for, which counts as done.
float StickerDraft::Progress() const { return GetBaseEntities().empty() ? 1 : _stickerSheet->Progress(); }

std::string StickerDraft::GetStickerSheetId() const {
    return _stickerSheet ? _stickerSheet->Args.ID : _stickerSheetId.first;
}

// True means that the sheet carries rotations at all, not that this sticker has one. If the sheet
// id or the number is not found, outAngle keeps its value, so callers should set a default
// beforehand.
bool StickerDraft::GetLocalRotation(const std::string& sheetId, const std::string& stickerNr, float& outAngle) const {
    if (!_stickerSheet || _stickerSheet->StickerRotations.empty()) return false;
    const auto* angles = Find(_stickerSheet->StickerRotations, sheetId);
    if (const int* angle = angles ? Find(*angles, stickerNr) : nullptr) outAngle = static_cast<float>(*angle);
    return true;
}

void StickerDraft::PopulateBaseEntities() {
    // A sheet given to the constructor is kept; otherwise the single description asked for yields
    // the one taken by front().
    if (!_stickerSheet)
        _stickerSheet = AssetCache::GetAddBundleAssets<StickerSheetAsset>(*_assetProvider, {_stickerSheetId}).front();
    _baseEntities = EntityList{_stickerSheet};
}

void StickerDraft::ReadRecipe() {
    const std::vector<std::string> pieces = Strings::Split(GetStickerDecorationDescription(*Brick).Name, '_');
    // The number is the second piece: "sheet_12_x" gives "12", and a name without an underscore
    // gives an empty number.
    StickerNumber = pieces.size() > 1 ? pieces[1] : "";
}

void StickerDraft::PopulateDataEntities() {
    // A sticker is described by its first part; at() throws if the brick has none.
    const MekLib::Part& part = *Brick->Parts.at(0);
    const std::string dieCutName = ToText(part.Design.Id);
    const std::string brickId = Brick->PersistentId.value_or("");
    const std::string& decorationName = part.Sticker().Decoration.Name;

    SceneObject* dieCut = _stickerSheet->GetStickerGeometry(dieCutName);
    SceneObject* deformed =
        _stickerSheet->GetStickerGeometry(part.Sticker().BuildingInstructionId.value_or("") + "_" + brickId);
    // The name with the building instruction is tried first, and the brick id alone is the
    // fallback: "6012_45", then "45".
    if (!deformed) deformed = _stickerSheet->GetStickerGeometry(brickId);
    Texture2D* decoration = _stickerSheet->GetStickerDeco(decorationName);

    if (!dieCut) ReportMissing("Diecut", dieCutName);
    if (!deformed) ReportMissing("Deformed sticker", brickId);
    if (!decoration) ReportMissing("Sticker Deco", decorationName);
    // All three entries are present and in this order, even when a piece is missing, so positions
    // stay the same.
    _dataEntities = EntityList{Wrap<BrickGeometryAsset>(dieCut), Wrap<BrickGeometryAsset>(deformed),
                               Wrap<DecorationAsset>(decoration)};
}

// Reports without throwing, so one missing piece does not stop the others from being wrapped. The
// content checker is told only if there is one.
void StickerDraft::ReportMissing(std::string_view piece, const std::string& name) const {
    const std::string message = Format("{0} '{1}' of sticker ID '{2}' missing in sticker sheet '{3}'", piece, name,
                                       StickerNumber, GetStickerSheetId());
    if (ContentChecker) ContentChecker->RecordError(ContentErrorType::Inconsistency, message);
    TavoLogger::LogPopupAndWarningMessage(DivavEVELogCategories::Model, message);
}

void BrickStore::AddBrickDraft(const std::string& nos, Ref<BrickDraft> draft) {
    // emplace leaves an existing entry alone: the first draft under a nos stays, and a later one
    // only causes the warning.
    if (!store.emplace(nos, std::move(draft)).second)
        TavoLogger::LogWarning(DivavEVELogCategories::Storage,
                               "Attempting to add an already existing nos to the brickstore");
}

// The result is a plain pointer and does not share ownership of the draft.
BrickDraft* BrickStore::GetBrickDraft(const std::string& nos) { return ValueOr(store, nos); }

void BrickStore::ClearStore() { store.clear(); }

} // namespace QudaPlatform
