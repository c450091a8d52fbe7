// What the exporter writes beside its pictures: a record of each step, and where each parts panel entry lies.

#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/storage/Files.h"
#include "instructions/model/Brick.h"
#include "instructions/model/BuildingExperience.h"
#include "scene/SceneBrick.h"
#include "snapshots/batch/BatchBrickEntry.h"
#include "timeline/TimelineContext.h"
#include "timeline/data/BiStep.h"
#include "timeline/data/SubBuildInfo.h"
#include "timeline/data/TimelineData.h"
#include "timeline/playback/InstructionsTimeline.h"
#include "tools/exporter/ScreenshotController.h"
#include "tools/exporter/StepJsonStructure.h"

namespace QudaPlatform {

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// The path is taken by value, so the caller's keeps its extension. Only what follows the last dot
// of the file name is replaced: "a/step.png" gives "a/step.json".
fs::path AsJson(fs::path picture) { return picture.replace_extension(".json"); }

// An empty path gives an empty text, not an absent one, so the field is still written.
std::optional<std::string> FileNameOf(const fs::path& path) { return path.filename().string(); }

/// The instruction whose root is the step's root sub-build, by id or else by name.
const MekLib::BuildingInstruction* InstructionOf(const ISubBuildInfo& root, const TimelineData& data) {
    const auto& model = data.BuildingExperience();
    if (!model) return nullptr;
    for (const MekLib::BuildingInstruction* instruction : model->BuildingInstructions) {
        const MekLib::SubBuild* rootSubBuild = instruction->RootSubBuild;
        // Passing over instructions without a root is what lets the caller read RootSubBuild of
        // the result without a check of its own.
        if (!rootSubBuild) continue;
        // Both tests are made on each instruction in turn, so the first in list order that fits
        // either one wins, even if a later one has the matching id.
        if (rootSubBuild->PersistentId == root.Id() || rootSubBuild->Name == root.Name()) return instruction;
    }
    return nullptr;
}

// A scene brick without a model brick still gets a record, with its id and no parts; GetMaterialId
// then answers -1 for it.
BrickJsonStructure RecordOf(SceneBrick& brick) {
    BrickJsonStructure record{.Id = brick.Id()};
    if (brick.Brick)
        for (const MekLib::Part* part : brick.Brick->Parts) record.Parts.emplace_back(*part);
    return record;
}

// Turns a rectangle measured from the bottom edge into one measured from the top. Height is in the
// unit of the rectangle: with height 512, a rectangle at y 100 that is 50 high gets Y = 512 - 100
// - 50 = 362.
SpriteRectJsonStructure FromTop(const Rect& rect, float height) {
    return {.X = rect.x, .Y = height - rect.y - rect.height, .W = rect.width, .H = rect.height};
}

} // namespace

// Gathers the step's record and hands it to SaveJson. It also adds to _openedBags, so the order in
// which steps are exported decides which of them carries a bag number.
void ScreenshotController::ExportStepJsonData(TimelineStep& step, const fs::path& screenshotPath,
                                              const fs::path& eopScreenshotPath) {
    const fs::path path = AsJson(GetFilePath(step, "StepJson"));
    StepJsonStructure record{.StepName = step.Name(), .StepId = step.Id()};

    if (auto* zemora = step.As<ZemoraStep>()) {
        const MekLib::Step& instructionsStep = Require(zemora->BiStep());
        if (const MekLib::SubBuild* parent = instructionsStep.Parent) {
            record.ParentName = parent->Name;
            record.ParentId = parent->PersistentId;
        }
        // The list holds plain texts, so a mounted sub-build without a name keeps its place as an
        // empty one.
        for (const MekLib::SubBuild* mounted : instructionsStep.SubBuilds)
            record.ChildSubBuilds.push_back(mounted->Name.value_or(""));
        const TimelineData& data = *_context.TimelineContext->TimelineData;
        // The parent above is the sub-build directly around the step; this looks up the
        // instruction at the top of the tree. Without a match both instruction fields stay absent.
        if (const ISubBuildInfo* root = GetRootSubBuild(zemora)) {
            if (const MekLib::BuildingInstruction* instruction = InstructionOf(*root, data)) {
                record.ParentBuildingInstructionName = instruction->RootSubBuild->Name;
                record.ParentBuildingInstructionId = instruction->PersistentId;
            }
        }
    } else if (const auto* biStep = step.As<BiStep>()) {
        // Only the parent's name is taken here, so ParentId stays absent and is left out of the
        // file.
        if (const ISubBuildInfo* parent = biStep->ParentSubBuild) record.ParentName = parent->Name();
    }

    // The cast is made again because the pointer above lives only in its branch; a step that
    // passes both casts gets these fields as well.
    auto* biStep = step.As<BiStep>();
    if (biStep) {
        record.ChronologicalIndex = biStep->ChronologicalIndex();
        const auto& timeline = _context.Timeline->Timeline();
        // The step is found by its address, not by its id. The index counts from 0, and a step
        // that is not in the timeline gets 0 too.
        const auto position =
            std::ranges::find(timeline, &step, [](const Ref<TimelineStep>& each) { return each.Get(); });
        record.AbsoluteIndex = position == timeline.end() ? 0 : static_cast<int>(position - timeline.begin());
        record.IsAssemblyStep = biStep->IsAssemblyStep();
    }
    // Only the file names are stored, so a reader has to join them to the pictures' folder.
    record.ScreenshotFilePath = FileNameOf(screenshotPath);
    record.EopScreenshotFilePath = FileNameOf(eopScreenshotPath);

    if (biStep) {
        const std::vector<int>& bags = biStep->Bags();
        // Only the step's first bag counts, and the empty test has to come before front(). The
        // number is given just to the first exported step of a bag: for bag 3 that step gets "4",
        // and later steps with 3 in front get none.
        if (!bags.empty() && bags.front() >= 1 && !Contains(_openedBags, bags.front())) {
            // Outside tools count from one more than the bag's own number.
            record.BagNumber = std::to_string(bags.front() + 1);
            // The bag's own number is remembered, not the raised one, since the test above
            // compares own numbers.
            _openedBags.push_back(bags.front());
        }
        for (SceneBrick* brick : biStep->EopBricks()) record.Bricks.push_back(RecordOf(*brick));
    }

    // An earlier file is overwritten. SaveJson prints its own failures, so only success is logged
    // here.
    if (record.SaveJson(path, true)) Log::Info("step data saved to JSON file: " + path.string());
}

void ScreenshotController::ExportEopSpriteData(const TimelineStep& step,
                                               const BrickGroupBatchSnapshotResult& batch) const {
    const fs::path path = AsJson(GetFilePath(step, "sprite_Eop"));
    const RenderTexture& picture = *batch.RenderTexture;
    const auto height = static_cast<float>(picture.Height());
    EopSpriteJsonStructure sprites{.StepId = step.Id(),
                                   .TextureWidth = picture.Width(),
                                   .TextureHeight = picture.Height(),
                                   .OrthoSize = batch.OrthoSize};
    for (const SnapshotObjectEntry& placed : batch.SnapshotObjectEntries) {
        // UV coordinates run from 0 to 1, so their height is 1; screen rectangles are in pixels
        // and need the height of the picture.
        SpriteJsonStructure sprite{.UvRect = FromTop(placed.UVRect, 1),
                                   .ScreenRect = FromTop(placed.ScreenRect, height)};
        // An entry without data is still listed, with count 0 and no brick ids, so the sprites
        // stay in step with the batch's entries.
        if (const BatchBrickEntry* entry = placed.Data.get()) {
            sprite.Count = entry->Count;
            sprite.GroupType = EnumName(entry->GroupType);
            for (SceneBrick* brick : entry->Bricks) sprite.BrickIds.push_back(brick->Id());
        }
        sprites.Sprites.push_back(std::move(sprite));
    }
    // Unlike SaveJson, this catches nothing: an exception while serializing or writing reaches the
    // caller.
    Files::WriteText(path, Json::Serialize(sprites, JsonOptions{.Indented = true}));
}

} // namespace QudaPlatform
