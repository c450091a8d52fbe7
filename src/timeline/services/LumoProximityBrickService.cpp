/*
 * Reads light animations from CSV resources into a map keyed by file name, and answers lookups on
 * bricks, animations and behaviours. The reading happens in the data access constructor, so later
 * calls only search what is held in memory. The service joins the two sources: a brick's
 * definition lists animation ids, and each id with usable keyframes becomes one baked behaviour.
 * Lookups give pointers into the held data, with null for a miss.
 */
#include "timeline/services/LumoProximityBrickService.h"

#include "engine/storage/Resources.h"
#include "engine/text/Numbers.h"
#include "engine/text/Strings.h"

namespace QudaPlatform {

namespace {

constexpr std::string_view ANIMATION_FOLDER = "AnimationData";
constexpr int BAKED_BEHAVIOUR_ID = 48879;

/// Cuts the text up to the next separator off the front of `rest`.
std::string_view TakeUntil(std::string_view& rest, char separator) {
    // Without a separator, `find` gives npos and the whole rest is the piece. The `min` then keeps
    // the cut within the text: "1,2" gives "1" and leaves "2", and the next call gives "2" and
    // leaves nothing.
    const std::string_view piece = rest.substr(0, rest.find(separator));
    rest.remove_prefix(std::min(piece.size() + 1, rest.size()));
    return piece;
}

// The view is a copy, so cutting it up leaves the caller's line whole. Columns after the seventh
// are ignored.
std::optional<LumoProximityLightAnimationKeyframe> ParseKeyframe(std::string_view line) {
    LumoProximityLightAnimationKeyframe key;
    for (float* field : {&key.TimeMs, &key.HueLight1, &key.SaturationLight1, &key.ValueLight1, &key.HueLight2,
                         &key.SaturationLight2, &key.ValueLight2}) {
        const std::optional<float> number = Numbers::TryParse<float>(TakeUntil(line, ','));
        if (!number) return std::nullopt;
        *field = *number;
    }
    return key;
}

} // namespace

LumoProximityBrickDataAccess::LumoProximityBrickDataAccess(std::shared_ptr<LumoProximityBrickDataRoot> dataRoot)
    : _dataRoot(std::move(dataRoot)) {
    for (const std::string& path : Resources::ListFiles(ANIMATION_FOLDER)) {
        const auto file = Resources::FindFile(path);
        const std::string name = std::filesystem::path(path).filename();
        if (!file || (file->extension() != ".csv" && !name.ends_with(".csv") && !name.ends_with("_csv"))) continue;
        const std::string id = Strings::Replace(Strings::Replace(name, ".csv", ""), "_csv", "");
        // "pulse.csv" and "pulse_csv" share the id "pulse", and the first one listed is kept. A
        // file whose text can't be loaded is stored with no keyframes.
        _lightAnimations.try_emplace(id, ParseKeyframes(Resources::LoadText(path).value_or("")));
    }
}

LumoProximityBrickDataAccess::Keyframes LumoProximityBrickDataAccess::ParseKeyframes(std::string_view csv) {
    Keyframes keyframes;
    bool isHeader = true;
    while (!csv.empty()) {
        std::string_view line = TakeUntil(csv, '\n');
        if (line.ends_with('\r')) line.remove_suffix(1);
        // Blank lines are tested first, so they don't use up the header flag. The first line with
        // text is dropped unread, even if it holds numbers.
        if (line.empty() || std::exchange(isHeader, false)) continue;
        if (const auto keyframe = ParseKeyframe(line)) keyframes.push_back(*keyframe);
    }
    return keyframes;
}

const LumoProximityBrickDataAccess::Keyframes*
LumoProximityBrickDataAccess::GetAnimationKeyframes(const std::string& animationId) const {
    return Find(_lightAnimations, animationId);
}

const LumoProximityBrickDefinition*
LumoProximityBrickDataAccess::GetLumoProximityBrickDefinition(std::string_view brickId) const {
    if (!_dataRoot) return nullptr;
    // The first definition wins if an id occurs twice.
    const auto brick = std::ranges::find(_dataRoot->Bricks, brickId, &LumoProximityBrickDefinition::Id);
    return brick == _dataRoot->Bricks.end() ? nullptr : &*brick;
}

const LumoProximityBrickBehaviour* LumoProximityBrickDataAccess::GetColorSensorFlash() const {
    if (!_dataRoot) return nullptr;
    const auto flash = std::ranges::find(_dataRoot->Behaviours, LumoProximityBrickBehaviourType::ColorSensorFlash,
                                         &LumoProximityBrickBehaviour::Type);
    return flash == _dataRoot->Behaviours.end() ? nullptr : &*flash;
}

bool LumoProximityBrickService::IsLumoProximityBrick(std::string_view brickId) const {
    return GetLumoProximityBrickDefinition(brickId);
}

const LumoProximityBrickDefinition*
LumoProximityBrickService::GetLumoProximityBrickDefinition(std::string_view brickId) const {
    return Data.GetLumoProximityBrickDefinition(brickId);
}

std::vector<LumoProximityBrickBehaviour>
LumoProximityBrickService::GetLumoProximityBrickBehaviours(const LumoProximityBrickDefinition& definition) const {
    std::vector<LumoProximityBrickBehaviour> behaviours;
    for (const std::string& animationId : definition.AnimationList) {
        const auto* keys = Data.GetAnimationKeyframes(animationId);
        // Skips unknown ids, and animations too short to have the interval that the duration below
        // needs.
        if (!keys || keys->size() < 2) continue;
        // The last key is held for one more interval.
        const float durationMs = keys->back().TimeMs + (*keys)[1].TimeMs - keys->front().TimeMs;
        // Keys at 0, 40 and 80 ms give 80 + 40 - 0 = 120 ms, stored as 0.12 seconds. Baked
        // behaviours share one id, so it can't tell them apart.
        behaviours.push_back({.Id = BAKED_BEHAVIOUR_ID,
                              .Type = LumoProximityBrickBehaviourType::PlayBakedAnimation,
                              .Chance = 1,
                              .Duration = durationMs / 1000,
                              .LightAnimationKeys = *keys});
    }
    // The flash comes last, after the baked animations in their listed order.
    if (const auto* flash = Data.GetColorSensorFlash(); flash && definition.FlashAfterTagOn)
        behaviours.push_back(*flash);
    return behaviours;
}

bool LumoProximityBrickService::IsLumoLightBrick(std::string_view brickId) const {
    const auto* definition = GetLumoProximityBrickDefinition(brickId);
    return definition && definition->Type == LumoProximityBrickType::LumoBrick;
}

} // namespace QudaPlatform
