/*
 * Answers which bricks and parts count as the same, for grouping and for hashed containers. Looks
 * are judged in two steps: a small integer key gathers candidates, and a field-by-field comparison
 * settles whether two of them really match, so a field added to one belongs in the other too. The
 * comparers go by persistent id instead, whatever the look.
 */
#include "scene/SceneBrickExtensions.h"

#include "timeline-data/queries/BrickExtensions.h"

namespace QudaPlatform {
namespace {

constexpr int GLOW_IN_THE_DARK_COLOR = 329;

std::size_t HashOf(std::string_view text) { return std::hash<std::string_view>{}(text); }

/// Folds values into a 32-bit key.
class GroupKey {
public:
    // The high half is folded into the low one, so large values count in full, and unsigned
    // overflow just wraps. Order matters: from 17, adding 1 and then 2 gives 392 and then 9018,
    // while 2 and then 1 gives 393 and then 9040.
    void Add(std::int64_t value) { _key = _key * 23 + static_cast<std::uint32_t>(value ^ (value >> 32)); }
    void Add(const std::string& text) { Add(static_cast<std::int64_t>(HashOf(text))); }
    void Add(const MekLib::Identifier& identifier) {
        Add(identifier.Id);
        Add(identifier.Revision.value_or(""));
    }
    int Value() const { return static_cast<int>(_key); }

private:
    std::uint32_t _key = 17;
};

} // namespace

// One glowing surface on one part is enough; a missing brick or one without model data does not
// glow.
bool SceneBrickExtensions::IsGlowInTheDark(const SceneBrick* sceneBrick) {
    if (!sceneBrick || !sceneBrick->Brick) return false;
    for (const MekLib::Part* part : sceneBrick->Brick->Parts)
        for (const MekLib::SurfaceDescription& surface : part->Surfaces)
            if (surface.ColorId == GLOW_IN_THE_DARK_COLOR) return true;
    return false;
}

int SceneBrickExtensions::GetGroupKey(const SceneBrick& brick) {
    const MekLib::Brick& element = Require(brick.Brick);
    GroupKey key;
    // A sticker is told apart by its sheet and its number on it, any other brick by its colour.
    if (brick.IsStickerBrick) {
        key.Add(GetStickerSheet(element));
        if (const auto* sticker = brick.Draft.As<StickerDraft>()) key.Add(sticker->StickerNumber);
    } else {
        key.Add(GetColorIdentifier(element));
    }
    key.Add(element.Design);
    key.Add(element.DecorationBrief);
    return key.Value();
}

bool SceneBrickExtensions::HaveSameLook(const SceneBrick& a, const SceneBrick& b) {
    const MekLib::Brick& first = Require(a.Brick);
    const MekLib::Brick& second = Require(b.Brick);
    if (a.IsStickerBrick != b.IsStickerBrick || first.Design != second.Design ||
        first.DecorationBrief != second.DecorationBrief)
        return false;
    if (!a.IsStickerBrick) return GetColorIdentifier(first) == GetColorIdentifier(second);

    const auto number = [](const SceneBrick& brick) {
        const auto* sticker = brick.Draft.As<StickerDraft>();
        return sticker ? sticker->StickerNumber : std::string();
    };
    return GetStickerSheet(first) == GetStickerSheet(second) && number(a) == number(b);
}

void SetRenderingLayer(SceneObject* gameObject, const RenderingLayer& layer) {
    for (const Transform* transform : Require(gameObject).GetComponentsInChildren<Transform>())
        transform->GetSceneObject()->SetLayer(layer);
}

bool SceneBrickEqualityComparer::operator()(const SceneBrick* a, const SceneBrick* b) const {
    return a && b && !a->IsDestroyed() && !b->IsDestroyed() && a->Brick->PersistentId == b->Brick->PersistentId;
}

// Reads nothing but the id that the equality compares, so equal bricks hash alike. Unlike the
// equality, it does not accept null.
std::size_t SceneBrickEqualityComparer::operator()(const SceneBrick* brick) const {
    return HashOf(Require(brick).Brick->PersistentId.value_or(""));
}

// Two distinct parts without ids share a hash but stay unequal, which a hashed container allows.
bool ScenePartEqualityComparer::operator()(const ScenePart* a, const ScenePart* b) const {
    if (!a || !b) return false;
    return a == b || (!a->PartRef->PersistentId.empty() && a->PartRef->PersistentId == b->PartRef->PersistentId);
}

std::size_t ScenePartEqualityComparer::operator()(const ScenePart* part) const {
    return HashOf(Require(part).PartRef->PersistentId);
}

} // namespace QudaPlatform
