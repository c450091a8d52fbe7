/*
 * Loads, searches and saves the hand-authored additions to steps. `Read` parses the text and picks
 * one of two layouts by the "version" member; `FromReading` then returns a current record as it
 * is, or wraps an old one in a single building instruction. Keeping the two apart allows parsing
 * before the instruction's id is known. Lookups and step lists skip absent lists and null entries,
 * and reading and saving share the options from `Dialect`.
 */
#include "timeline-data/side-data/MiscData.h"

#include "engine/core/Collections.h"
#include "engine/json/Json.h"

namespace QudaPlatform {
namespace {

using namespace Engine;

// Matches the type of the list members in the header, so the helpers below work for steps, paths
// and instructions alike.
template <class Record>
using OptionalList = std::optional<std::vector<std::shared_ptr<Record>>>;

/// A list that the document leaves out reads as absent, although a new record starts with an empty one.
class AttachmentDataConverter final : public JsonConverterFor<AttachmentData> {
public:
    void Read(const JsonValue& json, AttachmentData& value, JsonReader& reader) const override {
        // Has to come before the read, which would otherwise leave the default empty list
        // standing. `{}` thus gives no list, while `{"Attachments": []}` gives an empty one.
        value.Attachments.reset();
        JsonConverterFor::Read(json, value, reader);
    }
};

// Omitting nulls on saving keeps absent members absent, and the converter keeps that distinction
// on reading. Changing either side alone would alter documents that are merely loaded and saved.
JsonOptions Dialect() {
    return {.IgnoreNulls = true, .IgnoreLoops = true, .Converters = {std::make_shared<AttachmentDataConverter>()}};
}

// Returns a new list that shares the records, so a caller may loop over it without checking for an
// absent list or null entries.
template <class Record>
std::vector<std::shared_ptr<Record>> Present(const OptionalList<Record>& records) {
    if (!records) return {};
    return Filter(*records, [](const auto& record) { return record != nullptr; });
}

// The first match in document order wins. A record without an id matches nothing, not even an
// empty search text. The result shares ownership, so it outlives the temporary list.
template <class Record>
std::shared_ptr<Record> FindById(const OptionalList<Record>& records, std::string_view id) {
    for (const auto& record : Present(records)) {
        if (record->id == id) return record;
    }
    return nullptr;
}

} // namespace

std::string MiscDataStep::ToString() const { return Json::Serialize(*this, Dialect()); }

std::shared_ptr<MiscDataStep> MiscDataPath::GetMiscDataForStep(std::string_view stepId) const {
    return FindById(steps, stepId);
}

std::string MiscDataPath::ToString() const { return Json::Serialize(*this, Dialect()); }

// Paths `[p1, null, p2]` with steps `[a, null]` and `[b]` give `[a, b]`.
MiscDataSteps MiscDataBuildingInstruction::AllSteps() const {
    MiscDataSteps steps;
    for (const auto& path : Present(paths)) Append(steps, Present(path->steps));
    return steps;
}

std::string MiscDataBuildingInstruction::ToString() const { return Json::Serialize(*this, Dialect()); }

std::shared_ptr<MiscDataPath> MiscDataSubmodel_Old::GetMiscDataForPath(std::string_view pathName) const {
    return FindById(paths, pathName);
}

std::string MiscDataSubmodel_Old::ToString() const { return Json::Serialize(*this, Dialect()); }

MiscDataSubmodel::MiscDataSubmodel(const MiscDataSubmodel_Old& miscDataSubmodelOld, std::string buildingInstructionId)
    : id(miscDataSubmodelOld.id),
      biLastModifiedDate(miscDataSubmodelOld.biLastModifiedDate),
      shouldAnimateBricks(miscDataSubmodelOld.shouldAnimateBricks) {
    // The list starts out absent, so `emplace` has to create it before the push. `version` keeps
    // its default, which makes a converted record save in the new layout and be read as such next
    // time.
    buildingInstructions.emplace().push_back(
        std::make_shared<MiscDataBuildingInstruction>(std::move(buildingInstructionId), miscDataSubmodelOld.paths));
}

std::shared_ptr<MiscDataSubmodel>
MiscDataSubmodel::FromJson(std::string_view text, const std::function<std::string()>& firstBuildingInstructionId) {
    return FromReading(Read(text), firstBuildingInstructionId);
}

MiscDataSubmodel::Reading MiscDataSubmodel::Read(std::string_view text) {
    const auto json = JsonValue::Parse(text);
    if (!json.IsObject()) throw JsonException("The misc data is not a JSON object.");
    // Only the presence of non-empty text counts; its value is not compared. "2" and "3" both
    // select the new layout, while a missing or empty version selects the old one.
    if (!json["version"].TryAs<std::string>().value_or("").empty())
        return Json::FromValue<std::shared_ptr<MiscDataSubmodel>>(json, Dialect());
    return Json::FromValue<MiscDataSubmodel_Old>(json, Dialect());
}

std::shared_ptr<MiscDataSubmodel>
MiscDataSubmodel::FromReading(const Reading& reading, const std::function<std::string()>& firstBuildingInstructionId) {
    // Hands out the reading's own record, so changes made through the result are visible in the
    // reading too.
    if (const auto* current = std::get_if<std::shared_ptr<MiscDataSubmodel>>(&reading)) return *current;
    // Each call builds a new outer record and asks for the id again, but the paths beneath it are
    // the same objects each time.
    return std::make_shared<MiscDataSubmodel>(std::get<MiscDataSubmodel_Old>(reading), firstBuildingInstructionId());
}

std::shared_ptr<MiscDataBuildingInstruction>
MiscDataSubmodel::GetMiscDataForBuildingInstruction(std::string_view buildingInstructionId) const {
    return FindById(buildingInstructions, buildingInstructionId);
}

MiscDataSteps MiscDataSubmodel::AllSteps() const {
    MiscDataSteps steps;
    for (const auto& instruction : Present(buildingInstructions)) Append(steps, instruction->AllSteps());
    return steps;
}

std::string MiscDataSubmodel::ToString() const { return Json::Serialize(*this, Dialect()); }

} // namespace QudaPlatform
