/*
 * Keeps the list of living components and calls their recurring callbacks at the stages of the
 * frame loop. Each hook has its own list, holding just the running components whose class
 * overrides it. Subscribe and Unsubscribe change these lists, and Run walks one of them. The
 * handlers of the per-frame stages first run any waiting first-frame callbacks.
 */
#include "engine/scene/ComponentScheduler.h"

#include "engine/async/FrameLoop.h"
#include "engine/core/Log.h"

namespace Engine {
namespace {

// Made at load time, so that its place among the other handlers of a stage does not depend on first use.
[[maybe_unused]] const ComponentScheduler& SCHEDULER = ComponentScheduler::Instance();

} // namespace

void ComponentScheduler::SlotList::Add(Component& component, int& slot) {
    slot = static_cast<int>(Members.size());
    Members.push_back(&component);
}

// A negative slot means not listed, so a second removal does nothing. The entry is nulled rather
// than erased, which keeps the slots of the others and the index of a running loop valid.
void ComponentScheduler::SlotList::Remove(int& slot) {
    if (slot < 0) return;
    Members[std::exchange(slot, -1)] = nullptr;
    ++Gaps;
}

// Compacts once more than half of the entries are gaps: of 10 entries, 5 gaps stay and a sixth
// closes them all. The order is kept, and slotOf gives access to the stored slot of each member,
// which must be rewritten because Remove relies on it. Nothing moves while the list runs.
template <class SlotOf>
void ComponentScheduler::SlotList::CloseGaps(SlotOf slotOf) {
    if (IsRunning || Gaps * 2 <= Members.size()) return;
    std::erase(Members, nullptr);
    Gaps = 0;
    for (int slot = 0; Component * member : Members) slotOf(*member) = slot++;
}

ComponentScheduler& ComponentScheduler::Instance() {
    // Never deleted, so it is still there for components that go during static destruction.
    static auto& scheduler = *new ComponentScheduler;
    return scheduler;
}

ComponentScheduler::ComponentScheduler() {
    const auto runAt = [this](FrameStage stage, Component::Hook hook, void (Component::*callback)()) {
        FrameLoop::At(stage) += [this, hook, callback] {
            RunFirstFrames();
            Run(hook, [callback](Component& component) { (component.*callback)(); });
        };
    };
    FrameLoop::At(FrameStage::FirstFrame) += [this] { RunFirstFrames(); };
    runAt(FrameStage::FixedUpdate, Component::FixedUpdate, &Component::OnFixedUpdate);
    runAt(FrameStage::Update, Component::Update, &Component::OnUpdate);
    runAt(FrameStage::LateUpdate, Component::LateUpdate, &Component::OnLateUpdate);
    runAt(FrameStage::BeforeRender, Component::BeforeRender, &Component::OnBeforeRender);
    runAt(FrameStage::EndOfFrame, Component::EndOfFrame, &Component::OnEndOfFrame);
    FrameLoop::PauseChanged() +=
        [this](bool paused) { Run(Component::Pause, [paused](Component& component) { component.OnPause(paused); }); };
    FrameLoop::FocusChanged() += [this](bool focused) {
        Run(Component::Focus, [focused](Component& component) { component.OnFocus(focused); });
    };
}

void ComponentScheduler::Register(Component& component) { _living.Add(component, component._creationSlot); }

void ComponentScheduler::Unregister(Component& component) {
    _living.Remove(component._creationSlot);
    _living.CloseGaps([](Component& member) -> int& { return member._creationSlot; });
}

void ComponentScheduler::Subscribe(Component& component) {
    for (int hook = 0; hook < Component::HOOK_COUNT; ++hook) {
        // A class that overrides OnFirstFrame and OnUpdate has Hooks 5, bits 0 and 2, and joins
        // two lists. When enabled again after its first frame, it joins just the one for Update.
        const bool isSpent = hook == Component::FirstFrame && component._hadFirstFrame;
        if ((component._traits.Hooks >> hook & 1) && !isSpent)
            _subscribers[hook].Add(component, component._hookSlots[hook]);
    }
}

void ComponentScheduler::Unsubscribe(Component& component) {
    if (component._traits.Hooks == 0) return;
    for (int hook = 0; hook < Component::HOOK_COUNT; ++hook) {
        _subscribers[hook].Remove(component._hookSlots[hook]);
        _subscribers[hook].CloseGaps([hook](Component& member) -> int& { return member._hookSlots[hook]; });
    }
}

void ComponentScheduler::RunFirstFrames() {
    SlotList& waiting = _subscribers[Component::FirstFrame];
    // Repeats because a first frame may enable further components, which join behind the count
    // that Run took. Each component is removed before its callback, so the loop ends even if that
    // throws.
    while (waiting.Members.size() > waiting.Gaps) {
        Run(Component::FirstFrame, [&waiting](Component& component) {
            waiting.Remove(component._hookSlots[Component::FirstFrame]);
            component._hadFirstFrame = true;
            component.OnFirstFrame();
        });
    }
}

template <class Call>
void ComponentScheduler::Run(Component::Hook hook, Call call) {
    SlotList& list = _subscribers[hook];
    // A callback may start a nested run of the same list. The old value is put back, so that gaps
    // close only after the outermost loop, whose slots would otherwise shift.
    const bool wasRunning = std::exchange(list.IsRunning, true);
    // Those that join meanwhile wait for the next round.
    for (std::size_t slot = 0, count = list.Members.size(); slot < count; ++slot)
        if (Component* component = list.Members[slot]) Guarded([&] { call(*component); });
    list.IsRunning = wasRunning;
    list.CloseGaps([hook](Component& member) -> int& { return member._hookSlots[hook]; });
}

} // namespace Engine
