#pragma once

#include "engine/async/Task.h"
#include "engine/core/Exception.h"
#include "engine/core/Object.h"

namespace QudaPlatform {

using namespace Engine;

/// Marks what a loader gives.
class IAssetAccessor {
public:
    virtual ~IAssetAccessor() = default;
};

template <class Accessor>
class ILoader {
public:
    virtual ~ILoader() = default;
    virtual Task<Ref<Accessor>> Load(CancellationToken token) = 0;
};

/// A loader that says how far it has come.
template <class Accessor>
class ISubscribableLoader {
public:
    virtual ~ISubscribableLoader() = default;
    virtual Task<Ref<Accessor>> Load(CancellationToken token, Progress<> progress) = 0;
};

} // namespace QudaPlatform
