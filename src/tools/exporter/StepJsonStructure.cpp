/*
 * Copies model parts into plain records and carries step records to and from JSON files. A part's
 * constructor builds the records of its sticker, surfaces and decorations, so the result holds
 * copies and no pointers into the model. Saving reports failure by its return value, while loading
 * lets exceptions through to the caller. StepJsonFilePath ties the two together: saving puts the
 * bare file name there, reading replaces it with the full path, and Clone uses it to find the file
 * again.
 */
#include "tools/exporter/StepJsonStructure.h"

#include "engine/core/Console.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/storage/Files.h"
#include "engine/text/Format.h"
#include "engine/text/Strings.h"
#include "instructions/model/Brick.h"

namespace QudaPlatform {

using namespace Engine;

namespace {

// Writing and reading share these options. Absent optional fields are left out, while numbers and
// flags are written even when they are 0 or false.
const JsonOptions RECORD_FORM{.Indented = true, .IgnoreNulls = true};

/// A record that was read knows its file by its full path, so that joining it to any folder leads back to it.
StepJsonStructure ReadRecord(const std::filesystem::path& file) {
    auto record = Json::Deserialize<StepJsonStructure>(Files::ReadText(file), RECORD_FORM);
    record.StepJsonFilePath = std::filesystem::absolute(file).lexically_normal().string();
    return record;
}

} // namespace

SurfaceJsonStructure::SurfaceJsonStructure(const Tavo::MekLib::SurfaceDescription& surface)
    : ShaderId(EnumName(surface.ShaderId)), ColorId(surface.ColorId) {}

DecorationJsonStructure::DecorationJsonStructure(const Tavo::MekLib::DecorationDescription& decoration)
    : Name(decoration.Name), SurfaceName(decoration.SurfaceName), ImageId(decoration.ImageId) {}

StickerJsonStructure::StickerJsonStructure(const Tavo::MekLib::StickerDescription& sticker)
    : StickerSheet(sticker.StickerSheet.Id) {
    // A part without a sticker has an empty description, of which only the sheet number is written.
    if (!sticker.Decoration.SurfaceName.empty()) Decoration = sticker.Decoration.SurfaceName;
    // Without a target part the field stays absent, and so does not appear in the file.
    if (sticker.PartStuckTo) PartStuckTo = sticker.PartStuckTo->PersistentId;
}

PartJsonStructure::PartJsonStructure(const Tavo::MekLib::Part& part)
    : Id(part.PersistentId),
      PartType(EnumName(part.PartType)),
      ShapeId(part.Shape().Id),
      StickerDescription(part.Sticker()),
      DesignId(part.Design.Id) {
    // The model's order is kept, and GetMaterialId depends on it when it takes the first surface.
    for (const auto& surface : part.Surfaces) Surfaces.emplace_back(surface);
    for (const auto& decoration : part.Decorations) Decorations.emplace_back(decoration);
}

int BrickJsonStructure::GetMaterialId() const {
    // The tests run from left to right, so front() is never called on an empty list. Only the
    // first part is looked at: if it has no surface the answer is -1, even when a second part has
    // one.
    return Parts.empty() || Parts.front().Surfaces.empty() ? -1 : Parts.front().Surfaces.front().ColorId;
}

bool StepJsonStructure::SaveJson(const std::filesystem::path& filePath, bool overwrite) {
    const std::string path = filePath.string();
    // This comes before any change, so a skipped save leaves both the record and the file as they
    // were.
    if (!overwrite && Files::Exists(filePath)) {
        Console::WriteLine("File already exists at " + path +
                           " and overwrite is set to false. Skipping save operation.");
        return false;
    }
    // From here on, each std::exception ends as a printed line and a false result, so the caller
    // has to look at the result to notice a failure.
    try {
        // A bare file name has no parent path, and then there is no folder to create.
        if (filePath.has_parent_path()) Files::CreateDirectory(filePath.parent_path());
        // Set before serializing, so that the file contains its own name. The record keeps the new
        // value even if the write then fails.
        StepJsonFilePath = filePath.filename().string();
        Files::WriteText(filePath, Json::Serialize(*this, RECORD_FORM));
        Console::WriteLine("JSON successfully saved to " + path);
        return true;
    } catch (const UnauthorizedAccessException& error) {
        Console::WriteLine("Error: No permission to write to " + path + ". Details: " + error.what());
    } catch (const IOException& error) {
        Console::WriteLine("IO Error occurred while writing to " + path + ". Details: " + error.what());
    } catch (const JsonException& error) {
        Console::WriteLine(std::string("Error occurred during JSON serialization. Details: ") + error.what());
    } catch (const std::exception& error) {
        Console::WriteLine("An unexpected error occurred while saving JSON to " + path + ". Details: " + error.what());
    }
    return false;
}

std::vector<StepJsonStructure> StepJsonStructure::LoadAllStepsFromFolder(const std::filesystem::path& folderPath,
                                                                         bool recursive) {
    std::vector<std::filesystem::path> files;
    for (const auto& file : recursive ? Files::ListFilesRecursively(folderPath) : Files::ListFiles(folderPath))
        if (file.extension() == ".json") files.push_back(file);
    // The count covers every .json file found, before the choice by name below, so it can be
    // higher than the number of records returned.
    Log::Info(Format("Found AudioInstructions jsons for {0} {1}", folderPath.string(), files.size()));
    std::vector<StepJsonStructure> records;
    // The text is looked for in the whole path, folders included, and upper and lower case matter
    // in the extension test above. A file that cannot be read or parsed ends the whole load, as
    // nothing is caught here.
    for (const auto& file : files)
        if (Strings::Contains(file.string(), "StepJson")) records.push_back(ReadRecord(file));
    return records;
}

StepJsonStructure StepJsonStructure::Clone(const std::filesystem::path& projectFolder) const {
    // The copy comes from the disk, so changes made to this record since it was saved are not in
    // it. A bare name is looked for directly in the project folder; a full path, as set by
    // reading, replaces that folder in the join.
    return ReadRecord(projectFolder / StepJsonFilePath.value_or(""));
}

} // namespace QudaPlatform
