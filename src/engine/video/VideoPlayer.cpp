/*
 * Fetches a media file whole, decodes it and keeps picture, sound and subtitles on one clock,
 * `_time`. `Tick` drives it once a frame while the component is enabled: it follows the download
 * until that is done, and from then on the decoder. The public calls mostly set flags and the
 * time, which the next tick acts on. Events are queued by `Report` and raised at the end of a
 * tick, so nothing is raised while the component is disabled.
 */
#include "engine/video/VideoPlayer.h"

#include "engine/async/FrameLoop.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/Collections.h"
#include "engine/core/Limits.h"
#include "engine/core/Log.h"
#include "engine/graphics/Texture.h"
#include "engine/media/MediaDecoder.h"
#include "engine/net/WebRequest.h"
#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"

#include <algorithm>

namespace Engine {
namespace {

constexpr float STALL_SECONDS = 3;
constexpr float MAX_SOUND_DRIFT_SECONDS = 0.15f;

/// Nothing for a relative path that leaves its folder.
std::optional<std::string> Locate(MediaPathKind kind, const std::string& path) {
    if (kind == MediaPathKind::AbsolutePathOrUrl) return path;
    const auto folder = kind == MediaPathKind::RelativeToStreamingAssetsFolder ? Folders::Streaming()
                        : kind == MediaPathKind::RelativeToDataFolder          ? Folders::Data()
                                                                               : Folders::Persistent();
    const auto file = Files::ResolveInside(folder, path);
    return file ? std::optional(file->string()) : std::nullopt;
}

void RequireTrack(int track, const std::vector<MediaTrack>& tracks) {
    if (track < 0 || track >= Count(tracks)) throw ArgumentOutOfRangeException("The video has no such track.");
}

} // namespace

VideoPlayer::VideoPlayer() = default;

// Defined here because the header only declares `VideoDecoder` and `Voice`, and a `unique_ptr`
// needs the whole type to delete it.
VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::OpenMedia(MediaPathKind kind, const std::string& path, bool autoPlay) {
    CloseMedia();
    const auto address = Locate(kind, path);
    if (!address) return Fail(VideoError::LoadFailed);
    // Set after `CloseMedia`, which clears it. `Play` and `Pause` may still change it during the
    // download.
    _wantsToPlay = autoPlay;
    _download =
        Make<WebRequest>(HttpRequest{.Url = *address, .Headers = RequestHeaders, .LargestBody = Limits::LARGEST_FILM});
    _download->Send().Forget();
}

void VideoPlayer::CloseMedia() {
    if (_download) _download->Abort();
    _download = nullptr;
    _downloadProgress = _secondsWithoutProgress = 0;
    _decoder.reset();
    _picture = nullptr;
    _voice.reset();
    _cues.clear();
    _audioTrack = _textTrack = _voiceTrack = std::nullopt;
    // Events not yet raised belong to the old media and go with it, so whatever reports on closing
    // must do so after this call, as `Fail` does.
    _pendingEvents.clear();
    _time = 0;
    _wantsToPlay = _wasPaused = _isSeeking = _isFinished = _isStalled = false;
}

void VideoPlayer::Play() {
    // A finished video stays finished until a `Seek` or a new opening clears the flag.
    if (_isFinished) return;
    _wantsToPlay = true;
    if (std::exchange(_wasPaused, false)) Report(VideoEventKind::Unpaused);
}

void VideoPlayer::Pause() {
    // A second `Pause` keeps the mark of the first. Pausing during the download sets none, so the
    // `Play` after it reports no `Unpaused`.
    _wasPaused = _wasPaused || IsPlaying();
    _wantsToPlay = false;
}

void VideoPlayer::Stop() { _wantsToPlay = _wasPaused = false; }

void VideoPlayer::Rewind(bool pause) {
    if (pause) Pause();
    Seek(0);
}

void VideoPlayer::Seek(double seconds) {
    if (!IsOpen() || std::isnan(seconds)) return;
    _time = std::clamp(seconds, 0.0, Duration());
    _isFinished = false;
    // Several seeks before the next tick count as one: `AdvanceTime` ends them together with a
    // single `FinishedSeeking`.
    if (!std::exchange(_isSeeking, true)) Report(VideoEventKind::StartedSeeking);
}

double VideoPlayer::Duration() const { return _decoder ? _decoder->Duration() : 0; }

std::string VideoPlayer::SubtitleText() const {
    // The end is exclusive: with cues from 1 to 2 and from 2 to 3 seconds, the second shows at 2.
    // Where cues overlap, the first in the list wins.
    const auto cue =
        std::ranges::find_if(_cues, [this](const auto& each) { return each.Start <= _time && _time < each.End; });
    return cue == _cues.end() ? "" : cue->Text;
}

std::vector<MediaTrack> VideoPlayer::AudioTracks() const {
    return _decoder ? _decoder->AudioTracks() : std::vector<MediaTrack>();
}

std::vector<MediaTrack> VideoPlayer::TextTracks() const {
    return _decoder ? _decoder->TextTracks() : std::vector<MediaTrack>();
}

void VideoPlayer::SetActiveAudioTrack(int track) {
    // Without open media the list is empty and every index throws, so `_decoder` is set further
    // down in `SetActiveTextTrack` too.
    RequireTrack(track, AudioTracks());
    _audioTrack = track;
}

void VideoPlayer::SetActiveTextTrack(int track) {
    RequireTrack(track, TextTracks());
    _textTrack = track;
    // Cleared before the read, so that a failing one leaves no cues of the previous track.
    _cues.clear();
    try {
        _cues = _decoder->ReadSubtitles(static_cast<size_t>(track));
    } catch (const MediaException& error) {
        Log::Warning("The video plays without subtitles. " + error.Message());
    }
}

void VideoPlayer::OnEnable() { FrameLoop::At(FrameStage::Media) += Bind(this, &VideoPlayer::Tick); }

void VideoPlayer::OnDisable() {
    FrameLoop::At(FrameStage::Media) -= Bind(this, &VideoPlayer::Tick);
    // No tick will come to pause the voice. `_wantsToPlay` stays as it is, so playback goes on
    // from the same time once enabled again.
    if (_voice) _voice->Pause();
}

void VideoPlayer::Teardown() {
    CloseMedia();
    Component::Teardown();
}

void VideoPlayer::Tick() {
    try {
        if (_download) {
            FollowDownload();
        } else if (IsOpen()) {
            // The sound goes first because `AdvanceTime` clears `_isSeeking`, which tells the
            // voice to jump.
            FollowWithSound();
            AdvanceTime();
            ShowPicture();
        }
    } catch (const MediaException&) {
        Fail(VideoError::DecodeFailed);
    }
    // One at a time, because a listener that closes the media drops the rest.
    for (size_t due = _pendingEvents.size(); due > 0 && !_pendingEvents.empty(); --due) {
        const VideoEventKind kind = _pendingEvents.front().first;
        const VideoError error = _pendingEvents.front().second;
        _pendingEvents.pop_front();
        Guarded([this, kind, error] { PlaybackEvent(this, kind, error); });
    }
}

void VideoPlayer::FollowDownload() {
    if (!_download->IsDone()) {
        const float progress = _download->DownloadProgress();
        const bool hasProgressed = std::exchange(_downloadProgress, progress) != progress;
        _secondsWithoutProgress = hasProgressed ? 0 : _secondsWithoutProgress + Time::UnscaledDelta();
        return SetStalled(_secondsWithoutProgress >= STALL_SECONDS);
    }
    // Emptying `_download` sends the next tick to the decoder's branch.
    const auto download = std::exchange(_download, nullptr);
    if (!download->Response().IsSuccess()) return Fail(VideoError::LoadFailed);
    SetStalled(false);
    Start(download->Response().Body);
}

void VideoPlayer::SetStalled(bool isStalled) {
    if (std::exchange(_isStalled, isStalled) == isStalled) return;
    Report(isStalled ? VideoEventKind::Stalled : VideoEventKind::Unstalled);
}

void VideoPlayer::Start(Bytes file) {
    try {
        _decoder = std::make_unique<VideoDecoder>(std::move(file));
    } catch (const MediaException&) {
        // Only a file that can't be opened is a `LoadFailed`. What `ShowPicture` throws below
        // reaches `Tick` and becomes a `DecodeFailed`.
        return Fail(VideoError::LoadFailed);
    }
    if (_decoder->Width() > 0) {
        _picture = Make<Texture2D>(_decoder->Width(), _decoder->Height());
        _picture->SetWrapMode(TextureWrapMode::Clamp);
    }
    if (!_decoder->AudioTracks().empty()) _audioTrack = 0;
    ShowPicture();
    Report(VideoEventKind::FirstFrameReady);
}

void VideoPlayer::AdvanceTime() {
    // The tick that ends a seek doesn't advance, so the picture shown is that of the time sought.
    if (std::exchange(_isSeeking, false)) return Report(VideoEventKind::FinishedSeeking);
    if (!_wantsToPlay) return;
    // At a rate of 2, a frame of 0.02 seconds adds 0.04. A negative rate stands still, and a long
    // hitch counts as `MAXIMUM_DELTA` at most.
    _time += Math::Min(Time::UnscaledDelta(), Time::MAXIMUM_DELTA) * Math::Max(PlaybackRate, 0.0f);
    if (_time < Duration()) return;
    // Looping drops what ran past the end and reports nothing; the sound follows by its drift or
    // because it has ended.
    _time = Loop ? 0 : Duration();
    if (Loop) return;
    _wantsToPlay = false;
    _isFinished = true;
    Report(VideoEventKind::FinishedPlaying);
}

void VideoPlayer::ShowPicture() {
    if (!_decoder->MoveTo(_time)) return;
    std::ranges::copy(_decoder->Pixels(), _picture->RawData().begin());
    _picture->Apply();
}

void VideoPlayer::FollowWithSound() {
    // The sound is decoded at the first tick that plays it, not while paused. `_audioTrack` has a
    // value here: it is emptied only together with `_voiceTrack`.
    if (_audioTrack != _voiceTrack && _wantsToPlay) {
        const auto clip = Make<AudioClip>("Video sound", _decoder->ReadSound(static_cast<size_t>(*_audioTrack)));
        _voice = std::make_unique<Voice>(*clip);
        _voiceTrack = _audioTrack;
        _voiceLength = clip->Length();
    }
    if (!_voice) return;
    const auto time = static_cast<float>(_time);
    // The sound may be shorter than the video, which then goes on in silence.
    if (!_wantsToPlay || time >= _voiceLength) return _voice->Pause();
    _voice->Configure(Muted ? 0 : Math::Clamp01(Volume), PlaybackRate, false);
    const bool isAdrift = Math::Abs(_voice->Time() - time) > MAX_SOUND_DRIFT_SECONDS;
    // Small drift is left alone, since setting the time each frame would break up the sound. At
    // 10.1 against 10 seconds the voice runs on; at 10.2 it is set back.
    if (isAdrift || _isSeeking || !_voice->IsPlaying()) _voice->SetTime(time);
    _voice->Play();
}

void VideoPlayer::Fail(VideoError error) {
    CloseMedia();
    Report(VideoEventKind::Error, error);
}

} // namespace Engine
