#pragma once

#include <memory>
#include <utility>

#include "timeline-data/ModelTypes.h"

namespace QudaPlatform {

/// Owns core timeline records, which point at each other freely, and keeps alive what they point into.
/// Make it with `std::make_shared`.
class TimelineArena : public MekLib::Arena, public std::enable_shared_from_this<TimelineArena> {
public:
    /// `source` is the model, or the arena of the records that these ones refer to.
    explicit TimelineArena(MekLib::ModelHandle source) : _source(std::move(source)) {}

    /// A pointer that may be kept for good, to a record of this arena or of its source.
    template <class T>
    std::shared_ptr<T> Share(T* record) {
        return record ? std::shared_ptr<T>(shared_from_this(), record) : nullptr;
    }

private:
    MekLib::ModelHandle _source;
};

} // namespace QudaPlatform
