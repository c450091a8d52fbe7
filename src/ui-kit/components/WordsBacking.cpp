/*
 * Keeps a band as large as a text by fitting it once at the start and again on two events, changed
 * words and a changed rect. Fit notes the width it measured in, by which OnRoomChanged tells
 * whether to fit again.
 */
#include "ui-kit/components/WordsBacking.h"

namespace QudaPlatform {

void WordsBacking::Follow(const Engine::Object& owner, Engine::Text& words, Engine::RectTransform& band,
                          Engine::Vector2 padding) {
    _words = &words;
    _band = &band;
    _padding = padding;
    // The handlers hold a bare pointer to this object and are tied to the owner's life, so this
    // object must live as long as the owner.
    words.Changed += Bind(&owner, [this] { Fit(); });
    words.GetRectTransform()->RectChanged += Bind(&owner, [this] { OnRoomChanged(); });
    Fit();
}

void WordsBacking::Fit() {
    if (!_words || !_band) return;
    const std::string& text = _words->GetText();
    _fittedRoom = _words->GetRectTransform()->Width();
    const bool shown = !text.empty();
    if (_band->GetSceneObject()->ActiveSelf() != shown) _band->GetSceneObject()->SetActive(shown);
    // Words of 200 by 40 with a padding of 10 by 5 give a band of 220 by 50.
    if (shown) _band->SetSizeDelta(_words->PreferredSize(_fittedRoom) + _padding * 2);
}

void WordsBacking::OnRoomChanged() {
    if (_words && _words->GetRectTransform()->Width() != _fittedRoom) Fit();
}

} // namespace QudaPlatform
