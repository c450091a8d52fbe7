#pragma once

#include "engine/particles/ParticleSystem.h"

namespace QudaPlatform {

using namespace Engine;

/// Gives each piece of confetti one of a theme's two colours, or one of two greys.
class ConfettiPainter final : public Component {
public:
    /// Unless it is set, the one on the same object.
    Handle<ParticleSystem> Particles;
    Color LightGray = Color::FromHex(0xD9D9D9);
    Color DarkGray = Color::FromHex(0x747474);

    void SetFranchiseColours(Color primary, Color secondary) {
        if (!Particles) Particles = RequireComponent<ParticleSystem>();
        Particles->StartColor.Picking = ParticleColor::Pick::AtRandom;
        // Pairs of keys at equal times make hard bands.
        Particles->StartColor.Colors.ColorKeys = {{LightGray, 0},    {LightGray, 0.2f}, {primary, 0.2f},
                                                  {primary, 0.5f},   {DarkGray, 0.5f},  {DarkGray, 0.7f},
                                                  {secondary, 0.7f}, {secondary, 1}};
    }

private:
    void OnCreate() override { SetFranchiseColours(Color::Blue, {1, 0.92156863f, 0.015686275f}); }
};

} // namespace QudaPlatform
