#pragma once

#include <variant>
#include <vector>

#include "engine/core/Callback.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"

namespace Engine {
class Texture2D;
}
namespace Tavo::MekLib {
struct BaseNode;
}

namespace QudaPlatform {

using namespace Engine;

class FranchiseData;
class SubModelInfo;

/// A model that the builder can choose: a sub-model, or an option of an up-front choice.
using SelectableModel = std::variant<Ref<SubModelInfo>, Tavo::MekLib::BaseNode*>;

struct ModelSelectionEntryInfo {
    /// Unique within one selection.
    std::string Identifier;
    /// May be null.
    Ref<Texture2D> Image;
    SelectableModel Obj;
    std::string DebugLabel;
    /// These two are empty for the options of a choice.
    Callback<float()> GetProgress;
    Action<> DeleteProgress;
    /// Whether the model stays shut until others are built; empty counts as open.
    Callback<bool()> IsLocked;
    /// The identifiers of the models that open this one. Picking it keeps their progress, which it needs.
    std::vector<std::string> OpenedBy;
};

struct ModelSelectionColors {
    Color BackgroundColor;
    Color EntryBackgroundColor;
    Color EntrySelectedColor;
    Color EntryPressedColor;
};

ModelSelectionColors ToModelSelectionColors(const FranchiseData& franchiseData);

namespace ModelMenuLayoutUtil {

/// Random places for decorations, more than 50 apart; fewer than asked for when there is no room.
std::vector<Vector2> GeneratePointsInRect(Rect area, int count);
/// As many in each corner of the rectangle, a corner being that share of its size: bottom left, bottom right, top
/// left, top right.
std::vector<Vector2> GeneratePointsInQuadrants(int pointsPerQuadrant, Rect rect, float fromCenterNormalized);

} // namespace ModelMenuLayoutUtil

} // namespace QudaPlatform
