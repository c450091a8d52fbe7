#pragma once

#include "engine/ui/Text.h"

namespace QudaPlatform {

/// A dark band behind white words that stand over a picture, as large as the words and a padding around them, so that
/// they can be read over a light one. It is fitted as the words or the width of their room change, in the moment that
/// they do: words such as a subtitle are set late in the frame, after the views have had their turn, and a band fitted
/// in a view's own turn stood a frame behind them.
class WordsBacking {
public:
    /// Fits the band to the words from now on, for as long as the owner lives: shown with the padding around them, or
    /// hidden while there are none.
    void Follow(const Engine::Object& owner, Engine::Text& words, Engine::RectTransform& band, Engine::Vector2 padding);

private:
    void Fit();
    void OnRoomChanged();

    Engine::Handle<Engine::Text> _words;
    Engine::Handle<Engine::RectTransform> _band;
    Engine::Vector2 _padding;
    /// The width that the words were last measured in: a room that changes only in height needs no measuring.
    float _fittedRoom = -1;
};

} // namespace QudaPlatform
