/*
 * Looks up look-alike elements by design id, and handles elements whose length is checked. Lookup
 * tables are filled on first use and kept, so the public lists must be complete before the first
 * query. For the length-checked elements, `Init` has to come first, as it prepares the lists that
 * the queries read.
 */
#include "timeline-data/side-data/ElementsData.h"

#include <algorithm>

#include "engine/core/Exception.h"
#include "engine/text/Numbers.h"

namespace QudaPlatform {
namespace {

// Stores copies, so later edits to `records` do not show. A duplicate throws before the caller's
// cache is assigned, and the next query therefore tries again.
template <class Record>
std::unordered_map<std::string, Record> IndexById(const std::vector<Record>& records) {
    std::unordered_map<std::string, Record> index;
    for (const auto& record : records) {
        if (index.emplace(record.Id, record).second) continue;
        throw ArgumentException("The element data lists the id '" + record.Id + "' twice.");
    }
    return index;
}

std::optional<double> ReadNumber(std::string text, char decimalSeparator, char groupSeparator) {
    // Group separators must go first. With a decimal comma, "12,5" becomes "12.5"; erasing points
    // after the replacement would leave "125".
    std::erase(text, groupSeparator);
    std::ranges::replace(text, decimalSeparator, '.');
    return Numbers::TryParse<double>(text);
}

void SetType(AlignmentBricks& bricks, BrickType type) {
    // Null entries must be gone before the loop dereferences them.
    std::erase(bricks, nullptr);
    for (const auto& brick : bricks) brick->Type = type;
}

} // namespace

const std::vector<ConflictingBrick>*
ConflictingElementsConfiguration::GetConflictingBricks(const std::string& designId) const {
    if (!_conflictsById) _conflictsById = IndexById(Conflicts);
    const auto* conflict = Find(*_conflictsById, designId);
    // An entry whose `Bricks` is null counts as no entry, while an empty list is returned as such.
    // The pointer leads into the cached snapshot.
    return conflict && conflict->Bricks ? &*conflict->Bricks : nullptr;
}

const std::vector<ConflictingBrick>* ConflictingElementsModel::GetConflictingBricks(const std::string& designId) const {
    if (!_configurationsById) _configurationsById = IndexById(Configurations);
    // The configuration found is the cached copy, which in turn keeps its own index between
    // queries.
    const auto* configuration = Find(*_configurationsById, "default");
    return configuration ? configuration->GetConflictingBricks(designId) : nullptr;
}

OrderedMap<std::string, std::vector<ConflictingBrick>>
ConflictingElementsModel::GetConflictingBricks(const std::vector<std::string>& brickIds) const {
    OrderedMap<std::string, std::vector<ConflictingBrick>> conflicts;
    for (const auto& id : brickIds) {
        // The lists are copied, so the result does not depend on this model's lifetime.
        if (const auto* bricks = GetConflictingBricks(id)) conflicts[id] = *bricks;
    }
    return conflicts;
}

float AlignmentBrick::TavoLength() {
    if (_length) return *_length;

    // "12,5" reads as 12.5 with a decimal comma and as 125 with a decimal point, and the smaller,
    // 12.5, is taken. A plain "8" gives 8 both ways.
    const auto withComma = ReadNumber(Text, ',', '.');
    const auto withPoint = ReadNumber(Text, '.', ',');
    if (!withComma && !withPoint) throw FormatException("'" + Text + "' is not a length.");
    // The wrong reading skips the decimal separator, which makes the number larger.
    const double length =
        withComma && withPoint ? std::min(*withComma, *withPoint) : *(withComma ? withComma : withPoint);
    // Set only after a successful reading, so a failure leaves `Text` as it was. Later calls
    // return this value without reading `Text` again.
    _length = static_cast<float>(length);
    Text = Numbers::ToString(*_length);
    return *_length;
}

// Until this has run, every brick counts as an axle, and null entries could still reach
// `GetBrick`, which dereferences each one.
void AlignmentElementsModel::Init() {
    SetType(Axels, BrickType::Axle);
    SetType(Beams, BrickType::Beam);
    SetType(Panels, BrickType::Panels);
}

const AlignmentBricks& AlignmentElementsModel::AllBricks() const {
    // Copies the axles into the cache and appends the beams to that copy. The lists are separate,
    // but the bricks in them are shared.
    if (!_allBricks) Append(_allBricks.emplace(Axels), Beams);
    return *_allBricks;
}

std::shared_ptr<AlignmentBrick> AlignmentElementsModel::GetBrick(std::string_view brickId) const {
    for (const auto& brick : AllBricks()) {
        if (brick->DesignId == brickId) return brick;
    }
    return nullptr;
}

AlignmentBricks AlignmentElementsModel::GetConflictingBricks(const AlignmentBrick& alignmentBrick) const {
    const auto othersIn = [&](const AlignmentBricks& category) {
        OrderedSet<std::shared_ptr<AlignmentBrick>> others;
        for (const auto& brick : category) {
            // The brick is recognised by address, so another one with the same design id stays in,
            // and passing a copy would list the original. The set drops repeated pointers.
            if (brick.get() != &alignmentBrick) others.insert(brick);
        }
        return others.values_container();
    };
    switch (alignmentBrick.Type) {
    case BrickType::Axle: return othersIn(Axels);
    case BrickType::Beam: return othersIn(Beams);
    case BrickType::Panels: return othersIn(Panels);
    }
    return {};
}

OrderedMap<std::shared_ptr<AlignmentBrick>, AlignmentBricks>
AlignmentElementsModel::GetConflictingBricks(const std::vector<std::string>& brickIds) const {
    OrderedMap<std::shared_ptr<AlignmentBrick>, AlignmentBricks> conflicts;
    for (const auto& id : brickIds) {
        // As `GetBrick` finds no panels, look-alikes of a panel come only from the overload that
        // takes a brick.
        if (const auto brick = GetBrick(id)) conflicts[brick] = GetConflictingBricks(*brick);
    }
    return conflicts;
}

} // namespace QudaPlatform
