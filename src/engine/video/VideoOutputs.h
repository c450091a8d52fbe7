#pragma once

#include "engine/ui/Image.h"

namespace Engine {

class VideoPlayer;

enum class VideoScaleMode { ScaleToFit, ScaleAndCrop };

/// Shows a player's picture in its rectangle, and nothing while there is none.
class VideoImage final : public RawImage {
public:
    Handle<VideoPlayer> Player;

    VideoScaleMode ScaleMode() const { return _scaleMode; }
    void SetScaleMode(VideoScaleMode mode) { Change(_scaleMode, mode); }

private:
    void OnLateUpdate() override;
    void PopulateMesh(UiMesh& mesh, float pixelsPerUnit) override;

    VideoScaleMode _scaleMode = VideoScaleMode::ScaleToFit;
};

/// Writes a player's subtitles into the first text on or below its object.
class VideoSubtitles final : public UiComponent {
public:
    Handle<VideoPlayer> Player;

private:
    void OnLateUpdate() override;
};

} // namespace Engine
