#pragma once

#include <utility>

#include "engine/core/Log.h"

namespace Engine {

/// Runs a function when its scope is left, by whatever way: `const ScopeExit reset([this] { _busy = false; });`.
template <class Function>
class [[nodiscard]] ScopeExit {
public:
    explicit ScopeExit(Function function) : _function(std::move(function)) {}
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;
    ~ScopeExit() { Guarded(_function); }

private:
    Function _function;
};

} // namespace Engine
