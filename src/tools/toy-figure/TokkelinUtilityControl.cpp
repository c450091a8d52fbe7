/*
 * Generates a figure record for the current step: it finds or makes the step's entry in the
 * sub-model's misc data, readies the scene, lets physics advance, measures which parts overlap and
 * writes the result to files. The step and the sub-model's tree share one entry object, so a
 * record stored on the step is also what SaveMiscData writes. Colliders must be on and arrow
 * explosions reverted before the overlaps are measured, and both changes are undone when the
 * generation ends. Failures while preparing the entry or making the record are logged and end the
 * run before any file is written.
 */
#include "tools/toy-figure/TokkelinUtilityControl.h"

#include <algorithm>
#include <filesystem>

#include "agents/brick-animations-editor/IBrickAnimationsEditorControl.h"
#include "content/product/SkuInfo.h"
#include "content/product/SubModelInfo.h"
#include "engine/core/Exception.h"
#include "engine/core/Log.h"
#include "engine/core/ScopeExit.h"
#include "engine/gizmos/Gizmos.h"
#include "engine/physics/Physics.h"
#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"
#include "instructions/model/BuildingExperience.h"
#include "scene/SceneBrick.h"
#include "scene/ScenePart.h"
#include "timeline/data/BiStep.h"
#include "timeline/explosions/IExplosionsManager.h"
#include "tools/toy-figure/FigureAttachments.h"
#include "visualizer/figure/TokkelinAnimationUtility.h"
#include "visualizer/step-view/IStepVisualizerControl.h"

namespace QudaPlatform {
namespace {

namespace Figure = TokkelinAnimationUtility;

/// Decorations and colour changes lie on a brick's surface: what they touch says nothing of what the brick hangs on.
bool IsSurfaceOverlay(const Component& component) {
    // Only the direct parent is looked at, and its name must match exactly; a component deeper
    // below such an object is not recognised.
    const Transform* parent = component.GetTransform()->Parent();
    if (!parent) return false;
    const std::string& name = parent->ObjectName();
    return name == "DecorationSurfaces" || name == "ColourChangeSurfaces";
}

float Diagonal(const Collider& collider) { return collider.WorldBounds().Size().Magnitude(); }

// A box is measured by its own size, which does not change when it is turned: 3 by 4 by 0 gives 5
// at any angle. Other shapes fall back to the world bounds, which do change with rotation.
float Measure(const Collider& collider) {
    const auto* box = dynamic_cast<const BoxCollider*>(&collider);
    return box ? box->Size.Magnitude() : Diagonal(collider);
}

/// The box collider with the longest world diagonal among the brick's own renderers, the first one on ties.
BoxCollider* LargestBoxCollider(const SceneBrick& brick) {
    BoxCollider* largest = nullptr;
    const auto consider = [&](const RendererHandles& renderers) {
        for (const auto& renderer : renderers) {
            if (!renderer || IsSurfaceOverlay(*renderer)) continue;
            for (BoxCollider* collider : renderer->GetComponents<BoxCollider>())
                if (!largest || Diagonal(*collider) > Diagonal(*largest)) largest = collider;
        }
    };
    consider(brick.Renderers);
    consider(brick.TransparentRenderers);
    return largest;
}

// A part without a reference gets an empty id. Generate refuses duplicate ids, so two such parts
// among the active bricks stop the generation.
std::string PersistentIdOf(const ScenePart& part) {
    return part.PartRef ? std::string(part.PartRef->PersistentId) : "";
}
std::string PersistentIdOf(const SceneBrick& brick) {
    return brick.Brick ? std::string(brick.Brick->PersistentId.value_or("")) : "";
}

/// The building instruction of the sub-model that has a step shown from that main view.
MekLib::BuildingInstruction* InstructionWithView(SubModelInfo& subModel, const std::string& viewId) {
    const std::shared_ptr<MekLib::BuildingExperience> experience = subModel.BuildingExperience();
    if (!experience) return nullptr;
    for (MekLib::BuildingInstruction* instruction : experience->BuildingInstructions)
        for (const MekLib::Step* step : instruction->ChronologicalSteps)
            if (step->View && step->View->PersistentId == viewId) return instruction;
    return nullptr;
}

// Null entries are skipped, and the first match wins. The returned pointer is shared with the
// list, so whatever the caller changes through it is changed in the list too.
template <class Entry>
std::shared_ptr<Entry> FindOrAppend(std::vector<std::shared_ptr<Entry>>& entries, const std::string& id) {
    for (const auto& entry : entries)
        if (entry && entry->id == id) return entry;
    auto entry = std::make_shared<Entry>();
    entry->id = id;
    entries.push_back(entry);
    return entry;
}

} // namespace

void TokkelinUtilityControl::Construct() {
    Control::Construct();
    // The task is started and not awaited, so the event handler returns while the generation may
    // still be waiting for physics.
    Presentation->Generate += Bind(this, [this] { GenerateTokkelinMiscData().Forget(); });
    Presentation->Delete += Bind(this, &TokkelinUtilityControl::DeleteMiscDataOnStep);
    // This only announces the wish to save; the files are written by SaveMiscData, which the
    // generation calls by itself.
    Presentation->Save += Bind(this, [this] {
        SaveMiscDataEventArgument save;
        Notify(save);
    });
}

Task<> TokkelinUtilityControl::GenerateTokkelinMiscData() {
    TimelineStep* current = Abstraction->CurrentStep ? Abstraction->CurrentStep() : nullptr;
    // The cast also covers a missing step, since casting null gives null, so both cases end in the
    // warning below.
    const Ref<BiStep> step = dynamic_cast<BiStep*>(current);
    if (!step) {
        Log::Warning("Current step is not a BiStep, cannot save misc data.");
        co_return;
    }
    const SceneBrickList activeBricks = step->CurrentActiveBricks();
    if (!Figure::ValidateBrickSet(activeBricks)) co_return;

    try {
        // Done before the scene is touched: if no sub-model holds the step, the method can leave
        // with nothing to restore.
        EnsureMiscData(*step);
    } catch (const std::exception& error) {
        Log::Error(error.what());
        co_return;
    }
    if (!step->MiscData()) step->MiscData() = std::make_shared<MiscDataStep>();

    // The colliders and explosions are put back however the generation ends, also when it is abandoned.
    const Handle<IStepVisualizerControl> visualizer = Abstraction->StepVisualizer;
    const Handle<IExplosionsManager> explosions = Abstraction->ExplosionsManager;
    if (visualizer) visualizer->ToggleColliders(activeBricks, true);
    if (explosions) explosions->RevertExplosions(ExplosionMask::Arrows);
    // The handles and the brick list are captured by value, so the same bricks are switched back
    // even if the step's active bricks have changed during the waits. As a local of the coroutine
    // it also runs when the coroutine is destroyed while suspended.
    const ScopeExit restore([visualizer, explosions, activeBricks] {
        if (visualizer) visualizer->ToggleColliders(activeBricks, false);
        if (explosions) explosions->ApplyExplosions(ExplosionMask::Arrows);
    });
    Presentation->TriggerHighRefreshRate(HighRefreshRateType::ThreeDimensional);

    // The overlap query reads the physics world, so these steps lie between switching the scene
    // over and measuring it. Keep them after the changes above and before Generate.
    co_await Physics::NextStep();
    co_await Physics::NextStep();

    try {
        Generate(*step, activeBricks);
    } catch (const std::exception& error) {
        Log::Error(error.what());
        co_return;
    }
    SaveMiscData(*Abstraction->SkuInfo);
}

void TokkelinUtilityControl::Generate(BiStep& step, const SceneBrickList& activeBricks) {
    TokkelinAnimationData record;
    record.AttachmentData = ComputeAcyclicAttachmentsWithPhysics(activeBricks);

    // Leads from a part id back to its brick, because attachments name parts while the record
    // lists bricks. A duplicate id would make that lookup ambiguous, so it throws, and the caller
    // logs it and saves nothing.
    OrderedMap<std::string, SceneBrick*> brickOfPart;
    for (const Handle<SceneBrick>& brick : activeBricks)
        for (const Handle<ScenePart>& part : brick->Parts)
            if (!brickOfPart.emplace(PersistentIdOf(*part), brick.Get()).second)
                throw InvalidOperationException("A part persistent id occurs twice: " + PersistentIdOf(*part));

    // The common bricks come first, followed by one brick id for each attachment in the same order
    // as the attachments. Accessories that ended up without an attachment are left out.
    std::vector<std::string> brickIds;
    for (const Handle<SceneBrick>& brick : Figure::GetCommonBricks(activeBricks))
        brickIds.push_back(PersistentIdOf(*brick));
    for (const Attachment& attachment : *record.AttachmentData->Attachments)
        brickIds.push_back(PersistentIdOf(*brickOfPart.at(attachment.PersistentId)));
    record.BrickIds = std::move(brickIds);

    // Only a finished record replaces the one before: a later save uploads whatever the step holds.
    step.MiscData()->tokkelAnimationData = std::vector{std::move(record)};
}

// Works brick by brick: the largest box is used as the probe, the hits are reduced to one collider
// for each foreign part, and these are sorted by depth into a target list. The choice among the
// targets is left to FigureAttachments::Resolve, which needs the lists of all bricks together.
AttachmentData TokkelinUtilityControl::ComputeAcyclicAttachmentsWithPhysics(const SceneBrickList& activeBricks) const {
    FigureAttachments::TargetLists targets;
    for (const Handle<SceneBrick>& brick : Figure::RemoveCommonBricks(activeBricks)) {
        const BoxCollider* box = LargestBoxCollider(*brick);
        // Without a box there is no probe, so the brick's parts get no target list and cannot be
        // attached to anything. They can still be touched by other bricks.
        if (!box) continue;
        const Transform& transform = *box->GetTransform();
        const Vector3 centre = transform.TransformPoint(box->Center);
        const Vector3 scale = transform.LossyScale();
        // The box size is local, so it is scaled to world units and halved: a size of 2 at scale
        // 0.5 is 1 wide in the world and gives a half extent of 0.5.
        const Vector3 halfExtents{box->Size.x * scale.x * 0.5f, box->Size.y * scale.y * 0.5f,
                                  box->Size.z * scale.z * 0.5f};
        const Quaternion rotation = transform.Rotation();

        const std::vector<Collider*> overlaps =
            Physics::Overlap(CollisionShape::Box(centre, halfExtents, rotation), {.Mask = Layers::EVERYTHING});
        DebugDrawOverlap(centre, halfExtents, rotation);
        // The query does not leave out the probing box itself, so a single hit normally means that
        // nothing else is touched.
        if (overlaps.size() < 2) continue;

        // Each touched part counts once, by its largest collider.
        OrderedMap<ScenePart*, Collider*> touched;
        for (Collider* collider : overlaps) {
            if (!collider || IsSurfaceOverlay(*collider)) continue;
            ScenePart* part = collider->GetComponentInParent<ScenePart>();
            // Colliders outside any part and those of the brick itself are ignored; otherwise a
            // brick could be found to hang from itself.
            if (!part || part->Brick() == brick.Get()) continue;
            auto [entry, added] = touched.try_emplace(part, collider);
            // Only a strictly larger collider replaces the stored one. For sizes 2, 3 and 3 the
            // second is kept.
            if (!added && Measure(*collider) > Measure(*entry->second)) entry.value() = collider;
        }

        struct Contact {
            ScenePart* Part;
            float Depth;
        };
        std::vector<Contact> contacts;
        for (const auto& [part, collider] : touched) {
            const Transform& partTransform = *part->GetTransform();
            const Penetration penetration = Physics::ComputePenetration(
                *collider, partTransform.Position(), partTransform.Rotation(), *box, transform.Position(), rotation);
            contacts.push_back({part, penetration.Distance});
        }
        // Deepest first, because Resolve takes the first target it may use. The stable sort leaves
        // equally deep contacts in the order in which the parts were found.
        std::ranges::stable_sort(contacts, std::ranges::greater{}, &Contact::Depth);

        std::vector<std::string> list;
        for (const Contact& contact : contacts) {
            // A contact that is an attachment point of the figure is listed by its locator name,
            // any other by its part id. Resolve tells the two apart by comparing with the known
            // locator names.
            const auto locator = Figure::TryGetAttachmentPoint(*contact.Part, activeBricks);
            list.push_back(locator ? std::string(*locator) : PersistentIdOf(*contact.Part));
        }
        // The probe stands for the whole brick, so all its parts get the same list, which may be
        // empty when only the brick itself or overlays were hit.
        for (const Handle<ScenePart>& part : brick->Parts) targets[PersistentIdOf(*part)] = list;
    }
    return FigureAttachments::Resolve(targets);
}

// Walks down from sub-model to instruction, path and step, creating each level that is missing,
// and leaves the step pointing at the entry inside that tree. Running it again reuses the levels
// found by their ids, so it adds no second entry for the same step.
void TokkelinUtilityControl::EnsureMiscData(BiStep& step) const {
    const std::string viewId = step.MainView ? step.MainView->PersistentId() : std::string();
    SubModelInfo* subModel = nullptr;
    MekLib::BuildingInstruction* instruction = nullptr;
    for (const Ref<SubModelInfo>& candidate : Abstraction->SkuInfo->SubModels) {
        // The first sub-model with a matching view wins. A step without a main view searches for
        // an empty id, which normally matches nothing and leads to the exception below.
        instruction = InstructionWithView(*candidate, viewId);
        if (instruction) {
            subModel = candidate;
            break;
        }
    }
    if (!subModel) throw InvalidOperationException("No sub-model holds the step " + step.Name());

    std::shared_ptr<MiscDataSubmodel> record = subModel->MiscData();
    if (!record) {
        record = std::make_shared<MiscDataSubmodel>();
        record->buildingInstructions.emplace();
        subModel->SetMiscData(record);
    }
    // Refreshed on every run, also for a record that already existed, so the id and date are those
    // of the sub-model at this generation.
    record->id = subModel->VxId;
    record->biLastModifiedDate = subModel->LastModifiedDate;

    if (!record->buildingInstructions) record->buildingInstructions.emplace();
    const auto entry = FindOrAppend(*record->buildingInstructions, instruction->PersistentId);
    if (!entry->paths) entry->paths.emplace();
    const auto path = FindOrAppend(*entry->paths, Abstraction->TimelineName);
    if (!path->steps) path->steps.emplace();

    // By identifier first and by name second, as the saver matches them, so that an entry keyed either way is reused.
    for (const std::string& key : {step.Id(), step.Name()})
        for (const auto& stepEntry : *path->steps)
            if (stepEntry && stepEntry->id == key) {
                step.MiscData() = stepEntry;
                return;
            }
    auto stepEntry = std::make_shared<MiscDataStep>();
    stepEntry->id = step.Id();
    path->steps->push_back(stepEntry);
    step.MiscData() = stepEntry;
}

void TokkelinUtilityControl::DeleteMiscDataOnStep() {
    TimelineStep* current = Abstraction->CurrentStep ? Abstraction->CurrentStep() : nullptr;
    auto* step = dynamic_cast<BiStep*>(current);
    if (!step) return;
    Log::Info("Deleting MiscData for step: " + step->Name());
    // Empties the list but keeps the entry in the tree. No file is written here, so files saved
    // earlier stay as they are until the next save.
    if (step->MiscData() && step->MiscData()->tokkelAnimationData) step->MiscData()->tokkelAnimationData->clear();
}

void TokkelinUtilityControl::SaveMiscData(const SkuInfo& product) const {
    const std::filesystem::path folder = Folders::Desktop() / FOLDER_NAME / Files::SafeName(product.Id);
    std::filesystem::create_directories(folder);
    for (const Ref<SubModelInfo>& subModel : product.SubModels) {
        const std::filesystem::path file = folder / (Files::SafeName(subModel->Name) + "_MiscData.json");
        // The try block is inside the loop so that one file that cannot be written is logged and
        // the remaining sub-models are still saved. A failure to create the folder is not caught
        // here and reaches the caller.
        try {
            const std::shared_ptr<MiscDataSubmodel> miscData = subModel->MiscData();
            Files::WriteText(file, miscData ? miscData->ToString() : "null");
            Log::Info("Submodel MiscData saved to " + file.string());
        } catch (const std::exception& error) {
            Log::Error(std::string("Failed to save Submodel MiscData: ") + error.what());
        }
    }
}

// The corner function takes signs of -1 or 1 for each axis, scales them by the half extents, and
// then rotates and moves the result. With half extents 1, 2, 3 the signs 1, -1, 1 give the offset
// 1, -2, 3 before rotation.
void TokkelinUtilityControl::DebugDrawOverlap(Vector3 centre, Vector3 h, Quaternion rotation) {
    const auto corner = [&](float x, float y, float z) {
        return centre + rotation * Vector3{x * h.x, y * h.y, z * h.z};
    };
    constexpr Color GREEN{0, 1, 0, 1};
    constexpr float SECONDS = 1;
    constexpr float SIGNS[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    // Each round draws one bottom edge, one top edge and the upright between them, twelve lines in
    // all. The remainder joins the last corner back to the first: edge 3 runs from corner 3 to
    // corner 0.
    for (int edge = 0; edge < 4; ++edge) {
        const auto [x0, z0] = SIGNS[edge];
        const auto [x1, z1] = SIGNS[(edge + 1) % 4];
        DrawDebugLine(corner(x0, -1, z0), corner(x1, -1, z1), GREEN, SECONDS);
        DrawDebugLine(corner(x0, 1, z0), corner(x1, 1, z1), GREEN, SECONDS);
        DrawDebugLine(corner(x0, -1, z0), corner(x0, 1, z0), GREEN, SECONDS);
    }
}

} // namespace QudaPlatform
