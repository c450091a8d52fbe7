#pragma once

#include <vector>

#include "engine/core/Object.h"

namespace QudaPlatform {

using namespace Engine;

/// An agent whose input can be switched off.
class IInputLockable {
public:
    virtual ~IInputLockable() = default;

    virtual void EnableInput() = 0;
    virtual void DisableInput() = 0;
};

/// Switches the input of several agents together. It keeps no count: one `Unlock` undoes any number of `Lock`s.
class InputLocker final : public Object {
public:
    explicit InputLocker(std::vector<Handle<IInputLockable>> inputLockables)
        : _inputLockables(std::move(inputLockables)) {}

    void Lock() const { ForEach(&IInputLockable::DisableInput); }
    void Unlock() const { ForEach(&IInputLockable::EnableInput); }

private:
    void ForEach(void (IInputLockable::*call)()) const {
        for (IInputLockable* lockable : _inputLockables)
            if (lockable) (lockable->*call)();
    }

    std::vector<Handle<IInputLockable>> _inputLockables;
};

using IInputLocker = InputLocker;

} // namespace QudaPlatform
