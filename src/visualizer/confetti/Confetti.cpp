/*
 * Builds the built-in kinds of confetti from particle systems and adapts them to the options a
 * caller passes. TemplateOf maps a kind to a Build function, which adds the component to the root
 * and hangs its systems below it; AddSystem sets what they share, and MakeFountain or MakeShower
 * then sets how they emit. The systems are created idle, so options can be applied before
 * something plays them. Options are checked against the kind at run time, except for the photo
 * kind, which ignores them.
 */
#include "visualizer/confetti/Confetti.h"

#include "engine/core/Collections.h"
#include "engine/graphics/Primitives.h"
#include "engine/particles/ParticleRenderer.h"
#include "framework/logging/QudaPlatformLogCategories.h"
#include "framework/logging/TavoLogger.h"

namespace QudaPlatform {
namespace {

/// From the camera to the plane in which confetti flies.
constexpr float DISTANCE = 20;
constexpr Color LIGHT_GRAY = Color::FromHex(0xF2F2F2);
constexpr Color DARK_GRAY = Color::FromHex(0xA9AEB5);
// Euler angles in degrees: a quarter turn about x, one way or the other.
constexpr Vector3 UPWARDS{-90, 0, 0};
constexpr Vector3 DOWNWARDS{90, 0, 0};

// A stepped gradient with seven equal bands, so a random pick yields one of these colours and not
// a blend of two neighbours.
Gradient PartyColors() {
    Gradient gradient;
    const auto colors = {0xE0312Bu, 0xFFD12Bu, 0x1F74DBu, 0x2FA84Fu, 0xFF8A1Fu, 0xE865B5u, 0x35C2E8u};
    GenerateGradientFromColorArray(gradient, Map(colors, [](uint32_t rgb) { return Color::FromHex(rgb); }),
                                   GradientMode::Fixed);
    return gradient;
}

// Joins the pieces into one mesh, so that a whole brick can serve as a single particle.
Ref<Mesh> MeshOf(const std::vector<CombineInstance>& pieces) {
    auto mesh = Make<Mesh>();
    mesh->Combine(pieces);
    return mesh;
}

CombineInstance Piece(PrimitiveType type, Vector3 position, Vector3 scale) {
    return {Primitives::SharedMesh(type), Matrix4x4::TRS(position, {}, scale)};
}

/// One unit long, with two knobs.
Ref<Mesh> BrickMesh() {
    const auto knob = [](float x) { return Piece(PrimitiveType::Cylinder, {x, 0.3f, 0}, {0.3f, 0.07f, 0.3f}); };
    return MeshOf({Piece(PrimitiveType::Cube, {}, {1, 0.5f, 0.5f}), knob(-0.25f), knob(0.25f)});
}

// A thin slab, 0.04 deep, so a snippet nearly vanishes when it turns its edge to the camera.
Ref<Mesh> PaperMesh() { return MeshOf({Piece(PrimitiveType::Cube, {}, {1, 0.55f, 0.04f})}); }

/// A system of tumbling pieces in party colours, which waits to be played.
ParticleSystem* AddSystem(SceneObject& root, std::string name, Vector2 position, Vector3 aim, Ref<Mesh> mesh) {
    SceneObject* object = SceneObject::Create(std::move(name), root.GetTransform());
    object->GetTransform()->SetLocalPositionAndRotation(Vector3(position, DISTANCE), Quaternion::Euler(aim));
    auto* system = object->AddComponent<ParticleSystem>();
    // Added after the particle system, which the notifier requires on its own object when it is
    // created.
    object->AddComponent<ParticleSystemStoppedNotifier>();
    system->PlayOnEnable = false;
    system->Loop = false;
    system->StartColor = {PartyColors(), ParticleColor::Pick::AtRandom};
    system->StartSize = {0.2f, 0.32f};
    system->StartRotation = {Vector3::Zero, Vector3::One * 360};
    // A separate range for each axis, up to 300 either way, so pieces tumble in different
    // directions.
    system->AngularVelocity = {Vector3::One * -300, Vector3::One * 300};
    // Pieces pop up and shrink away instead of blinking: one that lives 2 s is full-sized after
    // 0.1 s and starts to shrink at 1.6 s.
    system->SizeOverLifetime = Curve::Smooth({{0, 0}, {0.05f, 1}, {0.1f, 1}, {0.75f, 1}, {0.8f, 1}, {1, 0}});
    system->GetRenderer()->Meshes = {std::move(mesh)};
    system->GetRenderer()->SetSharedMaterial(Make<Material>("Particles/Solid"));
    system->GetRenderer()->CastShadows = false;
    return system;
}

/// Throws its pieces up in a short gush, to flutter down inside the picture.
ParticleSystem* MakeFountain(ParticleSystem* system, float count) {
    system->Duration = 0.5f;
    // Spreads count over one run: 70 pieces in 0.5 s make a rate of 140 per second. Duration has
    // to be set first, as it is the divisor.
    system->RatePerSecond = count / system->Duration;
    // Twice the count leaves room for a second run while the first still flies. A looping fountain
    // of 70 is held at 140 live pieces.
    system->MaxParticles = Math::RoundToInt(2 * count);
    system->Shape = {.Radius = 0.4f, .Angle = 30};
    system->StartSpeed = {7, 16};
    system->StartLifetime = {1.8f, 2.5f};
    system->Gravity = {0, -6, 0};
    system->Drag = 1.7f;
    return system;
}

/// Lets its pieces drift down from a line as wide as the picture.
ParticleSystem* MakeShower(ParticleSystem* system, float seconds, float ratePerSecond) {
    // One run emits seconds times ratePerSecond pieces: 2 s at 70 gives 140. The last ones live up
    // to 3.4 s longer, so the picture clears well after emission ends.
    system->Duration = seconds;
    system->RatePerSecond = ratePerSecond;
    system->Shape = {.Form = EmitterShape::Kind::Box, .BoxSize = {9.6f, 2, 0.5f}};
    system->StartSpeed = {1, 4};
    system->StartLifetime = {2.8f, 3.4f};
    system->Gravity = {0, -3, 0};
    system->Drag = 0.9f;
    return system;
}

// Narrows the options to the kind that the caller needs. Null fails the cast like a wrong type
// does, so both are logged and then thrown. The result refers to the caller's object and must not
// outlive it.
template <class Options>
const Options& RequireOptions(const IConfettiOptions* options) {
    if (const auto* match = dynamic_cast<const Options*>(options)) return *match;
    const std::string message = "Confetti options not of type " + TypeOf<Options>().Name();
    TavoLogger::LogWarning(QudaPlatformLogCategories::ParticleEffects, message);
    throw Exception(message);
}

/// Small or big bricks, thrown up.
class BrickConfetti final : public Confetti {
public:
    static void Build(SceneObject& root) {
        auto* self = root.AddComponent<BrickConfetti>();
        const Ref<Mesh> brick = BrickMesh();
        self->_smallConfetti = MakeFountain(AddSystem(root, "SmallConfetti", {0, -3}, UPWARDS, brick), 70);
        self->_smallConfetti->StartSize = {0.35f, 0.5f};
        self->_bigConfetti = MakeFountain(AddSystem(root, "BigConfetti", {0, -3}, UPWARDS, brick), 45);
        self->_bigConfetti->StartSize = {0.65f, 0.9f};
        // Small bricks are the choice until options say otherwise.
        self->_activeSystem = self->_smallConfetti;

        // Screens ask for this confetti at five times its size, so it stands on a stage that is five times smaller.
        Transform* stage = SceneObject::Create("Stage", root.GetTransform())->GetTransform();
        stage->SetLocalScale(Vector3::One / 5);
        // The systems were placed relative to the root, so they move to the stage only after that.
        for (ParticleSystem* system : {self->_smallConfetti, self->_bigConfetti})
            system->GetTransform()->SetParent(stage, true);
    }

    Systems GetActiveParticleSystems() override { return {_activeSystem}; }

    void ApplyConfettiOptions(const IConfettiOptions* given) override {
        const auto& options = RequireOptions<BrickConfettiOptions>(given);
        // The gradient is kept in the component, since the options may switch to the other system,
        // which then needs the same colours.
        if (options.UseCustomColors) _gradient = options.ConfettiGradient;
        _activeSystem = options.Size == BrickConfettiSize::BIG ? _bigConfetti : _smallConfetti;
        _activeSystem->StartColor = _gradient;
        _activeSystem->Loop = options.Loop;
        Transform* transform = _activeSystem->GetTransform();
        // The scale acts inside the stage, which is a fifth of the root's size: a scale of 5 gives
        // bricks of normal size, and an offset of 5 moves them by one unit of the root.
        transform->SetLocalScale(options.Scale);
        transform->SetLocalPosition(transform->LocalPosition() + options.PositionOffset);
    }

private:
    Handle<ParticleSystem> _smallConfetti;
    Handle<ParticleSystem> _bigConfetti;
    Handle<ParticleSystem> _activeSystem;
    Gradient _gradient = PartyColors();
};

/// What the two kinds with one system of paper snippets share.
class PaperConfetti : public Confetti {
protected:
    void Apply(const PaperConfettiOptions& options) const {
        // A scale of one means no wish, so the system keeps the scale it has.
        if (options.Scale != Vector3::One) _particleSystem->GetTransform()->SetLocalScale(options.Scale);
        _particleSystem->Loop = options.Loop;
        if (!options.UseCustomColors) return;
        // Explicit colour keys win over the primary and secondary colours, which count only when
        // the key list is empty. The single alpha key keeps the snippets opaque throughout.
        const Gradient colors{.ColorKeys = options.GradientColorKeys.empty()
                                               ? KeysOf(options.PrimaryColor, options.SecondaryColor)
                                               : options.GradientColorKeys,
                              .AlphaKeys = {{1, 0}}};
        _particleSystem->StartColor = {colors, ParticleColor::Pick::AtRandom};
    }

    Handle<ParticleSystem> _particleSystem;

private:
    // Two keys at the same time make a hard edge. Picked at random, 20% of the snippets are light
    // gray, 30% primary, 20% dark gray and 30% secondary.
    static std::vector<Gradient::ColorKey> KeysOf(Color primary, Color secondary) {
        return {{LIGHT_GRAY, 0},   {LIGHT_GRAY, 0.2f}, {primary, 0.2f},   {primary, 0.5f},
                {DARK_GRAY, 0.5f}, {DARK_GRAY, 0.7f},  {secondary, 0.7f}, {secondary, 1}};
    }
};

class RegularConfetti final : public PaperConfetti {
public:
    static void Build(SceneObject& root) {
        // The right side of an assignment is evaluated first, so the system exists before the
        // component is added.
        root.AddComponent<RegularConfetti>()->_particleSystem =
            MakeFountain(AddSystem(root, "Confetti", {0, -3}, UPWARDS, PaperMesh()), 180);
    }

    void ApplyConfettiOptions(const IConfettiOptions* options) override {
        Apply(RequireOptions<RegularConfettiOptions>(options));
    }
};

class RainConfetti final : public PaperConfetti {
public:
    static void Build(SceneObject& root) {
        // Starts 5 above the centre and rains down for 2 s, unless the options make it loop.
        root.AddComponent<RainConfetti>()->_particleSystem =
            MakeShower(AddSystem(root, "Rain", {0, 5}, DOWNWARDS, PaperMesh()), 2, 70);
    }

    void ApplyConfettiOptions(const IConfettiOptions* given) override {
        const auto& options = RequireOptions<RainConfettiOptions>(given);
        Apply(options);
        Transform* transform = _particleSystem->GetTransform();
        transform->SetLocalPosition(transform->LocalPosition() + options.PositionOffset);
    }
};

/// Fills the whole group photo at once, from four heights.
class PhotoConfetti final : public Confetti {
public:
    // Four rows, 2.5 apart, each emit 40 pieces per second for 0.8 s: 32 per row and 128 in all.
    // No handles are kept here; GetAllParticleSystems finds the systems as children of the root.
    static void Build(SceneObject& root) {
        root.AddComponent<PhotoConfetti>();
        const Ref<Mesh> paper = PaperMesh();
        const std::pair<const char*, float> rows[] = {
            {"Top", 5}, {"TopMiddle", 2.5f}, {"BottomMiddle", 0}, {"Bottom", -2.5f}};
        for (const auto& [name, height] : rows)
            MakeShower(AddSystem(root, name, {0, height}, DOWNWARDS, paper), 0.8f, 40);
    }

    // Accepts whatever is passed, null included, and leaves the look as built.
    void ApplyConfettiOptions(const IConfettiOptions*) override {}
};

} // namespace

// Replaces the gradient's former content. Keys mark the end of each colour's band: with seven
// colours the first lies at 1/7 and the last at 1. An empty list leaves a gradient without keys,
// and the division is never reached.
void GradientExtensions::GenerateGradientFromColorArray(Gradient& gradient, const std::vector<Color>& colors,
                                                        GradientMode mode) {
    gradient = {.Stepped = mode == GradientMode::Fixed};
    for (const Color& color : colors) {
        // Computed before the push, hence the plus one; both key lists share this time.
        const float time = static_cast<float>(gradient.ColorKeys.size() + 1) / static_cast<float>(colors.size());
        gradient.ColorKeys.push_back({color, time});
        gradient.AlphaKeys.push_back({color.a, time});
    }
}

// Makes the system report its stop through a callback and passes that on as this component's own
// event.
void ParticleSystemStoppedNotifier::OnCreate() {
    ParticleSystem* system = RequireComponent<ParticleSystem>();
    system->StopAction = ParticleStopAction::Callback;
    system->Stopped += Bind(this, [this] { ParticleSystemStopped(); });
}

ObjectTemplate Confetti::TemplateOf(ConfettiType type) {
    switch (type) {
    case ConfettiType::Brick: return {"BrickConfetti", BrickConfetti::Build};
    case ConfettiType::Regular: return {"RegularConfetti", RegularConfetti::Build};
    case ConfettiType::Rain: return {"RainConfetti", RainConfetti::Build};
    case ConfettiType::Photo: return {"PhotoConfetti", PhotoConfetti::Build};
    // Leaves the switch to reach the throw below, as does a value outside the enumeration.
    case ConfettiType::Custom: break;
    }
    throw ArgumentOutOfRangeException("Custom confetti brings its own template.");
}

// Searches the children once and keeps handles, so systems added after the first call are not
// found. Those destroyed since then are filtered out on each call, so the result holds live
// systems only.
Confetti::Systems Confetti::GetAllParticleSystems() {
    if (!_allParticleSystems) {
        const Systems found = GetComponentsInChildren<ParticleSystem>();
        _allParticleSystems.emplace(found.begin(), found.end());
    }
    return Map(Filter(*_allParticleSystems, &Handle<ParticleSystem>::IsAlive), &Handle<ParticleSystem>::Get);
}

} // namespace QudaPlatform
