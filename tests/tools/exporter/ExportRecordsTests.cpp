/*
 * Tests the records that an export writes for steps, parts and brick names. Step records are saved
 * as JSON below a shared export folder and then read back by folder scan, by cloning or as raw
 * JSON. Part records are built from model parts in memory, and brick names come from CSV text.
 * Together the tests fix the file format, the handling of absent and empty values, and how a
 * record finds its file again.
 */
#include <gmock/gmock.h>

#include "engine/json/JsonValue.h"
#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"
#include "instructions/model/Brick.h"
#include "support/engine/Frames.h"
#include "tools/exporter/BricksCsvStorage.h"
#include "tools/exporter/StepJsonStructure.h"

using namespace Engine;
using namespace QudaPlatform;
using Tavo::MekLib::Part;
using testing::ElementsAre;
using testing::SizeIs;

namespace {

// Tests in this file write below the same folder, so their file names must not clash.
std::filesystem::path Folder() { return Folders::Data() / "export"; }

// An unset text is left out of the JSON, while a text set to "" is written as such. The list of
// keys also fixes their order in the file.
TEST(StepRecord, LeavesOutAbsentTextsButKeepsEmptyOnes) {
    StepJsonStructure media;
    media.StepName = "Film 2";
    media.StepId = "";
    media.ScreenshotFilePath = "";
    media.EopScreenshotFilePath = "";
    ASSERT_TRUE(media.SaveJson(Folder() / "Film 2_StepJson.json", true));

    const JsonValue stored = JsonValue::Parse(Files::ReadText(Folder() / "Film 2_StepJson.json"));
    std::vector<std::string> keys;
    for (const JsonMember& member : stored.Members()) keys.push_back(member.Key);
    EXPECT_THAT(keys, ElementsAre("ChronologicalIndex", "AbsoluteIndex", "IsAssemblyStep", "ScreenshotFilePath",
                                  "EopScreenshotFilePath", "StepJsonFilePath", "StepName", "Bricks", "StepId",
                                  "ChildSubBuilds"));
    // Saving fills in this path, and it stores the bare file name without the folder.
    EXPECT_EQ(stored["StepJsonFilePath"], "Film 2_StepJson.json");
    EXPECT_EQ(stored["ScreenshotFilePath"], "");
}

TEST(StepRecord, SavingReportsWhetherTheFileWasWritten) {
    StepJsonStructure step;
    step.StepId = "s-1";
    const auto file = Folder() / "s-1_StepJson.json";
    ASSERT_TRUE(step.SaveJson(file, true));
    step.StepId = "s-2";
    // The refused save has to leave the old content alone, which the next line proves by finding
    // "s-1" and not "s-2".
    EXPECT_FALSE(step.SaveJson(file, false)) << "an existing file stays without overwrite";
    EXPECT_EQ(JsonValue::Parse(Files::ReadText(file))["StepId"], "s-1");

    // A folder where a file is: the write fails, and says so.
    Files::WriteText(Folder() / "taken", "");
    EXPECT_FALSE(step.SaveJson(Folder() / "taken" / "s-2_StepJson.json", true));
}

TEST(StepRecord, ReadsBackTheStepRecordsOfAFolder) {
    StepJsonStructure step;
    step.StepId = "s-7";
    step.BagNumber = "4";
    BrickJsonStructure brick{.Id = "300202", .Parts = {}};
    // A brick without parts has no material and reports -1. With parts, the colour of the first
    // part's first surface is reported, here 21.
    EXPECT_EQ(brick.GetMaterialId(), -1);
    brick.Parts.emplace_back().Surfaces.push_back({});
    brick.Parts[0].Surfaces[0].ColorId = 21;
    EXPECT_EQ(brick.GetMaterialId(), 21);
    step.Bricks.push_back(brick);
    ASSERT_TRUE(step.SaveJson(Folder() / "900555" / "s-7_StepJson.json", true));
    // A JSON file in the same folder without the "_StepJson.json" ending, which the scan must not
    // take for a step.
    Files::WriteText(Folder() / "900555" / "s-7_sprite_Eop.json", "{}");

    // The flag decides whether subfolders are searched. Zero is right only while the export folder
    // itself holds no step records, so leftovers from other tests would break this line.
    EXPECT_THAT(StepJsonStructure::LoadAllStepsFromFolder(Folder(), false), SizeIs(0));
    const auto records = StepJsonStructure::LoadAllStepsFromFolder(Folder(), true);
    ASSERT_THAT(records, SizeIs(1));
    // Loading replaces the stored bare file name with the full path.
    EXPECT_EQ(records[0].StepJsonFilePath, (Folder() / "900555" / "s-7_StepJson.json").string());
    EXPECT_EQ(records[0].BagNumber, "4");
    EXPECT_EQ(records[0].Bricks.at(0).GetMaterialId(), 21);
    // The product was not set before saving, and it comes back absent rather than empty.
    EXPECT_FALSE(records[0].Sku);

    StepJsonStructure relative = step;
    relative.StepJsonFilePath = "900555/s-7_StepJson.json";
    // Clone reads the file again, resolving a relative path against the given folder.
    EXPECT_EQ(relative.Clone(Folder()).StepId, "s-7");
}

// Compares the record of a sticker with the record of the plain part that it is stuck to.
TEST(PartRecord, NamesItsTypeShaderAndTheSurfaceThatItsStickerCovers) {
    Part target;
    target.PersistentId = "p-target";
    Part sticker;
    sticker.PersistentId = "p-sticker";
    sticker.PartType = Part::Type::Sticker;
    sticker.Design.Id = 7001;
    // The variant's id wins over the design's id as the shape, so 7002 is expected there while
    // DesignId stays 7001.
    sticker.Variant = Tavo::MekLib::Identifier{7002};
    sticker.SetSticker({.StickerSheet = {88},
                        .Decoration = {.ImageId = "img", .SurfaceName = "Front", .Name = "Sign", .Revision = "2"},
                        .PartStuckTo = &target});
    // Holds the storage for the added surface, so it has to live until the record has been built.
    Tavo::MekLib::Arena arena;
    sticker.Surfaces.Add(arena, {.ColorId = 5, .ShaderId = Tavo::MekLib::SurfaceDescription::Shader::Rubber});

    const PartJsonStructure record(sticker);
    EXPECT_EQ(record.PartType, "Sticker");
    EXPECT_EQ(record.ShapeId, 7002);
    EXPECT_EQ(record.DesignId, 7001);
    EXPECT_EQ(record.StickerDescription.PartStuckTo, "p-target");
    // Of the four decoration texts, the surface name is the one that ends up in the record.
    EXPECT_EQ(record.StickerDescription.Decoration, "Front");
    EXPECT_EQ(record.StickerDescription.StickerSheet, 88);
    EXPECT_EQ(record.Surfaces.at(0).ShaderId, "Rubber");

    const PartJsonStructure plain(target);
    EXPECT_EQ(plain.PartType, "Rigid");
    EXPECT_FALSE(plain.StickerDescription.PartStuckTo);
    // A part that is no sticker has no covered part and a sheet id of 0.
    EXPECT_EQ(plain.StickerDescription.StickerSheet, 0);
}

// The first line is dropped even though it looks like data. Fields past the third are ignored,
// both kinds of line ending work, and an empty third field is a valid, empty name.
TEST(BrickNames, ReadTheDesignIdAndTheThirdFieldAfterTheHeader) {
    Testing::LogCapture log;
    const auto rows =
        BricksCsvStorage::ParseBrickCsv("300101,a,Header row\r\n300102,b,Plate 2x2,extra\n\n1,2\n300103,,\n");
    ASSERT_THAT(rows, SizeIs(2));
    EXPECT_EQ(rows[0].DesignId, "300102");
    EXPECT_EQ(rows[0].Name, "Plate 2x2");
    EXPECT_EQ(rows[1].Name, "");
    EXPECT_TRUE(log.Has("Invalid CSV line at index 2: 1,2"));

    const BricksCsvStorage names;
    EXPECT_EQ(names.GetBrickNameFromId("300202"), "Brick 2x4");
    // An unknown id gives an empty name rather than an error.
    EXPECT_EQ(names.GetBrickNameFromId("999"), "");
}

// Clones a record that was just saved and one that was found through a relative folder, and
// expects the same file both times.
TEST(StepRecord, ACopyReadsTheSameFileHoweverTheRecordWasFound) {
    StepJsonStructure step;
    step.StepId = "s-9";
    const auto run = Folder() / "run";
    ASSERT_TRUE(step.SaveJson(run / "s-9_StepJson.json", true));
    EXPECT_EQ(step.Clone(run).StepId, "s-9") << "a written record knows its file name";

    // Found from a folder given relative to the working one, the record still names its one file.
    const auto working = std::filesystem::current_path();
    // The working directory belongs to the whole process. It is restored right after the scan and
    // before the checks, because a failed assertion would leave the test early.
    std::filesystem::current_path(Folder());
    const auto found = StepJsonStructure::LoadAllStepsFromFolder("run", false);
    std::filesystem::current_path(working);
    ASSERT_THAT(found, SizeIs(1));
    EXPECT_EQ(found[0].StepJsonFilePath, (run / "s-9_StepJson.json").string());
    // "run" no longer leads to the folder from here, so the clone works because the record holds
    // its full path.
    const StepJsonStructure copy = found[0].Clone("run");
    EXPECT_EQ(copy.StepId, "s-9");
    EXPECT_EQ(copy.StepJsonFilePath, found[0].StepJsonFilePath);
}

} // namespace
