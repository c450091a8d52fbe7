/*
 * Builds the scene object of a brick from its parts and keeps flat lists of their renderers, on
 * which the layers, materials and bounds then work. `Setup` creates the parts, poses the brick and
 * measures it, while `ConstructWithExistingParts` adopts objects that are already there. The
 * material toggles save what the renderers wear and dress them in shared copies until
 * `RestoreMaterials`. Changes of layers are counted in the brick and noted in one log for all
 * bricks, so that a reader can catch up from the count it last saw.
 */
#include "scene/SceneBrick.h"

#include <algorithm>
#include <bit>
#include <map>
#include <tuple>

#include "content/assets/BrickGeometryAsset.h"
#include "content/configuration/Constants.h"
#include "content/materials/MaterialExtensions.h"
#include "content/materials/MaterialFactory.h"
#include "engine/core/ScopeExit.h"
#include "engine/graphics/Camera.h"
#include "engine/text/Numbers.h"
#include "scene/BoundsUtils.h"
#include "scene/RenderConstants.h"
#include "scene/connectivity/Colliders.h"
#include "timeline-data/queries/BrickExtensions.h"

namespace QudaPlatform {
namespace {

void SetLayer(const RendererHandles& renderers, int layer) {
    for (const Renderer* renderer : renderers)
        if (renderer) renderer->GetSceneObject()->SetLayer(layer);
}

// One material goes into every slot, and the number of slots stays as it was: a renderer with
// three gets a list of three.
void FillSlots(Renderer& renderer, const Ref<Material>& material) {
    if (renderer.SharedMaterials().size() <= 1) return renderer.SetSharedMaterial(material);
    renderer.SetSharedMaterials(std::vector(renderer.SharedMaterials().size(), material));
}

/// What a toggle makes of a material for renderers to wear.
struct Toggle {
    /// Ends the copy's name, and tells the toggles apart.
    const char* Suffix;
    // Null for `MARK`, whose copies need the mark as well; `Make` tells it by its address and
    // calls another constructor.
    Ref<Material> (MaterialFactory::*Construct)(const Material& original, const std::string& identifier);
    const char* Keyword = nullptr;
    /// Whether the copy writes only a stencil or a mark besides what its source draws.
    bool IsSeenAsSource = false;
};

// Toggles are told apart by address, and `Wear` keeps a reference to the one it is given, so each
// must be a single object that outlives the actions made from it.
const Toggle STENCIL{Constants::MP_STENCIL, &MaterialFactory::ConstructSelectionStencilMaterial, nullptr, true};
const Toggle EMISSION{Constants::MP_GLOW, &MaterialFactory::ConstructEmissiveMaterial, "_APPLY_EMISSIVE"};
const Toggle GRAYSCALE{Constants::MP_GRAYSCALE, &MaterialFactory::ConstructGrayscaleMaterial, "_APPLY_GRAYSCALE"};
/// Its copies differ by their mark too, which their names give in thousandths.
const Toggle MARK{Constants::MP_MARK, nullptr, nullptr, true};

/// The copies that renderers wear for a toggle, by the material and the toggle that each was made of. Renderers of one
/// material toggled alike wear one copy, so that they still draw as one batch: a model's outlined bricks would
/// otherwise each be a draw of their own. A copy is handed on only while neither it nor its source has changed since it
/// was made, so every renderer wears what a copy of its own would be.
class WornCopies {
public:
    static WornCopies& Instance() {
        static auto& copies = *new WornCopies;
        return copies;
    }

    /// The copy of `source` for `toggle` with `mark`, made unless a renderer wears it already.
    Ref<Material> Get(const Material& source, const Toggle& toggle, float mark) {
        // The mark is part of the key by its bits, so that two marks share a copy only when they
        // are exactly equal. A new key gets an empty entry, which has no living copy and is filled
        // below.
        Worn& worn = _copies[{Handle<const Material>(source).Identity(), toggle.Suffix, std::bit_cast<uint32_t>(mark)}];
        // Names compared as they were when the copy was made: a source of the same name has the same clean name.
        if (worn.Copy.IsAlive() && !worn.Copy->IsDoomed() && worn.Copy->Version() == worn.CopyVersion &&
            source.Version() == worn.SourceVersion && source.Name == worn.SourceName && worn.Copy->Name == worn.Name)
            return worn.Copy.Get();
        const bool isMark = &toggle == &MARK;
        // A mark of 0.25 ends the name with 250. One of 0.2501 gives the same name, but still a
        // copy of its own, since the key is exact.
        std::string name =
            CleanName(source) + toggle.Suffix + (isMark ? std::to_string(Math::RoundToInt(mark * 1000)) : "");
        const Ref<Material> copy = Make(source, toggle, mark, name);
        // The copy's version is read after `Make` has finished with it, so that only later changes
        // make the copy unfit to share.
        worn = {source, source.Version(), source.Name, copy, copy->Version(), std::move(name)};
        // Runs while `copy` still holds the new material. Before any renderer wears it nothing
        // else here does, and the sweep would drop its entry.
        if (_copies.size() >= _sweepAt) Sweep();
        return copy;
    }

private:
    using Key = std::tuple<const void*, const char*, uint32_t>;
    // What is remembered of one copy. It holds handles and no `Ref`, so being listed here does not
    // keep a material alive.
    struct Worn {
        /// Keeps the identity of the key from being taken by another material.
        Handle<const Material> Source;
        uint64_t SourceVersion = 0;
        std::string SourceName;
        Handle<Material> Copy;
        uint64_t CopyVersion = 0;
        /// The name that the copy was given.
        std::string Name;
    };

    static Ref<Material> Make(const Material& source, const Toggle& toggle, float mark, const std::string& name) {
        MaterialFactory& factory = MaterialFactory::Instance();
        const Ref<Material> copy = &toggle == &MARK ? factory.ConstructSelectionMarkMaterial(source, name, mark)
                                                    : std::invoke(toggle.Construct, factory, source, name);
        CopyKeywords(*copy, source);
        // Follows the copying of the source's keywords, so that this cannot undo the toggle's own.
        if (toggle.Keyword) copy->EnableKeyword(toggle.Keyword);
        // Passes on what the source is seen as, not the source itself, so the value carries
        // through a copy made of a copy.
        if (toggle.IsSeenAsSource) copy->SetSeenAs(source.SeenAs());
        return copy;
    }

    /// Forgets the copies that nobody wears any more.
    void Sweep() {
        std::erase_if(_copies, [](const auto& entry) { return !entry.second.Copy.IsAlive(); });
        // Waiting for twice the survivors keeps sweeps rare as the map grows: 300 left mean the
        // next at 600, while 100 left mean 256.
        _sweepAt = std::max<size_t>(MIN_SWEEP, 2 * _copies.size());
    }

    static constexpr size_t MIN_SWEEP = 256;
    std::map<Key, Worn> _copies;
    size_t _sweepAt = MIN_SWEEP;
};

/// An action that has a renderer wear the copy of its material that `toggle` makes with `mark`. The copy ends with its
/// last wearer.
auto Wear(const Toggle& toggle, float mark = 0) {
    // The source is whatever the renderer wears when the action runs, so a second toggle without a
    // restore makes a copy of the first one's copy. A renderer without a material is left as it
    // is.
    return [&toggle, mark](Renderer& renderer) {
        if (const Material* source = renderer.SharedMaterial())
            FillSlots(renderer, WornCopies::Instance().Get(*source, toggle, mark));
    };
}

// Groups the items by the tag of their brick. An entry starts at 0 and keeps the last item seen
// with its tag: for items 1, 2 and 3 with tags a, b and a, the result is item 3 with 2 under a,
// and item 2 with 1 under b. An item without a brick fails the `Require`.
template <class Item, class BrickOf>
OrderedMap<std::string, std::pair<Item, int>> CountByElement(const std::vector<Item>& items, BrickOf brickOf) {
    OrderedMap<std::string, std::pair<Item, int>> counts;
    for (const Item& item : items) {
        std::pair<Item, int>& entry = counts[UniqueEOPTag(Require(brickOf(item)))];
        entry = {item, entry.second + 1};
    }
    return counts;
}

} // namespace

// Reads the size and the texture area off the mesh, so the object needs a filter with a mesh and a
// first set of texture coordinates. Vertices from -1 to 1 in x and 0 to 3 in z give a size of 2 by
// 3; coordinates from 0.25 to 0.75 give a corner at 0.25 and an extent of 0.5.
void StickerDieCut::Init() {
    MeshRenderer = GetComponent<Engine::MeshRenderer>();
    MeshFilter = GetComponent<Engine::MeshFilter>();
    const MeshData& mesh = MeshFilter->SharedMesh->Data();
    Size = Bounds::FromPoints(mesh.Vertices).Size().XZ();
    const Bounds uvs = Bounds::FromPoints(Map(mesh.Uvs[0], &Vector4::XYZ));
    UvRect = {uvs.Min().XY(), uvs.Size().XY()};
}

// The first mark is 1, so 0 is not handed out.
std::uint64_t SceneBrick::NextMark() {
    static std::uint64_t last = 0;
    return ++last;
}

namespace {

// The latest changes by brick; older ones are only counted. The change after a count of n stands
// at index n - `First`, and a brick that changed repeatedly stands here as often.
struct ChangeLog {
    static constexpr std::size_t CAPACITY = 4096;
    /// The count of changes before the first of `Bricks`.
    std::uint64_t First = 0;
    SceneBrickList Bricks;
};

ChangeLog& Changes() {
    static auto& log = *new ChangeLog;
    return log;
}

} // namespace

std::uint64_t SceneBrickChanges::Count() { return Changes().First + Changes().Bricks.size(); }

// Gives the changes after the first `count`, or nothing when some of them are no longer held, and
// the reader must then treat every brick as changed. With `First` at 4096 and ten bricks held,
// 4100 gives the last six, 4106 an empty list, and 4000 no list at all.
std::optional<SceneBrickList> SceneBrickChanges::Since(std::uint64_t count) {
    const ChangeLog& log = Changes();
    if (count < log.First || count > Count()) return std::nullopt;
    return SceneBrickList(log.Bricks.begin() + static_cast<std::ptrdiff_t>(count - log.First), log.Bricks.end());
}

void SceneBrickChanges::Note(SceneBrick& brick) {
    ChangeLog& log = Changes();
    // A full log is dropped whole and its size added to `First`, so the total goes on rising by
    // one for each change and memory stays bounded.
    if (log.Bricks.size() == ChangeLog::CAPACITY) log.First += std::exchange(log.Bricks, {}).size();
    log.Bricks.emplace_back(&brick);
}

// Makes every count handed out so far too old. After three changes a reader holds 3; `First`
// becomes 4, so `Since(3)` gives no list.
void SceneBrickChanges::Forget() {
    ChangeLog& log = Changes();
    // One more than all so far: a reader who saw them all is behind too.
    log.First += std::exchange(log.Bricks, {}).size() + 1;
}

// Keeps one bit for each number in a window that starts at `_first`, and widens the window at
// either end. After 100 the window is that one bit. Adding 90 then moves the start to 90 - 1 = 89
// by putting 11 bits in front, so 100 is now at index 11 and 90 at index 1.
void SceneBrickFlags::Add(std::uint32_t number) {
    if (_bits.empty()) {
        _first = number;
    } else if (number < _first) {
        // As much room again below: a list in no order of numbers moves the bits a few times, not at every brick.
        const std::uint32_t first = number - std::min(number, static_cast<std::uint32_t>(_bits.size()));
        _bits.insert(_bits.begin(), _first - first, false);
        _first = first;
    }
    // `number` is not below `_first` by now, so the unsigned difference cannot wrap. Growing to at
    // least double keeps rising numbers from resizing at each call.
    if (number - _first >= _bits.size()) _bits.resize(std::max<std::size_t>(number - _first + 1, _bits.size() * 2));
    _bits[number - _first] = true;
}

std::string SceneBrick::Id() const { return std::to_string(Require(Brick).Design.Id); }

bool SceneBrick::IsFlexBrick() const { return BrickExtensions::IsFlexBrick(Require(Brick)); }

bool SceneBrick::HasConnectivity() const {
    return std::ranges::any_of(Parts, [](const ScenePart* part) { return part && part->Connectivity(); });
}

// Links the brick to its data without making geometry. The design id goes into `MaterialFactory`,
// which holds one at a time, so the parts of this brick must be made before another brick is set
// up.
bool SceneBrick::QuickSetup(BrickDraft* draft, MekLib::Brick* brick) {
    Draft = draft;
    Brick = brick;
    MaterialFactory::BrickId = Require(brick).Design.Id;
    IsStickerBrick = BrickExtensions::IsStickerBrick(*brick);
    return true;
}

// Returns false when a part could not be made, and then leaves no parts behind, though the links
// from `QuickSetup` stay. The bounds are measured from the renderers and so come after the parts.
bool SceneBrick::Setup(BrickDraft* draft, MekLib::Brick* brick, bool useFirstPart, bool useDefaultGeometry,
                       bool buildCollisionVolumes) {
    QuickSetup(draft, brick);
    if (!CreateParts(useFirstPart, useDefaultGeometry, buildCollisionVolumes)) return false;

    CalculateBounds(true);
    const EntityList& entities = Draft->GetDataEntities();
    const auto* asset = entities.empty() ? nullptr : entities.front().As<BrickGeometryAsset>();
    if (Brick->Parts.size() == 1 && asset && asset->PartMetaData) SizeIndicator = asset->PartMetaData->ElementLength;
    return true;
}

bool SceneBrick::CreateParts(bool useFirstPart, bool useDefaultGeometry, bool buildCollisionVolumes) {
    bool succeeded = false;
    // Each way out before `succeeded` is set takes down the parts made so far, so the brick ends
    // up with all of its parts or with none.
    const ScopeExit cleanUp([&] {
        if (!succeeded) DestroyParts();
    });
    for (MekLib::Part* part : Brick->Parts)
        if (!CreatePart(part, useDefaultGeometry, buildCollisionVolumes)) return false;
    if (Parts.empty()) return false;
    if (IsStickerBrick) LoadDieCut();

    // The brick takes the pose of its first or last part. This happens while the parts are still
    // outside it, so that the move does not carry them along.
    const ScenePart& anchor = useFirstPart ? *Parts.front() : *Parts.back();
    TransformData::FromTransform(*anchor.GetTransform()).ApplyToTransform(*GetTransform());
    for (const ScenePart* part : Parts) part->GetTransform()->SetParent(GetTransform());
    // Waits until the parts hang under the brick, so that the cached poses are those they have
    // there.
    CacheTransformations();
    succeeded = true;
    return true;
}

// A variant or flex part must have its default geometry, found by design id. It gets the standard
// one too unless `useDefaultGeometry` is set; other parts get the standard one alone. On failure
// the part is already in `Parts`, where the clean-up of `CreateParts` finds it.
bool SceneBrick::CreatePart(MekLib::Part* part, bool useDefaultGeometry, bool buildCollisionVolumes) {
    ScenePart* scenePart = BeginPart(part, *SceneObject::Create());
    const bool isSpecial = IsVariant(*part) || IsFlex(*part);
    if (isSpecial && !scenePart->AddDefaultGeometry(*Draft, std::to_string(part->Design.Id))) return false;
    if (isSpecial && useDefaultGeometry)
        scenePart->DefaultGeometry->GetSceneObject()->SetActive(true);
    else if (!scenePart->AddStandardGeometry(*Draft, scenePart->ObjectName()))
        return false;
    AddRenderersOf(*scenePart);
    // A part shown only in its default shape has no standard geometry to carry the volumes.
    if (buildCollisionVolumes && scenePart->StandardGeometry) BuildCollisionVolumes(*scenePart);
    return true;
}

// Without an asset the volumes are still asked for, with an empty description. If none come back
// the part stays without colliders; otherwise part and colliders are linked both ways.
void SceneBrick::BuildCollisionVolumes(ScenePart& part) {
    auto* asset = dynamic_cast<BrickGeometryAsset*>(Draft->GetBundleAssetWithID(part.ObjectName()));
    const std::string noDescription;
    Colliders* colliders = ScenePartGeometry::CreateCollisionVolumes(*part.StandardGeometry->GetTransform(),
                                                                     asset ? asset->MetaXml() : noDescription, 1);
    if (!colliders) return;
    colliders->Part = &part;
    part.Colliders = colliders;
}

// Enters the part in `Parts` before anything else can fail, so that it is cleaned up with the
// rest. The ids for `MaterialFactory` are set here, ahead of the geometry that the callers add; a
// part id that is no number gives -1.
ScenePart* SceneBrick::BeginPart(MekLib::Part* part, SceneObject& object) {
    ScenePart* scenePart = object.AddComponent<ScenePart>();
    Parts.emplace_back(scenePart);
    const std::string partId = GetBrickPartInstanceID(*Brick, Require(part));
    MaterialFactory::PartId = Numbers::TryParse<int>(partId).value_or(-1);
    MaterialFactory::PartRevision = part->Shape().Revision.value_or("");
    scenePart->Init(part, partId);
    return scenePart;
}

void SceneBrick::AddRenderersOf(const ScenePart& part) {
    // One transparent part makes the whole brick transparent, and later opaque ones do not change
    // that.
    IsTransparent = IsTransparent || part.CurrentGeometry->IsTransparent();
    LoseLayers();
    Append(Renderers, part.Renderers);
    Append(TransparentRenderers, part.TransparentRenderers);
    NoteChange();
}

void SceneBrick::DestroyParts() {
    // `Parts` is emptied before the first object goes, so code that runs during the destruction
    // finds no dying part in it.
    for (const ScenePart* part : std::exchange(Parts, {})) part->GetSceneObject()->DestroyImmediate();
    Renderers.clear();
    TransparentRenderers.clear();
    NoteChange();
}

void SceneBrick::CacheTransformations() {
    for (ScenePart* part : Parts) {
        part->CacheOriginalTransformation();
        for (ScenePartGeometry* geometry : {part->DefaultGeometry, part->StandardGeometry})
            if (geometry) geometry->CacheOriginalTransformation();
    }
}

// Hangs a hidden copy of the sticker's outline under the brick. It runs after the parts are made
// because it borrows the first renderer's material, and it leaves `DieCut` unset when the asset
// has no outline. Only a sticker draft supplies a rotation.
void SceneBrick::LoadDieCut() {
    const std::string id = std::to_string(Draft->Brick->Design.Id);
    const auto* asset = dynamic_cast<BrickGeometryAsset*>(Draft->GetBundleAssetWithID(id));
    const Renderer* outline =
        asset && asset->FbxGeometry ? asset->FbxGeometry->GetComponentInChildren<Renderer>(true) : nullptr;
    if (!outline) return;

    SceneObject* object = outline->GetSceneObject()->Clone(GetTransform());
    object->Name = "DieCut_" + id + "_";
    object->GetTransform()->ResetLocalPose();
    object->SetActive(false);
    DieCut = object->AddComponent<StickerDieCut>();
    DieCut->Init();
    if (const auto* sticker = Draft.As<StickerDraft>())
        sticker->GetLocalRotation(sticker->GetStickerSheetId(), sticker->StickerNumber, DieCut->Rotation);
    if (!Renderers.empty()) DieCut->MeshRenderer->SetSharedMaterial(Renderers.front()->SharedMaterial());
}

// Moves the renderers to the layers of the given visibility. The flag goes up here, where
// `LoseLayers` takes it down, so the layers count as following `Visibility` until something else
// writes them or adds renderers.
void SceneBrick::SetVisibility(SceneBrickVisibility visibility) {
    using namespace RenderConstants;
    Visibility = visibility;
    _layersFollowVisibility = true;
    ++_layerChanges;
    SceneBrickChanges::Note(*this);
    switch (visibility) {
    case SceneBrickVisibility::Visible: return WriteLayers(OPAQUE_LAYER, TRANSPARENT_LAYER);
    case SceneBrickVisibility::Ghosted: return WriteLayers(GHOST_LAYER, GHOST_TRANSPARENT_LAYER);
    case SceneBrickVisibility::Silhouette: return WriteLayers(SILHOUETTE_LAYER, SILHOUETTE_LAYER);
    case SceneBrickVisibility::Hidden: return WriteLayers(INVISIBLE_LAYER, INVISIBLE_LAYER);
    }
}

void SceneBrick::SetLayers(int opaque, int transparent) {
    LoseLayers();
    WriteLayers(opaque, transparent);
}

// Takes back the record of a passing change of layers; the layers themselves are not written here.
// If a change went from 7 to 8 and the count is still 8, count and flag return to what they were.
// At 9 something else has changed them since, and the record stays.
void SceneBrick::PutBackLayers(const LayerChange& change) {
    if (_layerChanges != change.After) return;
    _layersFollowVisibility = change.Followed;
    _layerChanges = change.Before;
}

void SceneBrick::LoseLayers() {
    _layersFollowVisibility = false;
    ++_layerChanges;
    SceneBrickChanges::Note(*this);
}

void SceneBrick::WriteLayers(int opaque, int transparent) {
    SetLayer(Renderers, opaque);
    SetLayer(TransparentRenderers, transparent);
}

void SceneBrick::ToggleDefaultGeometries(bool on) {
    for (const Handle<ScenePart>& part : Parts) part->ToggleDefaultOrStandardGeometry(on);
}

// All the toggles share one buffer of saved materials, so turning one off also takes off what the
// others have put on.
void SceneBrick::ToggleSelectionStencil(bool on) {
    if (!on) return RestoreMaterials();
    BackupMaterials(Wear(STENCIL));
}

void SceneBrick::ToggleSelectionMark(bool on, float mark) {
    if (!on) return RestoreMaterials();
    _currentMark = mark;
    BackupMaterials(Wear(MARK, mark));
}

// Packs what decides how the brick is drawn into a string of bytes: whether each renderer is
// active, its mesh, its pose and its materials. Bricks with equal strings look alike in the same
// place. Meshes and materials go in by address, so strings compare only while those objects live.
std::string SceneBrick::DrawnLook() const {
    std::string look;
    for (const Handle<Renderer>& handle : Renderers) {
        Renderer* renderer = handle.Get();
        if (!renderer) continue;
        look += renderer->IsActiveAndEnabled() ? '+' : '-';
        auto* meshRenderer = dynamic_cast<MeshRenderer*>(renderer);
        const Mesh* mesh = meshRenderer ? meshRenderer->CurrentMesh() : nullptr;
        // A renderer without a mesh to name, or with properties of its own, cannot be compared
        // this way, so the whole look is given up as empty.
        if (!mesh || !renderer->PropertyBlock.IsEmpty()) return {};
        const Matrix4x4& pose = renderer->ObjectToWorld();
        const auto meshIdentity = reinterpret_cast<std::uintptr_t>(mesh);
        look.append(reinterpret_cast<const char*>(&meshIdentity), sizeof meshIdentity);
        look.append(reinterpret_cast<const char*>(pose.Data()), sizeof pose);
        for (const Ref<Material>& material : renderer->SharedMaterials()) {
            const auto sourceIdentity = reinterpret_cast<std::uintptr_t>(material.Get());
            look.append(reinterpret_cast<const char*>(&sourceIdentity), sizeof sourceIdentity);
        }
    }
    return look;
}

// The first brick with a look decides the mark for all that share it: if one came with 0.2, a
// second that looks the same and asks for 0.3 also gets 0.2. A brick with an empty look keeps its
// own.
float SharedMarks::For(const SceneBrick& brick, float mark) {
    std::string look = brick.DrawnLook();
    return look.empty() ? mark : _byLook.try_emplace(std::move(look), mark).first->second;
}

void SceneBrick::ToggleEmission(bool on) {
    if (!on) return RestoreMaterials();
    BackupMaterials(Wear(EMISSION));
}

void SceneBrick::ToggleGrayscale(bool on) {
    if (!on) return RestoreMaterials();
    BackupMaterials(Wear(GRAYSCALE));
}

// Saves each renderer's material once and then lets the action change it. A renderer already saved
// is not saved again, so after an outline and a glow the buffer still holds the original and not
// the outlined copy. Without an action it only saves.
void SceneBrick::BackupMaterials(const std::function<void(Renderer&)>& action) {
    if (_materialBuffer.empty()) _materialBuffer.reserve(Renderers.size());
    for (const Handle<Renderer>& renderer : Renderers) {
        if (!renderer) continue;
        // By identity, which needs no look at the lifelines of those saved before.
        if (std::ranges::none_of(_materialBuffer, [&](const SavedMaterial& saved) {
                return saved.first.Identity() == renderer.Identity();
            }))
            _materialBuffer.emplace_back(renderer, renderer->SharedMaterial());
        if (action) action(*renderer);
    }
}

void SceneBrick::RestoreMaterials() {
    // Once taken out, the buffer is empty, so a second call finds nothing to put back and leaves
    // the renderers alone.
    std::vector<SavedMaterial> saved = std::exchange(_materialBuffer, {});
    for (const auto& [renderer, material] : saved)
        if (renderer) FillSlots(*renderer, material);
    // The next toggle saves as many again: an outline goes on and off the whole model at every step.
    saved.clear();
    if (_materialBuffer.empty()) _materialBuffer = std::move(saved);
}

void SceneBrick::SetDoubleColor(bool isDoubleColor) {
    for (const Handle<Renderer>& renderer : Renderers)
        if (Material* material = renderer->OwnMaterial())
            material->SetFloat(Constants::SHADER_COLOR_ON_BOTH_SIDES_FACTOR, isDoubleColor ? 1 : 0);
}

// With nothing to measure it returns false and resets the bounds, so that no older ones remain.
bool SceneBrick::CalculateBounds(bool includeSkin) {
    const std::optional<Bounds> bounds = BoundsUtils::CalculateBounds(Renderers, includeSkin);
    _brickBounds = bounds.value_or(Bounds{});
    return bounds.has_value();
}

void SceneBrick::CalculateVerticesBounds() { _brickBounds = BoundsUtils::CalculateVerticesBounds(Renderers); }

void SceneBrick::TranslateTo(Vector3 position) {
    // Shifts the bounds by the same step instead of measuring again, and so must read the old
    // position before it is overwritten. From x = 2 to x = 5, a center at 1 moves to 4.
    _brickBounds.Center += position - GetTransform()->Position();
    GetTransform()->SetPosition(position);
}

OrderedMap<std::string, std::pair<Handle<SceneBrick>, int>>
SceneBrick::CountUniqueBricks(const SceneBrickList& bricks) {
    return CountByElement(bricks, [](const Handle<SceneBrick>& brick) { return brick->Brick; });
}

OrderedMap<std::string, std::pair<BrickInfo, int>> SceneBrick::CountUniqueBricks(const std::vector<BrickInfo>& bricks) {
    return CountByElement(bricks, [](const BrickInfo& info) { return info.Brick; });
}

// Needs the links of `QuickSetup`. The first child of each object is taken as its geometry, so
// each must have one. Unlike `CreateParts`, this neither moves the parts under the brick nor
// caches their poses.
void SceneBrick::ConstructWithExistingParts(const std::vector<std::pair<MekLib::Part*, SceneObject*>>& parts) {
    for (const auto& [part, object] : parts) {
        ScenePart* scenePart = BeginPart(part, Require(object));
        scenePart->SetupExistingGeometry(*Draft, scenePart->ObjectName(),
                                         *object->GetTransform()->GetChild(0)->GetSceneObject());
        AddRenderersOf(*scenePart);
    }
}

void SceneBrick::ReplaceRenderers(const SceneObject& removePart, const SceneObject& addPart) {
    const ScenePart* removed = removePart.GetComponent<ScenePart>();
    const ScenePart* added = addPart.GetComponent<ScenePart>();
    // Both components are looked up before anything changes, so the list stays as it was when
    // either is missing.
    if (!removed || !added) return;
    for (Renderer* renderer : removed->Renderers) RemoveFirst(Renderers, renderer);
    Append(Renderers, added->Renderers);
    LoseLayers();
    NoteChange();
}

void SceneBrick::AddRenderersOf(const ScenePartGeometry& geometry) {
    // They stand on the layers that their copy was made with until the next `SetVisibility` writes them.
    LoseLayers();
    Append(Renderers, geometry.Renderers);
    Append(TransparentRenderers, geometry.TransparentRenderers);
    NoteChange();
}

// Moves the parts and renderers over and leaves `other` with empty lists, so each part belongs to
// one brick and is destroyed once. The emptied brick itself stays.
void SceneBrick::AddPartsFromBrick(SceneBrick& other) {
    for (const Handle<ScenePart>& part : other.Parts) part->GetTransform()->SetParent(GetTransform());
    Append(Parts, std::exchange(other.Parts, {}));
    Append(Renderers, std::exchange(other.Renderers, {}));
    Append(TransparentRenderers, std::exchange(other.TransparentRenderers, {}));
    IsCombined = true;
    LoseLayers();
    NoteChange();
    other.NoteChange();
}

namespace {

/// Every line of the object, as far as its class `T` goes.
template <class T>
void PrefetchWhole(const T* object) {
    constexpr std::size_t LINE = 64;
    const auto* bytes = reinterpret_cast<const char*>(object);
    for (std::size_t offset = 0; offset < sizeof(T); offset += LINE) __builtin_prefetch(bytes + offset);
    // An object need not start on a line. One of 100 bytes that starts 60 bytes into a line
    // touches three lines; the steps at 0 and 64 reach the first two, and its last byte the third.
    __builtin_prefetch(bytes + sizeof(T) - 1);
}

} // namespace

void SceneBrick::Prefetch(SceneBrickSpan bricks, std::vector<const Renderer*>& renderers) {
    // Each loop asks only for lines at addresses that the loop before it fetched, so that all of a loop's lines are on
    // their way together.
    renderers.clear();
    for (const Handle<SceneBrick>& brick : bricks) __builtin_prefetch(brick.Identity());
    for (const Handle<SceneBrick>& brick : bricks)
        if (const SceneBrick* living = brick.Get()) PrefetchWhole(living);
    for (const Handle<SceneBrick>& brick : bricks) {
        if (const SceneBrick* living = brick.Get()) {
            __builtin_prefetch(living->Renderers.data());
            __builtin_prefetch(living->TransparentRenderers.data());
            __builtin_prefetch(living->_materialBuffer.data());
        }
    }
    for (const Handle<SceneBrick>& brick : bricks)
        if (const SceneBrick* living = brick.Get())
            for (const Handle<Renderer>& renderer : living->Renderers) __builtin_prefetch(renderer.Identity());
    // Gathers the living renderers in the caller's vector, whose room can serve the next call too.
    for (const Handle<SceneBrick>& brick : bricks)
        if (const SceneBrick* living = brick.Get())
            for (const Handle<Renderer>& renderer : living->Renderers)
                if (const Renderer* rendering = renderer.Get()) renderers.push_back(rendering);
    Prefetch(renderers);
}

// Goes from the renderers to their scene objects, then to the component lists, then to the
// components. The pointers are followed, so none may be null.
void SceneBrick::Prefetch(std::span<const Renderer* const> renderers) {
    for (const Renderer* renderer : renderers) PrefetchWhole(renderer);
    for (const Renderer* renderer : renderers) {
        __builtin_prefetch(renderer->SharedMaterials().data());
        PrefetchWhole(renderer->GetSceneObject());
    }
    for (const Renderer* renderer : renderers) __builtin_prefetch(renderer->GetSceneObject()->Components().data());
    for (const Renderer* renderer : renderers)
        for (const Ref<Component>& component : renderer->GetSceneObject()->Components())
            __builtin_prefetch(component.Get());
}

// Puts every vertex into the target space before measuring, which fits closer than turning a
// finished box would. Renderers without cached vertices, or inactive in the hierarchy, do not
// count.
Bounds SceneBrick::GetBounds(SceneBrickSpan bricks, const Transform* targetSpace, const Camera* targetCamera) {
    std::vector<Vector3> points;
    for (const Handle<SceneBrick>& brick : bricks) {
        for (const Handle<Renderer>& renderer : brick->Renderers) {
            const std::vector<Vector3>* vertices = GetVertices(*renderer);
            if (!vertices || !renderer->GetSceneObject()->ActiveInHierarchy()) continue;
            for (const Vector3 vertex : *vertices)
                points.push_back(TransformVertex(vertex, *renderer->GetTransform(), targetSpace, targetCamera));
        }
    }
    return Bounds::FromPoints(points);
}

Vector3 SceneBrick::TransformVertex(Vector3 localPos, const Transform& localSpace, const Transform* targetSpace,
                                    const Camera* targetCamera) {
    const Vector3 world = localSpace.TransformPoint(localPos);
    // With both targets given the space wins, and the camera is not used.
    if (targetSpace) return targetSpace->InverseTransformPoint(world);
    return targetCamera ? targetCamera->WorldToViewportPoint(world) : world;
}

const std::vector<Vector3>* SceneBrick::GetVertices(const Renderer& renderer) {
    const MeshVertices* cache = renderer.GetComponent<MeshVertices>();
    return cache ? &cache->Vertices : nullptr;
}

// Copies the vertices once. A skinned mesh is baked in the pose it has now, so a later change of
// pose shows only after another call.
void MeshVertices::Init() {
    if (const MeshFilter* filter = GetComponent<MeshFilter>()) {
        Vertices = filter->SharedMesh->Vertices();
    } else if (const auto* skinned = GetComponent<SkinnedMeshRenderer>()) {
        const Ref<Mesh> baked = Make<Mesh>();
        skinned->BakeMesh(*baked);
        Vertices = baked->Vertices();
    }
}

} // namespace QudaPlatform
