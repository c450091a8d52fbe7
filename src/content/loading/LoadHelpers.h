#pragma once

#include "content/entities/Asset.h"
#include "engine/async/Task.h"

namespace QudaPlatform {

/// A draft reports no more than this: the last tenth is its loader's.
inline constexpr float MAXIMUM_DRAFT_PROGRESS = 0.9f;

/// Lets a batch do without the asset. Null stays null.
template <class T>
Ref<T> AsOptional(Ref<T> asset) {
    if (asset) asset->Optional = true;
    return asset;
}

/// The same for an asset that is fetched ahead of its use, into the disk cache.
template <class T>
Ref<T> AsPrefetched(Ref<T> asset) {
    if (asset) asset->Args.SaveToDisk = true;
    return AsOptional(std::move(asset));
}

/// Loads the draft, and passes on every change of its progress that it finds after an interval; zero means each frame.
Task<> LoadWithProgress(Ref<Entity> draft, Seconds interval, CancellationToken token, Progress<> progress);

} // namespace QudaPlatform
