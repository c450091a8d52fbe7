#pragma once

#include "engine/animation/Animator.h"

namespace QudaPlatform {

using namespace Engine;

/// Plays the closing moment's states, which fade its parts in and out, by name.
class HoYMClosingMomentAnimatorControl final : public Component {
public:
    void Play(const std::string& stateName);
    void EnableAnimator();
    /// Leaves the pose of the current state applied.
    void DisableAnimator();
    bool IsAnimatorPlaying() const;
    /// Whether the state played last ends with the handle shown.
    bool ShowsHandle() const { return _showsHandle; }

private:
    void Construct() override;

    Handle<Animator> _animator;
    bool _showsHandle = false;
};

} // namespace QudaPlatform
