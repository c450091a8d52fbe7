/*
 * Supplies the pictures for the options of a choice, either from cached images or by rendering the
 * building instruction behind a branch. Both kinds hand out a map from an option's identifier to a
 * function, so a picture is loaded or rendered when that function is called, not when the map is
 * built. For rendered pictures, Create pairs each branch with its instruction up front, and
 * GetFallbackTexture later picks a view and draws it with a camera from the scene.
 */
#include "snapshots/choices/ChoiceData.h"

#include "content/assets/TextureAsset.h"
#include "engine/core/ScopeExit.h"
#include "engine/device/Screen.h"
#include "engine/text/Format.h"
#include "framework/helpers/TextureExtensions.h"
#include "rendering/cameras/PlatformMainCamera.h"
#include "snapshots/ImageService.h"
#include "timeline-data/flow/GraphNodeExtensions.h"
#include "timeline/BuildingInstructionInfo.h"
#include "timeline/TimelineContext.h"
#include "timeline/cameras/IStepCameraProcessor.h"
#include "timeline/data/TimelineData.h"
#include "timeline/explosions/IExplosionsManager.h"

namespace QudaPlatform {

namespace {

Ref<Texture2D> LoadCachedPicture(const std::string& url) {
    const auto asset = Make<TextureAsset>(AssetArgs{.FullUrl = url});
    asset->LoadTextureFromCache(true);
    return asset->Texture;
}

/// The instruction whose picture stands for a branch: in a group, the first with a start image.
const MekLib::BuildingInstruction* RepresentativeOf(MekLib::BaseNode& branch) {
    // A branch that is a single instruction is taken as it is, even without a start image; only
    // groups are searched for one.
    if (const auto* single = branch.As<MekLib::BINode>()) return single->BI;
    for (const MekLib::BINode* node : GetAllBINodes(&branch))
        if (node->BI && !node->BI->RootSubBuild->StartImageViews.empty()) return node->BI;
    // Null matches no info that has an instruction, so Create then reports the branch by its
    // identifier.
    return nullptr;
}

// Prefers the first start image, then the first closing view of the last step. Null means that
// there is neither, and the caller must cope with it.
ViewInfo* PresentingView(const ISubBuildInfo& subBuild) {
    if (!subBuild.StartImageViewInfos.empty()) return subBuild.StartImageViewInfos.front();
    const BiStep* lastStep = subBuild.LastBiStep();
    return lastStep && !lastStep->EndOnHighViews.empty() ? lastStep->EndOnHighViews.front().Get() : nullptr;
}

Ref<Texture2D> RenderView(const TimelineContext& context, BiStep* step, ViewInfo* view) {
    SnapshotSettings settings;
    settings.ClearBackground = true;
    settings.OverrideExplosionMask = ExplosionMask::All;
    settings.OverrideStepCameraData = context.StepCameraProcessor->Compute(step, view, Vector4(), 0, 0);
    context.StepCameraProcessor->Cleanup();

    const std::vector<PlatformMainCamera*> cameras = FindComponents<PlatformMainCamera>(true);
    // Checked before the temporary target is acquired, so this failure has nothing to release.
    if (cameras.empty()) throw InvalidOperationException("There is no camera to picture a choice with.");
    const Ref<RenderTexture> target =
        RenderTexture::GetTemporary({.Size = {Screen::Width() / 2, Screen::Height() / 2}, .HasDepthBuffer = true});
    // Runs after the return expression is evaluated, so the target stays available until
    // ToTexture2D is done, and it is released even if rendering throws.
    const ScopeExit release([&] { RenderTexture::ReleaseTemporary(target); });
    const auto images = Make<ImageService>(cameras.back(), context.ExplosionsManager.Get());
    return ToTexture2D(images->GetViewInfoSnapshot(view, target, settings));
}

} // namespace

Ref<Texture2D> EnrichmentChoiceData::GetBackgroundTexture() const {
    return LoadCachedPicture(Require(StoryChoices).BackgroundImageUrl);
}

ChoiceImageSets EnrichmentChoiceData::GetChoiceImageSets() const {
    ChoiceImageSets imageSets;
    for (const Choice& choice : Require(StoryChoices).Choices) {
        // bind_front copies the address, so the function does not depend on the choice staying
        // alive. A failed emplace means the identifier is already taken, which is an error because
        // one of the two options would lose its picture.
        if (!imageSets.emplace(choice.Identifier, std::bind_front(LoadCachedPicture, choice.ImageUrl)).second)
            throw ArgumentException(Format("Two options are named '{0}'.", choice.Identifier));
    }
    return imageSets;
}

std::shared_ptr<FallbackChoiceData> FallbackChoiceData::Create(const MekLib::ChoiceNode& choiceNode,
                                                               const std::vector<Ref<BuildingInstructionInfo>>& infos) {
    const auto data = std::make_shared<FallbackChoiceData>();
    for (MekLib::BaseNode* branch : choiceNode.Children) {
        // A choice nested directly under this one gets no picture and no entry in the map.
        if (branch->Is<MekLib::ChoiceNode>()) continue;
        const MekLib::BuildingInstruction* instruction = RepresentativeOf(*branch);
        // Compares the instruction objects themselves, not their identifiers, so infos must refer
        // to the same instances as the node's branches.
        const auto info =
            std::ranges::find_if(infos, [&](const auto& each) { return each->BuildingInstruction == instruction; });
        if (info == infos.end())
            throw InvalidOperationException(
                Format("The branch '{0}' has no instruction to show.", branch->PersistentId));
        // The copied reference keeps the info alive for as long as the function exists. A missing
        // instruction fails in Create, but a missing timeline shows up only when the function is
        // called.
        data->_imageSets[branch->PersistentId] = [shown = *info] { return GetFallbackTexture(*shown); };
    }
    return data;
}

Ref<Texture2D> FallbackChoiceData::GetFallbackTexture(const BuildingInstructionInfo& info) {
    if (info.TimelineContexts.empty()) throw InvalidOperationException("The instruction has no timeline.");
    // Only the first timeline is consulted, also when the instruction has several.
    const TimelineContext& context = *info.TimelineContexts.front();
    const std::string rootId = Require(info.BuildingInstruction).RootSubBuild->PersistentId.value_or("");
    const ISubBuildInfo& subBuild = Require(context.TimelineData->GetSubBuildByIdFromRoot(rootId));

    ViewInfo* view = PresentingView(subBuild);
    const Ref<Texture2D> picture = view ? RenderView(context, subBuild.LastBiStep(), view) : Make<Texture2D>(2, 2);
    picture->Name = "FallbackChoiceData";
    return picture;
}

} // namespace QudaPlatform
