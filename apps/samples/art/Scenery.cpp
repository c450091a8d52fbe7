#include "samples/art/Scenery.h"

#include "engine/core/Collections.h"
#include "engine/media/MediaEncoder.h"
#include "samples/art/Painter.h"
#include "samples/art/Portrait.h"

#include <cstring>

namespace QudaPlatform::Samples {
namespace {

constexpr int SAMPLE_RATE = 22050;
constexpr int REST = -100;

Color Paler(Color colour, float share) { return Color::Lerp(colour, Color::White, share); }

void PaintCloud(Painter& painter, Vector2 centre, float size) {
    painter.Stroke({centre - Vector2(size, 0), centre + Vector2(size, 0)}, size * 0.8f, Color::White);
    painter.Disc(centre + Vector2(-0.3f, 0.35f) * size, 0.6f * size, Color::White);
    painter.Disc(centre + Vector2(0.45f, 0.25f) * size, 0.45f * size, Color::White);
}

/// Plucks notes, given in semitones above middle C, one after another. What rings on past the end wraps round.
void Play(SoundSamples& sound, const std::vector<int>& notes, float volume) {
    const std::size_t length = sound.Samples.size() / notes.size();
    for (std::size_t note = 0; note < notes.size(); ++note) {
        if (notes[note] == REST) continue;
        const float step = 2 * Math::PI * 261.63f * std::exp2(notes[note] / 12.0f) / SAMPLE_RATE;
        for (std::size_t i = 0; i < 2 * length; ++i) {
            const float left = 1 - float(i) / float(2 * length);
            const float loudness = volume * left * left * std::min(1.0f, i / 150.0f);
            sound.Samples[(note * length + i) % sound.Samples.size()] += loudness * std::sin(step * i);
        }
    }
}

SoundSamples Silence(int seconds) { return {SAMPLE_RATE, 1, std::vector<float>(seconds * SAMPLE_RATE)}; }

SoundSamples Jingle(int seconds, int key) {
    SoundSamples sound = Silence(seconds);
    Play(sound, {key, key + 4, key + 7, key + 9, key + 12, REST, key + 16, REST, REST}, 0.3f);
    return sound;
}

void PaintConfetti(Painter& painter, const Palette& palette, float progress) {
    for (int i = 0; i < 24; ++i) {
        const Vector2 place{Math::Repeat(i * 0.618f, 1) * painter.Width(),
                            1.5f - progress * 0.9f - Math::Repeat(i * 0.37f, 0.5f)};
        painter.Star(place, 0.03f, i % 2 == 0 ? palette.Accent : Color::White);
    }
}

} // namespace

Bitmap Sky(const Palette& palette) {
    return Painter(Vector2Int{64, 256}).Gradient(Paler(palette.Light, 0.7f), palette.Light).Picture();
}

namespace {

/// `skyline` is the height of the sun's centre; the clouds keep to their places around it. The sun stands on the
/// right, or mirrored on the left; there the large cloud stands further in, clear of the top right corner, where a
/// story's screens have their close button.
Bitmap PaintLandscape(const Palette& palette, Vector2Int size, float skyline, bool isMirrored = false) {
    Painter painter(size);
    const float width = painter.Width();
    const auto across = [&](float x) { return isMirrored ? width - x : x; };
    painter.Gradient(Paler(palette.Light, 0.7f), palette.Light)
        .Disc({across(width - 0.22f), skyline}, 0.1f, Paler(palette.Accent, 0.3f));
    PaintCloud(painter, {across((isMirrored ? 0.35f : 0.14f) * width), skyline - 0.02f}, 0.09f);
    PaintCloud(painter, {across(0.7f * width), skyline - 0.14f}, 0.06f);
    painter.Waves(0.34f, 0.025f, 0.9f, Color::Lerp(palette.Light, palette.Dark, 0.3f));
    return painter.Waves(0.18f, 0.03f, 0.7f, Color::Lerp(palette.Light, palette.Dark, 0.5f), 0.4f).Picture();
}

} // namespace

Bitmap Landscape(const Palette& palette, Vector2Int size) { return PaintLandscape(palette, size, 0.8f); }

Bitmap Backdrop(const Palette& palette, Vector2Int size) {
    // A wide screen crops the picture's top and bottom; the sun and clouds then still sit below its top bar.
    return PaintLandscape(palette, size, 0.56f);
}

namespace {

/// The sun stands on the left, away from the buttons in the top right corner of the story's screens.
Bitmap StoryLandscape(const Palette& palette, Vector2Int size) { return PaintLandscape(palette, size, 0.8f, true); }

Bitmap PaintScene(const Bitmap& landscape, const Model& model, const BrickList& bricks, const BrickList& framed) {
    if (bricks.empty()) return landscape;
    const Vector2Int size{landscape.Width, landscape.Height};
    const Rect subject = PostcardSubject();
    const Vector2Int middle{int(size.x * subject.width), int(size.y * subject.height)};
    const Vector2Int corner{(size.x - middle.x) / 2, int(size.y * subject.y)};
    const PortraitOptions options{.Size = middle, .Fill = 0.92f, .Framed = framed};
    return Painter(landscape).Overlay(Portrait(model, bricks, options), corner).Picture();
}

} // namespace

/// A tablet crops a picture of 16:9 to its middle three quarters across, a phone to five sixths of its height. Over a
/// phone's screen the story's headline takes the top quarter and the step screen's slider and buttons the bottom fifth:
/// a turtle that stood lower had its feet under the slider.
Rect PostcardSubject() { return {0.17f, 0.27f, 0.66f, 0.41f}; }

Bitmap Postcard(const Palette& palette, const Model& model, const BrickList& bricks, Vector2Int size) {
    return PaintScene(StoryLandscape(palette, size), model, bricks, bricks);
}

Bitmap Badge(const Palette& palette, bool isTicked) {
    Painter painter({256, 256}, Color::White.WithAlpha(0));
    painter.Disc(Vector2::Half, 0.48f, Color::White).Disc(Vector2::Half, 0.43f, isTicked ? Color::Gray : palette.Dark);
    if (isTicked) return painter.Stroke({{0.3f, 0.5f}, {0.45f, 0.35f}, {0.71f, 0.65f}}, 0.1f, Color::White).Picture();
    return painter.Star(Vector2::Half, 0.33f, palette.Accent).Picture();
}

Bitmap SurveyInvitation(const Palette& palette, std::u32string_view firstLine, std::u32string_view secondLine) {
    Painter painter({320, 400}, Color::White.WithAlpha(0));
    const float centre = painter.Width() / 2;
    painter.Box({0, 0}, {painter.Width(), 1}, palette.Dark, 0.06f)
        .Star({centre, 0.64f}, 0.22f, palette.Accent)
        .Words(firstLine, {centre, 0.3f}, 0.095f, Color::White);
    return painter.Words(secondLine, {centre, 0.18f}, 0.095f, Color::White).Picture();
}

Bytes Tune() {
    SoundSamples sound = Silence(12);
    Play(sound, {7, 9, 12, REST, 9,  7,  4, REST, 5, 9, 12, 14, 11, REST, 7,    REST,
                 7, 9, 12, 16,   14, 12, 9, REST, 5, 4, 2,  7,  0,  REST, REST, REST},
         0.16f);
    Play(sound, {-12, -15, -7, -5, -12, -15, -5, -12}, 0.14f);
    return MediaEncoder::EncodeMp3(sound);
}

Bytes Film(const Palette& palette, const Model& model, const BrickList& bricks, const Captions& captions) {
    // Sharp across a phone; a tablet, which shows its height, enlarges it by a third.
    constexpr Vector2Int SIZE{1280, 720};
    constexpr int SECONDS = 3;
    constexpr int RATE = 12;
    constexpr int STAGES = 5;
    constexpr int FRAMES_PER_STAGE = 4;

    const Bitmap landscape = StoryLandscape(palette, SIZE);
    std::vector<Bitmap> stages;
    for (int stage = 1; stage <= STAGES; ++stage) {
        const BrickList built(bricks.begin(), bricks.begin() + (Count(bricks) * stage + STAGES - 1) / STAGES);
        stages.push_back(PaintScene(landscape, model, built, bricks));
    }
    const auto paint = [&](int frame, std::span<uint8_t> pixels) {
        Painter painter(stages[std::min(frame / FRAMES_PER_STAGE, STAGES - 1)]);
        const float celebration = Math::InverseLerp((STAGES - 1) * FRAMES_PER_STAGE, SECONDS * RATE, frame);
        if (celebration > 0) PaintConfetti(painter, palette, celebration);
        std::memcpy(pixels.data(), painter.Picture().Pixels.data(), pixels.size());
    };

    const MediaTrack english{"English", "eng"};
    const MediaTrack german{"Deutsch", "deu"};
    const auto cues = [](const std::pair<std::string, std::string>& halves) {
        return std::vector<SubtitleCue>{{0, 1.4, halves.first}, {1.5, SECONDS, halves.second}};
    };
    return MediaEncoder::EncodeMp4({SIZE.x,
                                    SIZE.y,
                                    RATE,
                                    SECONDS * RATE,
                                    paint,
                                    {{english, Jingle(SECONDS, 0)}, {german, Jingle(SECONDS, 5)}},
                                    {{english, cues(captions.English)}, {german, cues(captions.German)}}});
}

} // namespace QudaPlatform::Samples
