#pragma once

#include <string>

#include "content/assets/BundleAsset.h"
#include "content/entities/CompoundEntity.h"
#include "instructions/model/Arena.h"
#include "instructions/model/Brick.h"

namespace QudaPlatform {

namespace MekLib = Tavo::MekLib;

class StickerSheetAsset;

/// The bundles of one brick. Its data entities are the geometry of the parts, then the decoration if there is one.
class BrickDraft : public CompoundEntity {
public:
    MekLib::Brick* const Brick;

    /// `model` owns the brick.
    BrickDraft(Ref<AssetProvider> provider, MekLib::Brick* brick, MekLib::ModelHandle model);
    /// A complete draft of entities that are loaded already.
    BrickDraft(Ref<AssetProvider> provider, MekLib::Brick* brick, MekLib::ModelHandle model,
               EntityList resourceEntities);

protected:
    void PopulateBaseEntities() override { _baseEntities.emplace(); }
    void ReadRecipe() override {}
    void PopulateDataEntities() override;

private:
    MekLib::ModelHandle _model;
};

/// One sticker of a sheet. Its data entities are the die-cut geometry, the deformed geometry and the decoration.
class StickerDraft final : public BrickDraft {
public:
    static inline Handle<IContentChecker> ContentChecker;

    std::string StickerNumber;

    StickerDraft(Ref<AssetProvider> provider, Ref<StickerSheetAsset> stickerSheet, MekLib::Brick* brick,
                 MekLib::ModelHandle model);
    StickerDraft(Ref<AssetProvider> provider, BundleDescription stickerSheetId, MekLib::Brick* brick,
                 MekLib::ModelHandle model);

    float Progress() const override;
    std::string GetStickerSheetId() const;
    /// False when the sheet has no rotations at all. The angle is set only when the sticker is listed.
    bool GetLocalRotation(const std::string& sheetId, const std::string& stickerNr, float& outAngle) const;

private:
    void PopulateBaseEntities() override;
    void ReadRecipe() override;
    void PopulateDataEntities() override;
    void ReportMissing(std::string_view piece, const std::string& name) const;

    Ref<StickerSheetAsset> _stickerSheet;
    BundleDescription _stickerSheetId;
};

/// A brick with the draft that loads it.
struct BrickInfo {
    MekLib::Brick* Brick = nullptr;
    Ref<BrickDraft> Draft;
};

/// Lets bricks with one resource tag share a draft while a larger draft is populated; it is cleared after each.
namespace BrickStore {

void AddBrickDraft(const std::string& nos, Ref<BrickDraft> draft);
/// Null when there is none.
BrickDraft* GetBrickDraft(const std::string& nos);
void ClearStore();

} // namespace BrickStore

} // namespace QudaPlatform
