#pragma once

#include <vector>

#include "engine/math/Curve.h"
#include "engine/scene/ObjectTemplate.h"

namespace QudaPlatform {
using namespace Engine;

enum class ConfettiType { Custom, Brick, Regular, Rain, Photo };

enum class BrickConfettiSize { SMALL, BIG };

/// Chooses a kind of confetti, and says how it should look.
struct IConfettiOptions {
    virtual ~IConfettiOptions() = default;
    virtual QudaPlatform::ConfettiType ConfettiType() const = 0;
};

/// What the built-in kinds share. The picture is 10 units across.
struct ConfettiOptions : IConfettiOptions {
    bool UseCustomColors = false;
    Vector3 PositionOffset;
    Vector3 Scale = Vector3::One;
    bool Loop = false;
};

struct BrickConfettiOptions : ConfettiOptions {
    BrickConfettiSize Size = BrickConfettiSize::SMALL;
    Gradient ConfettiGradient;

    QudaPlatform::ConfettiType ConfettiType() const override { return QudaPlatform::ConfettiType::Brick; }
};

/// The custom colours of paper confetti: the keys or, without any, the two colours between greys.
struct PaperConfettiOptions : ConfettiOptions {
    Color PrimaryColor;
    Color SecondaryColor;
    std::vector<Gradient::ColorKey> GradientColorKeys;
};

struct RegularConfettiOptions : PaperConfettiOptions {
    QudaPlatform::ConfettiType ConfettiType() const override { return QudaPlatform::ConfettiType::Regular; }
};

struct RainConfettiOptions : PaperConfettiOptions {
    QudaPlatform::ConfettiType ConfettiType() const override { return QudaPlatform::ConfettiType::Rain; }
};

struct PhotoConfettiOptions : ConfettiOptions {
    QudaPlatform::ConfettiType ConfettiType() const override { return QudaPlatform::ConfettiType::Photo; }
};

struct CustomConfettiOptions : IConfettiOptions {
    /// Its root carries a `Confetti`.
    ObjectTemplate ParticleTemplate;

    explicit CustomConfettiOptions(ObjectTemplate particleTemplate) : ParticleTemplate(std::move(particleTemplate)) {}
    QudaPlatform::ConfettiType ConfettiType() const override { return QudaPlatform::ConfettiType::Custom; }
};

enum class GradientMode { Blend, Fixed };

inline namespace GradientExtensions {
/// Spreads the colours evenly; in the fixed mode each gets an equal share.
void GenerateGradientFromColorArray(Gradient& gradient, const std::vector<Color>& colors, GradientMode mode);
} // namespace GradientExtensions

} // namespace QudaPlatform
