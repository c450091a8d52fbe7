/*
 * Ends objects and frees their memory in separate steps. The counts live in a lifeline apart from
 * the object; when the strong count reaches zero, the object is only noted. `Collect` later runs
 * the requested destructions, then destroys and deletes noted objects that are still unowned.
 * Nothing here locks, so all of it belongs to one thread.
 */
#include "engine/core/Object.h"

#include <vector>

#include "engine/core/Log.h"

namespace Engine {

/// Keeps every made object, and those that wait for the end of the frame.
struct ObjectKeeper {
    std::vector<Object*> Made;
    std::vector<Handle<Object>> Doomed;
    std::vector<Detail::Lifeline*> Unowned;

    /// Never destructed: references in other statics may be released after it would be.
    static ObjectKeeper& Instance() {
        static auto& keeper = *new ObjectKeeper;
        return keeper;
    }

    static Detail::Lifeline* LifelineOf(const Object& object) { return object._lifeline; }
    static void Construct(Object& object) { object.Construct(); }

    void Adopt(Object& object) {
        object._slot = static_cast<int>(Made.size());
        Made.push_back(&object);
    }

    // Objects that never went through `Adopt` have slot -1 and are passed over. The extra holder
    // keeps the lifeline in memory until `Collect` releases it, even once the object is deleted.
    void NoteUnowned(Detail::Lifeline& lifeline) {
        if (!lifeline.Target || lifeline.Target->_slot < 0) return;
        ++lifeline.Holders;
        Unowned.push_back(&lifeline);
    }

    void FreeIfUnowned(Detail::Lifeline& lifeline) {
        Object* object = lifeline.Target;
        if (!object || lifeline.Strong > 0) return;
        object->DestroyImmediate();
        // Its last words may have started a task, which owns it again.
        if (lifeline.Strong > 0) return;
        // The last object fills the gap, so nothing is searched: freeing A from A, B, C leaves C,
        // B, with C in slot 0.
        Made.back()->_slot = object->_slot;
        Made[object->_slot] = Made.back();
        Made.pop_back();
        delete object;
    }

    // Teardown may doom or orphan more objects; they land in the emptied lists and wait for the
    // next round. If an object was noted twice and the first note deleted it, the second finds a
    // null target.
    void Collect() {
        while (!Doomed.empty() || !Unowned.empty()) {
            for (const Handle<Object>& object : std::exchange(Doomed, {}))
                if (object) object->DestroyImmediate();
            for (Detail::Lifeline* lifeline : std::exchange(Unowned, {})) {
                FreeIfUnowned(*lifeline);
                Detail::Release(lifeline, false);
            }
        }
    }
};

namespace Detail {

Lifeline* LifelineOf(const Object* object) {
    if (!object) throw InvalidCastException("A reference needs the class behind the interface to derive from Object.");
    return ObjectKeeper::LifelineOf(*object);
}

void Retain(Lifeline* lifeline, bool strong) noexcept {
    if (!lifeline) return;
    ++lifeline->Holders;
    lifeline->Strong += strong;
}

void Release(Lifeline* lifeline, bool strong) noexcept {
    if (!lifeline) return;
    // Comes before the holder count drops: noting adds a holder, without which the next line could
    // delete a listed lifeline.
    if (strong && --lifeline->Strong == 0) ObjectKeeper::Instance().NoteUnowned(*lifeline);
    if (--lifeline->Holders == 0) delete lifeline;
}

void Adopt(Object& object) { ObjectKeeper::Instance().Adopt(object); }
void Construct(Object& object) { ObjectKeeper::Construct(object); }

} // namespace Detail

Object::Object() : _lifeline(new Detail::Lifeline{this}) {}

Object::~Object() {
    _lifeline->IsAlive = false;
    _lifeline->Target = nullptr;
    Detail::Release(_lifeline, false);
}

void Object::Destroy() {
    if (IsDoomed()) return;
    _phase = Phase::Doomed;
    ObjectKeeper::Instance().Doomed.emplace_back(this);
}

void Object::DestroyImmediate() {
    if (_phase == Phase::Ending) return;
    // Set before `Teardown`, so that a nested call returns at once.
    _phase = Phase::Ending;
    Guarded([this] { Teardown(); });
    _lifeline->IsAlive = false;
}

std::string Object::ToString() const { return GetType().FullName(); }

void CollectObjects() { ObjectKeeper::Instance().Collect(); }

// Destroyed objects still count while a `Ref` keeps them in memory.
int LiveObjectCount() { return static_cast<int>(ObjectKeeper::Instance().Made.size()); }

std::map<std::string, int> LiveObjectsByType() {
    std::map<std::string, int> counts;
    for (const Object* object : ObjectKeeper::Instance().Made) ++counts[object->GetType().FullName()];
    return counts;
}

} // namespace Engine
