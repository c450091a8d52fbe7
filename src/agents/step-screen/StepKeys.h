#pragma once

#include <algorithm>
#include <span>

#include "engine/input/Input.h"

namespace QudaPlatform {
class IStepNavigationControl;
}

namespace QudaPlatform::StepKeys {

/// The keys that take a step screen on, as its Next does, and those that take it back.
inline constexpr Engine::KeyCode ON[] = {Engine::KeyCode::RightArrow, Engine::KeyCode::Return, Engine::KeyCode::Space,
                                         Engine::KeyCode::D};
inline constexpr Engine::KeyCode BACK[] = {Engine::KeyCode::LeftArrow, Engine::KeyCode::A};

/// Whether one of the keys went down in this frame.
inline bool AnyDown(std::span<const Engine::KeyCode> keys) {
    return std::ranges::any_of(keys, Engine::Input::GetKeyDown);
}

/// Asks for the keys that go on, for Next or the tick that takes its place at the end: the key presses whichever
/// shows, as a tap would, so that it waits where a tap waits, for the step's lights, films and transitions.
void AskForNext(const IStepNavigationControl& navigation);
/// Asks for the keys that go back, for the step's own back button.
void AskForPrevious(const IStepNavigationControl& navigation);

} // namespace QudaPlatform::StepKeys
