#pragma once

#include "engine/scene/Component.h"

namespace Engine {

/// Lists the living components, and calls the recurring callbacks of those that have them. Private to this folder.
class ComponentScheduler {
public:
    static ComponentScheduler& Instance();

    void Register(Component& component);
    void Unregister(Component& component);
    /// In the order of creation, with nulls in the places of destroyed ones.
    const std::vector<Component*>& Living() const { return _living.Members; }

    void Subscribe(Component& component);
    void Unsubscribe(Component& component);

private:
    /// Keeps its order while members come and go in constant time: each knows its slot, and leaves a gap.
    struct SlotList {
        std::vector<Component*> Members;
        std::size_t Gaps = 0;
        bool IsRunning = false;

        void Add(Component& component, int& slot);
        void Remove(int& slot);
        template <class SlotOf>
        void CloseGaps(SlotOf slotOf);
    };

    ComponentScheduler();
    void RunFirstFrames();
    template <class Call>
    void Run(Component::Hook hook, Call call);

    SlotList _living;
    std::array<SlotList, Component::HOOK_COUNT> _subscribers;
};

} // namespace Engine
