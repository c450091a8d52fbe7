#pragma once

#include <optional>
#include <string>
#include <vector>

#include "co-building/avatars/AvatarLayoutManager.h"
#include "engine/async/Task.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui-kit/button/ConfigurableButton.h"

namespace QudaPlatform {
class ParticleEffects;
}

namespace QudaPlatform::CoBuilding {

class AvatarFullImage;
class VarnelFranchiseData;

/// The first two stages of the group photo: the builders rise into view, a countdown from 3, a flash and an
/// undeveloped photo; then a shake or a tap develops it, and it fades in with confetti until a last tap.
class PhotoIntroController final : public UiComponent {
public:
    /// How long the undeveloped photo waits for a shake or a tap before it develops by itself.
    static constexpr Seconds DEVELOP_TIMEOUT = 5s;
    /// A reading above this, in g, is a shake; at rest the device reads about 1.
    static constexpr float SHAKE_THRESHOLD = 2;

    Handle<RectTransform> _takePhotoContainer;
    Handle<RectTransform> _avatarsContainer;
    Ref<AvatarLayoutConfiguration> _avatarLayoutConfiguration;
    ObjectTemplate _userImageTemplate;
    Handle<const VarnelFranchiseData> _franchiseData;
    Handle<Image> _flashImage;
    Handle<RectTransform> _countDownParent;
    Handle<Text> _countDownText;
    Handle<CanvasGroup> _revealPhotoContainer;
    Handle<Text> _revealPhotoUndevelopedTextTitle;
    Handle<Text> _revealPhotoUndevelopedTextDescription;
    Handle<CanvasGroup> _revealPhotoUndevelopedContainer;
    Handle<CanvasGroup> _bgBlack;
    Handle<CanvasGroup> _revealPhotoDevelopedContainer;
    Handle<Image> _revealedPhotoImage;
    /// Says that the developed photo waits for a tap, and takes one; Return presses it too.
    Handle<ConfigurableButton> _continueButton;
    Handle<RawImage> _confettiImage;
    Handle<ParticleEffects> _particleEffects;

    /// Ends with the undeveloped photo on the screen.
    Task<> TakePhotoSequence(std::vector<Ref<Sprite>> avatars, std::vector<int> avatarIndexes);
    /// Ends after the builder's tap on the developed photo.
    Task<> RevealPhotoSequence(Ref<Sprite> photoSprite);
    void HideAllContainers();
    void SetPhotoUndevelopedText(const std::string& title, const std::string& description);
    void SetContinueButtonText(const std::string& text);
    void SetFranchiseData(const VarnelFranchiseData* franchiseData) { _franchiseData = franchiseData; }
    void CleanUpAvatars();

    bool IsShakeCheckEnabled() const { return _enableCheckShake; }
    const std::vector<Handle<AvatarFullImage>>& Avatars() const { return _userImages; }

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override { CleanUpAvatars(); }

private:
    void ResetSequenceState();
    void ArrangeAvatarsWithConfiguration(const std::vector<Ref<Sprite>>& avatars, const std::vector<int>& indexes);
    Task<> AnimateAvatars(bool animateIn);
    Task<> AnimateCountDown(int countDown);
    /// How far each digit drops, in the countdown's own units.
    float CountDownDrop() const;
    Task<> AnimateFlash();
    Task<> ShowUndevelopedPhoto();
    Task<> ShowDevelopedPhoto(Ref<Sprite> photoSprite);
    Task<> PlayConfetti();
    Task<> WaitForTouchOrClick();
    void SetEnableCheckShake(bool enable);
    void TriggerEnableShakeDetected();
    void CheckPhotoShakeInput();

    std::vector<Handle<RectTransform>> _userParents;
    std::vector<Handle<AvatarFullImage>> _userImages;
    bool _enableCheckShake = false;
    bool _shakeDetected = false;
    bool _continuePressed = false;
    std::optional<Vector3> _countDownInitialPosition;
};

} // namespace QudaPlatform::CoBuilding
