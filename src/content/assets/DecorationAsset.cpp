/*
 * Wraps bundle pictures as assets, either one picture or every texture of a bundle. Reading fills
 * the picture fields, reports sizes to AssetSizeMonitor and then puts the asset itself into
 * AssetProcessorRegistry. A single picture can instead be borrowed from a sheet, which skips the
 * bundle and completes during Construct.
 */
#include "content/assets/DecorationAsset.h"

#include "content/assets/AssetCache.h"
#include "content/assets/AssetSizeMonitor.h"
#include "engine/bundles/Bundle.h"
#include "engine/graphics/Texture.h"
#include "framework/logging/DivavEVELogCategories.h"
#include "framework/logging/TavoLogger.h"

namespace QudaPlatform {

DecorationAsset::DecorationAsset(Texture2D* decoration)
    : BundleAsset({.ID = decoration ? decoration->Name : ""}), Decoration(decoration), _borrowed(decoration) {
    // A null picture also gives an empty ID, so the mark is what tells this asset from a usable
    // one.
    MarkedInvalid = !decoration;
}

void DecorationAsset::Construct() {
    BundleAsset::Construct();
    // Without a borrowed picture the asset stays as the base class set it up, and ReadContent
    // fills it later.
    if (!_borrowed) return;
    Register();
    Status = EntityStatus::Complete;
}

bool DecorationAsset::ReadContent() {
    Decoration = Bundle->LoadTexture(Args.ID);
    if (!Decoration) return Warn(Format("Can't load required data from DecorationAsset ID '{0}'", Args.ID));
    Register();
    return true;
}

void DecorationAsset::Register() {
    AssetSizeMonitor::RegisterTexture(Decoration, *this);
    AssetProcessorRegistry::Register(this);
}

void DecorationAsset::ReportCorrupted() const { Warn(Format("DecorationAsset '{0}' failed postprocessing", Args.ID)); }

bool DecorationAsset::Warn(const std::string& message) const {
    TavoLogger::LogWarning(DivavEVELogCategories::DecorationAsset, message);
    return ReportWrongAsset(message);
}

void DecorationAsset::UnloadResources() {
    // Dropping the reference first keeps DestroyContent away from a picture that the sheet still
    // uses. A picture loaded by ReadContent differs from the null _borrowed and is destroyed.
    // Borrow sets both fields together to keep this comparison true.
    if (Decoration == _borrowed) Decoration = nullptr;
    DestroyContent(Decoration);
    MarkUnloaded();
}

bool CompoundDecorationAsset::ReadContent() {
    Decorations = Bundle->LoadAllTextures();
    if (Decorations.empty())
        return Reject(DivavEVELogCategories::CompoundDecorationAsset,
                      DescribeBundle() + " did not have any PNG content in it. Notify Pipeline team");

    // Sizes are counted per texture, but the asset is registered for processing once.
    for (const Ref<Texture2D>& decoration : Decorations) AssetSizeMonitor::RegisterTexture(decoration, *this);
    AssetProcessorRegistry::Register(this);
    return true;
}

void CompoundDecorationAsset::ReportCorrupted() const {
    RejectAsCorrupted(DivavEVELogCategories::CompoundDecorationAsset);
}

void CompoundDecorationAsset::UnloadResources() {
    Unload();
    DestroyContent(Decorations);
    MarkUnloaded();
}

Texture2D* CompoundDecorationAsset::GetAtomicDecoration(std::string_view id) const {
    return FindNamed(Decorations, id);
}

} // namespace QudaPlatform
