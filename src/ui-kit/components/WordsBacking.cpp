#include "ui-kit/components/WordsBacking.h"

namespace QudaPlatform {

void WordsBacking::Fit(const Engine::Text& words, Engine::RectTransform& band, Engine::Vector2 padding) {
    const std::string& text = words.GetText();
    const float room = words.GetRectTransform()->Width();
    if (text == _fitted && room == _fittedRoom) return;
    _fitted = text;
    _fittedRoom = room;
    const bool shown = !text.empty();
    if (band.GetSceneObject()->ActiveSelf() != shown) band.GetSceneObject()->SetActive(shown);
    if (shown) band.SetSizeDelta(words.PreferredSize(room) + padding * 2);
}

} // namespace QudaPlatform
