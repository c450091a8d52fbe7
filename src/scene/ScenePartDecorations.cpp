// The prints, paint, stickers and foil of a part's geometry.

#include "content/assets/AssetCache.h"
#include "content/assets/DecorationAsset.h"
#include "content/configuration/Constants.h"
#include "content/drafts/BrickDraft.h"
#include "content/materials/MaterialExtensions.h"
#include "content/materials/MaterialFactory.h"
#include "engine/text/Strings.h"
#include "framework/logging/TavoLogger.h"
#include "scene/FoilBrickHelper.h"
#include "scene/ScenePart.h"

namespace QudaPlatform {
namespace {

/// A foil's shell is drawn only when it is more opaque than this.
constexpr float FOIL_SHELL_ALPHA = 0.9f;

// The word may stand anywhere in the name and in either case, so "Shell_PAINT" takes the paint
// path too.
bool IsPaint(std::string_view surfaceName) { return Strings::ContainsIgnoreCase(surfaceName, "paint"); }

// Gives back one count of the material that the renderer holds, under its cleaned name; a renderer
// without a material is passed over. Call it before another material is put in, since the old name
// can't be read from the renderer afterwards.
void ReleaseMaterialOf(const Renderer& renderer) {
    if (renderer.SharedMaterial()) MaterialReferenceCounter::Decrement(CleanName(*renderer.SharedMaterial()));
}

// Builds the paint material from the ID of the material it replaces, so the surface must already
// have one; Setup therefore runs SetMaterials before SetDecorations. The ID is copied out first
// because it is needed again after the swap, to count the old material off.
void Paint(const Transform& surface, Texture* texture, const std::string& revision) {
    Renderer& renderer = *surface.RequireComponent<Renderer>();
    const std::string materialId = CleanName(Require(renderer.SharedMaterial()));
    renderer.SetSharedMaterial(MaterialFactory::Instance().ConstructPaintMaterial(materialId, revision, texture));
    MaterialReferenceCounter::Decrement(materialId);
}

bool IsActive(const Renderer* renderer) { return renderer && renderer->GetSceneObject()->ActiveSelf(); }

} // namespace

// Blanks and hides the decoration surfaces first, so that just those with a print show up again. A
// part without decorations, or a brief ID of 0, counts as success with nothing applied. False
// comes back only when ReportBadDecoration says to stop.
bool ScenePartGeometry::SetDecorations(const BrickDraft& brickDraft) {
    ResetDecorationSurfaces();
    const MekLib::Identifier& brief = Require(brickDraft.Brick).DecorationBrief;
    if (Require(PartRef).Decorations.empty() || brief.Id == 0) return true;

    // Assets are looked up by text, so brief ID 42 is asked for as "42". An asset of another type
    // becomes null in the cast and meets Require just as a missing one does.
    const auto& asset =
        Require(dynamic_cast<CompoundDecorationAsset*>(brickDraft.GetBundleAssetWithID(std::to_string(brief.Id))));
    for (const MekLib::DecorationDescription& decoration : PartRef->Decorations) {
        Texture* texture = asset.GetAtomicDecoration(decoration.Name);
        if (!texture) {
            if (!ReportBadDecoration(
                    Format("Cannot find decoration '{0}' in an asset bundle with a decoration brief ID '{1}'",
                           decoration.Name, brief.Id)))
                return false;
        } else if (IsPaint(decoration.SurfaceName)) {
            // When a content checker keeps the loop going without a shell, ApplyPaint still paints
            // the colour-change surfaces.
            if (!GetTransform()->Find(SHELL) &&
                !ReportBadDecoration("Couldn't find the 'Shell' node on a brick with ID '" + ObjectName() + "'"))
                return false;
            ApplyPaint(texture, decoration.Revision);
            // Paint covers the whole part, and so is its last decoration.
            return true;
        } else if (!ApplyPrint(decoration, texture, brief)) {
            return false;
        }
    }
    return true;
}

void ScenePartGeometry::ResetDecorationSurfaces() {
    const Transform* surfaces = GetTransform()->Find(DECORATION_SURFACES);
    if (!surfaces) return;
    for (const Transform* surface : surfaces->Children()) {
        Renderer& renderer = *surface->RequireComponent<Renderer>();
        // The count has to be given back while the renderer still holds the old material.
        ReleaseMaterialOf(renderer);
        renderer.SetSharedMaterial(MaterialFactory::Instance().ConstructDecorationMaterial(nullptr, "", false, false));
        surface->GetSceneObject()->SetActive(false);
    }
}

// Each surface gets a paint material derived from its own current one, so the shell and the
// colour-change surfaces are handled one by one. Either node may be absent.
void ScenePartGeometry::ApplyPaint(Texture* texture, const std::string& revision) {
    if (const Transform* shell = GetTransform()->Find(SHELL)) Paint(*shell, texture, revision);
    if (const Transform* colourChanges = GetTransform()->Find(COLOUR_CHANGE_SURFACES))
        for (const Transform* surface : colourChanges->Children()) Paint(*surface, texture, revision);
}

// Fills and shows one decoration surface. A missing surface goes through ReportBadDecoration, so
// with a content checker it also yields true and the caller moves on to the next decoration.
bool ScenePartGeometry::ApplyPrint(const MekLib::DecorationDescription& decoration, Texture* texture,
                                   const MekLib::Identifier& brief) {
    const std::string subject = "'" + decoration.SurfaceName + "' on a brick with ID '" + ObjectName() + "'";
    if (!GetTransform()->Find(DECORATION_SURFACES))
        return ReportBadDecoration(
            "Decoration Description found with surface " + subject +
            " but could neither apply it as a paint map nor could apply in on a decoration surface");
    Renderer* surface = FindDecorationSurface(decoration.SurfaceName);
    if (!surface) return ReportBadDecoration("Cannot find decoration surface " + subject);

    // The brief's revision is taken only if the decoration has one of its own; if either is
    // missing, PartRevision is used. A decoration with "2" under a brief with "5" thus gets "5".
    std::string revision = decoration.Revision.empty() ? "" : brief.Revision.value_or("");
    if (revision.empty()) revision = MaterialFactory::PartRevision;
    surface->SetSharedMaterial(
        MaterialFactory::Instance().ConstructDecorationMaterial(texture, revision, false, IsTransparent()));
    // ResetDecorationSurfaces switched the surface off, so it must be switched on here to be seen.
    surface->GetSceneObject()->SetActive(true);
    return true;
}

// Gives null both when no such node exists under the decoration surfaces and when the node has no
// renderer.
Renderer* ScenePartGeometry::FindDecorationSurface(const std::string& surfaceName) const {
    const Transform* surface = GetTransform()->Find(DECORATION_SURFACES + ("/" + surfaceName));
    return surface ? surface->GetComponent<Renderer>() : nullptr;
}

// The result tells the caller whether to carry on. With a live content checker the error is
// recorded and true lets the remaining decorations be examined as well; without one, false ends
// the setup of the geometry.
bool ScenePartGeometry::ReportBadDecoration(const std::string& message) {
    TavoLogger::LogPopupAndWarningMessage(DivavEVELogCategories::Model, message);
    if (ContentChecker) ContentChecker->RecordError(ContentErrorType::Inconsistency, message);
    return ContentChecker.IsAlive();
}

// Replaces the shell's material with the sticker's picture. The picture is looked up by the
// decoration's name, not through the brick's decoration brief as prints are.
void ScenePartGeometry::SetupSticker(const BrickDraft& brickDraft) {
    const Transform* shell = GetTransform()->Find(SHELL);
    if (!shell) return ReportInconsistency("Can't find Shell transform on sticker '" + ObjectName() + "'");

    Renderer& renderer = *shell->RequireComponent<Renderer>();
    ReleaseMaterialOf(renderer);
    const MekLib::DecorationDescription& decoration = Require(PartRef).Sticker().Decoration;
    // A picture missing from the sheet was reported when the sticker was cut; the sticker then goes blank.
    const auto* asset = dynamic_cast<DecorationAsset*>(brickDraft.GetBundleAssetWithID(decoration.Name));
    renderer.SetSharedMaterial(MaterialFactory::Instance().ConstructDecorationMaterial(
        asset ? asset->Decoration.Get() : nullptr, decoration.Revision, true, IsTransparent()));
}

// Gathers the renderers that make up a foil, as far as they are found; what is missing stays null,
// and ApplyFoilPartFix copes with that. A part that doesn't have one or two surfaces and one or
// two decorations, or has no shell, gives an empty result.
FoilRenderers ScenePartGeometry::GetFoilPartObjects() const {
    const auto oneOrTwo = [](const auto& list) { return list.size() == 1 || list.size() == 2; };
    const Transform* shell = GetTransform()->Find(SHELL);
    if (!oneOrTwo(Require(PartRef).Surfaces) || !oneOrTwo(PartRef->Decorations) || !shell) return {};
    FoilRenderers foil{.Shell = shell->GetComponent<MeshRenderer>()};
    if (!foil.Shell) return foil;

    const Transform* colourChanges = GetTransform()->Find(COLOUR_CHANGE_SURFACES);
    if (colourChanges && colourChanges->ChildCount() == 1)
        foil.BackShell = colourChanges->GetChild(0)->GetComponent<MeshRenderer>();

    const Transform* faces = GetTransform()->Find(DECORATION_SURFACES);
    if (!faces || faces->ChildCount() != 2) return foil;
    foil.Front = faces->GetChild(0)->GetComponent<MeshRenderer>();
    foil.Back = faces->GetChild(1)->GetComponent<MeshRenderer>();
    // The order of the children doesn't settle which face is which: if the first one has "_Back_"
    // in its name, the two change places.
    if (Strings::Contains(faces->GetChild(0)->ObjectName(), "_Back_")) std::swap(foil.Front, foil.Back);
    return foil;
}

// Must run after SetDecorations, because it reads which faces are active and what colour the shell
// has.
void ScenePartGeometry::ApplyFoilPartFix(const FoilRenderers& foil) {
    // This comes first, since the choice below depends on whether the shell is still enabled. An
    // alpha of 0.95 keeps a shell drawn, while 0.9 exactly switches it off.
    for (Renderer* shell : {foil.Shell, foil.BackShell})
        if (shell) shell->SetEnabled(GetMainColor(Require(shell->SharedMaterial())).a > FOIL_SHELL_ALPHA);

    // Leaves out faces that got no print and so stayed inactive. A face is given either a
    // reference material or a shader, not both.
    const auto fix = [](Renderer* face, const Renderer* reference, const Shader* shader) {
        if (IsActive(face))
            ApplyFoilBrickFix(Require(face->OwnMaterial()), reference ? reference->SharedMaterial() : nullptr, shader);
    };
    if (foil.Shell && foil.Shell->Enabled()) {
        fix(foil.Front, foil.Shell, nullptr);
        // The back face follows the back shell only if that one is drawn; otherwise it follows the
        // front shell.
        fix(foil.Back, foil.BackShell && foil.BackShell->Enabled() ? foil.BackShell : foil.Shell, nullptr);
    } else {
        // With no shell drawn, the faces are all there is to see. The double-sided shader is
        // chosen only when both faces carry a print.
        const bool isDoubleSided = IsActive(foil.Front) && IsActive(foil.Back);
        const Shader* shader =
            Shader::Find(isDoubleSided ? GetDoubleSidedFoilShaderName() : GetSingleSidedFoilShaderName());
        fix(foil.Front, nullptr, shader);
        fix(foil.Back, nullptr, shader);
    }
    // One helper per object is enough, so a repeated call doesn't register the foil twice.
    if (!GetComponent<FoilBrickHelper>()) GetSceneObject()->AddComponent<FoilBrickHelper>(foil);
}

const char* ScenePartGeometry::GetSingleSidedFoilShaderName() {
    return MaterialFactory::IsTRP() ? Constants::SN_TRP_FOIL_ONE_SIDED : Constants::SN_FOIL_ONE_SIDED;
}

const char* ScenePartGeometry::GetDoubleSidedFoilShaderName() {
    return MaterialFactory::IsTRP() ? Constants::SN_TRP_FOIL_DOUBLE_SIDED : Constants::SN_FOIL_DOUBLE_SIDED;
}

// Changes the standard geometry alone, which must exist. An unknown decoration or surface is
// passed over without a report, unlike in SetDecorations.
void ScenePart::SetDecorationsFromAsset(const std::pair<std::string, std::string>& decoDescription,
                                        const CompoundDecorationAsset& decoBrief) {
    const auto& [surfaceName, decorationName] = decoDescription;
    Texture* texture = decoBrief.GetAtomicDecoration(decorationName);
    if (!texture) return;

    if (IsPaint(surfaceName))
        StandardGeometry->ApplyPaint(texture, decoBrief.Args.Revision);
    else if (Renderer* surface = StandardGeometry->FindDecorationSurface(surfaceName))
        surface->SetSharedMaterial(
            MaterialFactory::Instance().ConstructDecorationMaterial(texture, decoBrief.Args.Revision, false, false));
}

void FoilBrickHelper::OnCreate() { FoilBrickManager::Register(this); }

void FoilBrickHelper::OnDestroy() { FoilBrickManager::Unregister(this); }

FoilBrickManager& FoilBrickManager::Instance() {
    // The manager comes into being with the first foil that registers.
    if (!_instance) _instance = SceneObject::Create("FoilBrickManager")->AddComponent<FoilBrickManager>();
    return *_instance;
}

void FoilBrickManager::Register(FoilBrickHelper* foilBrickHelper) {
    Instance().FoilBrickList.emplace_back(foilBrickHelper);
}

void FoilBrickManager::Unregister(FoilBrickHelper* foilBrickHelper) {
    // Asks _instance directly, because Instance() would create a new manager when a foil is
    // destroyed after the old one has gone.
    if (_instance) RemoveFirst(_instance->FoilBrickList, foilBrickHelper);
}

} // namespace QudaPlatform
