/*
 * Keeps one shared list of tweens and sequences, advances it from two frame stages, and serves the
 * calls that count, finish or kill them. Create builds a player and lists it through StartPlayer;
 * the early or late Update then drives it, and drops it once it is killed or nested. Bulk calls go
 * through ForEach, which passes over killed and nested players as Update does.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>

#include "engine/async/FrameLoop.h"
#include "engine/tween/TweenPlayer.h"

namespace Engine {
namespace {

using SharedPlayer = std::shared_ptr<TweenPlayer>;

/// In the order of creation. Killed and nested ones leave at the next update.
std::vector<SharedPlayer>& Players() {
    // Allocated and never freed, so the list still exists while other static objects are destroyed
    // at exit.
    static auto& players = *new std::vector<SharedPlayer>;
    return players;
}

bool IsOnItsOwn(const TweenPlayer& player) { return !player.IsKilled() && !player.Nested; }

/// Paused, and nothing can reach it to play it again.
bool IsAbandoned(const SharedPlayer& player) {
    // A count of 1 means that only the list holds the player. The parameter must stay a reference:
    // a copy would make the count 2, and nothing would ever look abandoned.
    return !player->IsPlaying() && player.use_count() == 1 && !player->HasTarget() && !player->IsAwaited();
}

void Update(bool late) {
    std::vector<SharedPlayer>& players = Players();
    // The count is read once and elements are reached by index, because a callback may add players
    // and make the vector reallocate. Those added meanwhile wait for a later pass.
    for (std::size_t index = 0, count = players.size(); index < count; ++index) {
        TweenPlayer& player = *players[index];
        if (!IsOnItsOwn(player) || player.LateUpdate != late) continue;
        if (player.IsOrphaned() || IsAbandoned(players[index]))
            player.Kill();
        else if (player.IsPlaying())
            player.Advance(player.UnscaledTime ? Time::UnscaledDelta() : Time::Delta());
    }
    std::erase_if(players, [](const SharedPlayer& player) { return !IsOnItsOwn(*player); });
}

const FrameHook UPDATE{FrameStage::Tweens, [] { Update(false); }};
const FrameHook LATE_UPDATE{FrameStage::LateTweens, [] { Update(true); }};

/// Acts on those that match now, and not on what their callbacks start.
template <class Test, class Act>
int ForEach(Test test, Act act) {
    int matches = 0;
    for (std::size_t index = 0, count = Players().size(); index < count; ++index) {
        // The copy keeps the player alive while its callbacks run. Its state is tested at its
        // turn, so one killed by an earlier callback is neither acted on nor counted.
        const SharedPlayer player = Players()[index];
        if (!IsOnItsOwn(*player) || !test(*player)) continue;
        act(Tween(player));
        ++matches;
    }
    return matches;
}

auto Targeting(const Object* target) {
    return [target](const TweenPlayer& player) { return player.HasTarget(target); };
}

bool Any(const TweenPlayer&) { return true; }

/// Swings that grow longer and weaker, each eased out, ending at 0.
float PunchOffset(float progress, int swings, float elasticity) {
    const auto reach = [&](int swing) {
        if (swing < 0 || swing == swings - 1) return 0.0f;
        return (1 - static_cast<float>(swing) / static_cast<float>(swings)) * (swing % 2 == 0 ? 1 : -elasticity);
    };
    // Swing n lasts n + 1 units, so 4 swings take 1 + 2 + 3 + 4 = 10. With elasticity 1 they reach
    // 1, -0.75, 0.5 and 0; progress 0.5 is time 5, which lies 2 units into the third swing,
    // between -0.75 and 0.5.
    float time = progress * static_cast<float>(swings) * static_cast<float>(swings + 1) / 2;
    for (int swing = 0; swing < swings; ++swing) {
        const auto length = static_cast<float>(swing + 1);
        if (time < length)
            return Math::Lerp(reach(swing - 1), reach(swing), EvaluateEase(Ease::OutQuad, time / length));
        time -= length;
    }
    return 0;
}

} // namespace

void StartPlayer(SharedPlayer player) { Players().push_back(std::move(player)); }

namespace Tweens {

Tween Create(Object* owner, std::function<TweenValue()> get, std::function<void(TweenValue)> set, TweenValue end,
             float duration, Blend blend) {
    const auto player = std::make_shared<ValuePlayer>(owner);
    player->Get = std::move(get);
    player->Set = std::move(set);
    player->End = end.Numbers;
    player->Duration = duration > 0 ? duration : 0;
    player->Blending = blend;
    StartPlayer(player);
    return Tween(player);
}

Tween AsPunch(const Tween& tween, int vibrato, float elasticity) {
    // At 10 a second, a duration of 0.5 gives 5 swings. At least 2 are needed, since the last
    // swing ends at 0 and a single one would not move at all.
    const int swings = Math::Max(2, Math::TruncateToInt(static_cast<float>(vibrato) * tween.Duration(false)));
    return tween.SetRelative().SetEase(
        [swings, elasticity](float progress) { return PunchOffset(progress, swings, Math::Clamp01(elasticity)); });
}

Tween DelayedCall(Object* owner, float delay, Action<> callback) {
    return Sequence::Create(owner).AppendInterval(delay).OnComplete(std::move(callback));
}

// A null target matches nothing, so the result is then 0.
int Kill(const Object* target, bool complete) {
    return ForEach(Targeting(target), [complete](const Tween& tween) { tween.Kill(complete); });
}

int Complete(const Object* target, bool withCallbacks) {
    return ForEach(Targeting(target), [withCallbacks](const Tween& tween) { tween.Complete(withCallbacks); });
}

bool IsTweening(const Object* target) {
    return ForEach(Targeting(target), [](const Tween&) {}) > 0;
}

int KillAll(bool complete) {
    return ForEach(Any, [complete](const Tween& tween) { tween.Kill(complete); });
}

int CompleteAll(bool withCallbacks) {
    return ForEach(Any, [withCallbacks](const Tween& tween) { tween.Complete(withCallbacks); });
}

int ActiveCount() {
    return static_cast<int>(
        std::ranges::count_if(Players(), [](const SharedPlayer& player) { return IsOnItsOwn(*player); }));
}

int PlayingCount() {
    return ForEach(std::mem_fn(&TweenPlayer::IsPlaying), [](const Tween&) {});
}

// A negative capacity would turn into a huge unsigned one, hence the lower limit of 0.
void Reserve(int capacity) { Players().reserve(static_cast<std::size_t>(Math::Max(0, capacity))); }

} // namespace Tweens
} // namespace Engine
