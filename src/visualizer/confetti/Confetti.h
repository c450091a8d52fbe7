#pragma once

#include <optional>
#include <vector>

#include "engine/particles/ParticleSystem.h"
#include "visualizer/confetti/ConfettiOptions.h"

namespace QudaPlatform {

/// Tells when the particle system on its object has run out. Every system of a confetti template carries one.
class ParticleSystemStoppedNotifier final : public Component {
public:
    Action<> ParticleSystemStopped;

private:
    void OnCreate() override;
};

/// One kind of confetti: the root of some particle systems that stand in front of the particle camera.
class Confetti : public Component {
public:
    using Systems = std::vector<ParticleSystem*>;

    /// The template of a built-in kind.
    static ObjectTemplate TemplateOf(ConfettiType type);

    /// Those that were active at the first call.
    virtual Systems GetAllParticleSystems();
    /// Those that a show plays.
    virtual Systems GetActiveParticleSystems() { return GetAllParticleSystems(); }
    virtual void SetActive(bool isActive) { GetSceneObject()->SetActive(isActive); }
    /// Throws for the options of another kind.
    virtual void ApplyConfettiOptions(const IConfettiOptions* options) = 0;

private:
    std::optional<std::vector<Handle<ParticleSystem>>> _allParticleSystems;
};

using IConfetti = Confetti;

} // namespace QudaPlatform
