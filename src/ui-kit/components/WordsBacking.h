#pragma once

#include <string>

#include "engine/ui/Text.h"

namespace QudaPlatform {

/// A dark band behind white words that stand over a picture, as large as the words and a padding around them, so that
/// they can be read over a light one. The words are measured again only when they or their room change: words such as
/// a subtitle stand for seconds, and are asked for every frame.
class WordsBacking {
public:
    /// Shows the band fitted to the words with the padding around them, or hides it while there are none.
    void Fit(const Engine::Text& words, Engine::RectTransform& band, Engine::Vector2 padding);

private:
    std::string _fitted;
    float _fittedRoom = -1;
};

} // namespace QudaPlatform
