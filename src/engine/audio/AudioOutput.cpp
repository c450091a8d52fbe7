/*
 * Plays clips through OpenAL, into a sound card or into memory. Whichever `Mixer` is opened first
 * stays for good, so `OpenSoundCard` has to come before the first `Voice`, whose `SoundBuffer`
 * would open the one in memory. A voice shares its clip's buffer, the buffer shares the mixer, and
 * the voice counts itself there. Once per frame `MixFrame` renders the time that has passed into
 * `lastMix`, provided that the mix goes to memory and a voice exists.
 */
#include "engine/audio/AudioOutput.h"

#include "engine/async/FrameLoop.h"
#include "engine/core/Collections.h"
#include "engine/media/MediaDecoder.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

constexpr int MIX_RATE = 44100;
constexpr int MIX_CHANNELS = 2;

/// An open output with its context; buffers keep it open for as long as they exist.
class Mixer {
public:
    Mixer(ALCdevice* device, const ALCint* attributes, bool isLoopback)
        : Device(device), IsLoopback(isLoopback), _context(alcCreateContext(device, attributes)) {
        alcMakeContextCurrent(_context);
    }

    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    ~Mixer() {
        // OpenAL wants a context to be no longer current before it is destroyed, and its contexts
        // gone before the device closes.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(_context);
        alcCloseDevice(Device);
    }

    ALCdevice* const Device;
    const bool IsLoopback;
    int VoiceCount = 0;

private:
    ALCcontext* _context;
};

std::shared_ptr<Mixer> mixer;
std::vector<float> lastMix;
double unmixedFrames = 0;

std::shared_ptr<Mixer> OpenMixer() {
    // clang-format off
    static constexpr ALCint LOOPBACK_FORMAT[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT,
                                                 ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                                 ALC_FREQUENCY, MIX_RATE, 0};
    // clang-format on
    if (!mixer) mixer = std::make_shared<Mixer>(alcLoopbackOpenDeviceSOFT(nullptr), LOOPBACK_FORMAT, true);
    return mixer;
}

void MixFrame() {
    // After a long absence the sounds go on where they were.
    constexpr float LONGEST_MIX_SECONDS = 10;
    // Cleared first, so a frame that mixes nothing leaves an empty mix and a peak of 0.
    lastMix.clear();
    if (!mixer || !mixer->IsLoopback || mixer->VoiceCount == 0) return;
    unmixedFrames += std::min(Time::UnscaledDelta(), LONGEST_MIX_SECONDS) * MIX_RATE;
    const auto frames = static_cast<int>(unmixedFrames);
    // The fraction is carried over to keep time exact: a step of 1/64 s is 689.0625 frames, so 689
    // are mixed fifteen times and 690 the sixteenth.
    unmixedFrames -= frames;
    lastMix.resize(static_cast<size_t>(frames) * MIX_CHANNELS);
    if (frames > 0) alcRenderSamplesSOFT(mixer->Device, lastMix.data(), frames);
}

void PauseSoundCard(bool isPaused) { (isPaused ? alcDevicePauseSOFT : alcDeviceResumeSOFT)(mixer->Device); }

// After the media stage, in which the sources pass on their volumes.
const FrameHook MIX_FRAME(FrameStage::BeforeRender, &MixFrame);

} // namespace

/// A clip's samples inside the mixer.
class SoundBuffer {
public:
    explicit SoundBuffer(const SoundSamples& sound) {
        alGenBuffers(1, &Id);
        alBufferData(Id, sound.Channels == 1 ? AL_FORMAT_MONO_FLOAT32 : AL_FORMAT_STEREO_FLOAT32, sound.Samples.data(),
                     static_cast<ALsizei>(sound.FrameCount() * sound.Channels * sizeof(float)), sound.SampleRate);
    }

    SoundBuffer(const SoundBuffer&) = delete;
    SoundBuffer& operator=(const SoundBuffer&) = delete;
    // The body runs before `Output` is released, so the context still exists here.
    ~SoundBuffer() { alDeleteBuffers(1, &Id); }

    // Initialized ahead of the constructor's body, which needs a current context to make the
    // buffer.
    const std::shared_ptr<Mixer> Output = OpenMixer();
    ALuint Id = 0;
};

AudioClip::AudioClip(std::string name, SoundSamples sound) : Name(std::move(name)), _sound(std::move(sound)) {
    // `SoundBuffer` takes any count but 1 for stereo, so others are stopped here.
    if (_sound.Channels < 1 || _sound.Channels > 2 || _sound.SampleRate <= 0) {
        throw ArgumentException("A clip is mono or stereo, and has a sample rate.");
    }
}

Ref<AudioClip> AudioClip::Decode(std::string name, std::span<const uint8_t> file) {
    return Make<AudioClip>(std::move(name), DecodeSound(file));
}

bool AudioOutput::OpenSoundCard() {
    if (mixer) return !mixer->IsLoopback;
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) return false;
    mixer = std::make_shared<Mixer>(device, nullptr, false);
    FrameLoop::PauseChanged() += &PauseSoundCard;
    return true;
}

std::span<const float> AudioOutput::LastMix() { return lastMix; }

float AudioOutput::LastPeak() {
    float peak = 0;
    for (const float sample : lastMix) peak = std::max(peak, std::abs(sample));
    return peak;
}

Voice::Voice(AudioClip& clip) {
    if (!clip._buffer) clip._buffer = std::make_shared<SoundBuffer>(clip.Sound());
    _buffer = clip._buffer;
    // Counted even if no source is left below, to match the destructor.
    ++_buffer->Output->VoiceCount;
    alGenSources(1, &_source);
    alSourcei(_source, AL_BUFFER, static_cast<ALint>(_buffer->Id));
}

Voice::~Voice() {
    // The source goes before `_buffer` is released, because OpenAL does not delete a buffer that a
    // source still uses.
    if (_source) alDeleteSources(1, &_source);
    --_buffer->Output->VoiceCount;
}

void Voice::Play() {
    // OpenAL would start a source that is already playing again from the beginning.
    if (!IsPlaying()) alSourcePlay(_source);
}

void Voice::Pause() { alSourcePause(_source); }

bool Voice::IsPlaying() const { return State() == AL_PLAYING; }

bool Voice::HasEnded() const { return State() == AL_STOPPED; }

void Voice::Configure(float gain, float pitch, bool loop) {
    alSourcef(_source, AL_GAIN, std::max(gain, 0.0f));
    alSourcef(_source, AL_PITCH, std::max(pitch, 0.0f));
    alSourcei(_source, AL_LOOPING, loop);
}

float Voice::Time() const {
    float seconds = 0;
    alGetSourcef(_source, AL_SEC_OFFSET, &seconds);
    return seconds;
}

void Voice::SetTime(float seconds) { alSourcef(_source, AL_SEC_OFFSET, seconds); }

int Voice::State() const {
    // The query fails for source 0 and leaves this value, which is how a voice without a source
    // counts as ended.
    ALint state = AL_STOPPED;
    alGetSourcei(_source, AL_SOURCE_STATE, &state);
    return state;
}

} // namespace Engine
