#pragma once

#include <memory>

#include "engine/async/FrameLoop.h"

namespace Engine {

/// Something that steps at one stage of every frame until it asks to leave.
class IPlayerLoopItem {
public:
    virtual ~IPlayerLoopItem() = default;
    /// False takes the item out of the loop.
    virtual bool MoveNext() = 0;
};

namespace PlayerLoop {

/// The loop keeps the item until its step gives false; one item added twice steps twice. An item added during a
/// stage first steps at the next run of that stage. What a step throws is logged, and the item stays.
void AddItem(FrameStage stage, std::shared_ptr<IPlayerLoopItem> item);
/// How many items wait at a stage.
int ItemCount(FrameStage stage);

} // namespace PlayerLoop

} // namespace Engine
