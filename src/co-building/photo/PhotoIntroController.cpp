/*
 * Runs the photo's opening as two coroutines that the caller starts in turn: TakePhotoSequence up
 * to the undeveloped photo, then RevealPhotoSequence from there to the last tap. Each step awaits
 * the one before it, while tweens and confetti run alongside and fixed delays keep the steps in
 * time with them. Input reaches the coroutines through flags: OnUpdate polls the accelerometer and
 * sets _shakeDetected, the button sets _continuePressed, and the waits watch both.
 * TakePhotoSequence begins with ResetSequenceState, so the same object can play the opening again.
 */
#include "co-building/photo/PhotoIntroController.h"

#include "co-building/avatars/AvatarFullImage.h"
#include "co-building/themes/VarnelFranchiseData.h"
#include "engine/async/Wait.h"
#include "engine/core/Log.h"
#include "engine/device/Screen.h"
#include "engine/input/Input.h"
#include "engine/text/Format.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "ui-kit/button/Click.h"
#include "visualizer/confetti/ConfettiOptions.h"
#include "visualizer/confetti/ParticleEffects.h"

namespace QudaPlatform::CoBuilding {
namespace {

// Takes a handle to any component and switches the scene object it sits on. An unset handle is
// skipped, so a layout without that part still plays the rest of the sequence.
void SetActive(const auto& handle, bool active) {
    if (handle) handle->GetSceneObject()->SetActive(active);
}

void SetAlpha(const Handle<CanvasGroup>& group, float alpha) {
    if (group) group->SetAlpha(alpha);
}

} // namespace

// The click handler only raises a flag; WaitForTouchOrClick reads and clears it on a later frame.
// A particle effect assigned beforehand is kept, and one is created only when there is none.
void PhotoIntroController::OnCreate() {
    if (!_particleEffects) _particleEffects = ParticleEffects::Create(GetTransform());
    if (_continueButton) _continueButton->OnClick += Bind(this, [this] { _continuePressed = true; });
}

void PhotoIntroController::OnUpdate() {
    // Runs every frame, but returns before it reads the sensor unless a sequence has switched the
    // check on.
    CheckPhotoShakeInput();
    // The button shows only with the developed photo.
    if (_continueButton) Keys::AskForButton(Keys::CONFIRM, _continueButton->GetSceneObject());
}

// The lists are taken by value because the coroutine suspends before it uses them; references
// could outlive the caller's vectors.
Task<> PhotoIntroController::TakePhotoSequence(std::vector<Ref<Sprite>> avatars, std::vector<int> avatarIndexes) {
    Log::Info(Format("[PhotoIntro] TakePhotoSequence started with {0} avatars", avatars.size()));
    co_await NextFrame();
    Log::Info("[PhotoIntro] Setting up take photo UI containers");
    ResetSequenceState();
    SetActive(_takePhotoContainer, true);
    SetActive(_revealPhotoContainer, false);
    SetActive(_avatarsContainer, true);
    SetActive(_countDownParent, false);
    SetActive(_flashImage, false);
    Log::Info("[PhotoIntro] Arranging avatars using AvatarLayoutConfiguration");
    // Must come before AnimateAvatars, which takes the positions set here as the places where the
    // avatars come to rest.
    ArrangeAvatarsWithConfiguration(avatars, avatarIndexes);
    Log::Info("[PhotoIntro] Starting avatar animation");
    co_await AnimateAvatars(true);
    Log::Info("[PhotoIntro] Starting countdown animation");
    co_await AnimateCountDown(3);
    Log::Info("[PhotoIntro] Starting flash animation");
    co_await AnimateFlash();
    Log::Info("[PhotoIntro] TakePhotoSequence completed");
}

// Brings back the state that an earlier run changed: flags, countdown position, alphas, confetti
// and the shown sprite. The developed photo and the black background start at alpha 0, the
// undeveloped photo at 1.
void PhotoIntroController::ResetSequenceState() {
    Log::Info("[PhotoIntro] ResetSequenceState called - resetting all state for clean sequence start");
    _enableCheckShake = _shakeDetected = false;
    if (_countDownParent) {
        // The tween goes first, or one still running would move the countdown away again after the
        // position is restored. Before the first countdown there is no cached position, and the
        // object stays where the layout put it.
        Tweens::Kill(_countDownParent.Get());
        if (_countDownInitialPosition) {
            _countDownParent->SetLocalPosition(*_countDownInitialPosition);
            Log::Info(
                Format("[PhotoIntro] Reset countdown to cached initial position: {0}", *_countDownInitialPosition));
        }
    }
    SetAlpha(_revealPhotoContainer, 1);
    SetAlpha(_revealPhotoUndevelopedContainer, 1);
    SetAlpha(_bgBlack, 0);
    SetAlpha(_revealPhotoDevelopedContainer, 0);
    if (_particleEffects) _particleEffects->Hide();
    if (_revealedPhotoImage) _revealedPhotoImage->SetSprite(nullptr);
    Log::Info("[PhotoIntro] ResetSequenceState completed");
}

void PhotoIntroController::CleanUpAvatars() { AvatarLayoutManager::CleanUpAvatars(_userParents, _userImages); }

void PhotoIntroController::ArrangeAvatarsWithConfiguration(const std::vector<Ref<Sprite>>& avatars,
                                                           const std::vector<int>& indexes) {
    // Comes before the check for an empty list, so a run without avatars still cleans up those of
    // the run before.
    CleanUpAvatars();
    if (avatars.empty()) {
        Log::Info("[PhotoIntro] No avatars to arrange");
        return;
    }
    AvatarLayoutManager::ArrangementResult result = AvatarLayoutManager::ArrangeAvatars({
        .Avatars = avatars,
        .AvatarIndexes = indexes,
        .LayoutConfiguration = _avatarLayoutConfiguration.Get(),
        .Container = _avatarsContainer.Get(),
        .AvatarPrefab = _userImageTemplate ? &_userImageTemplate : nullptr,
        .FranchiseData = _franchiseData.Get(),
        .UseDisplayScaleFactor = true,
        .ApplyTabletAdjustment = true,
        .ComponentName = "PhotoIntroController",
    });
    // On failure no avatars are stored, and the sequence goes on to the countdown without them.
    if (!result.Success) return;
    _userParents = std::move(result.AvatarParents);
    _userImages = std::move(result.AvatarImages);
    // Hidden until AnimateAvatars calls Show on them along with their move, so they aren't seen at
    // their final places first.
    for (const Handle<AvatarFullImage>& image : _userImages) image->Hide({}, 0);
    Log::Info(Format("[PhotoIntro] Arranged {0} avatars using AvatarLayoutConfiguration", avatars.size()));
}

Task<> PhotoIntroController::AnimateAvatars(bool animateIn) {
    Log::Info(Format("[PhotoIntro] AnimateAvatars started - animateIn: {0}", animateIn));
    // The time the last avatar needs, as its move takes the longest: with 4 avatars, 3 * 0.1 + 0.5
    // = 0.8 s. The size becomes a float before the subtraction because an unsigned 0 - 1 would
    // wrap round; with no avatars the result is a pause of 0.4 s.
    const float total = (static_cast<float>(_userImages.size()) - 1) * 0.1f + 0.5f;
    Log::Info(Format("[PhotoIntro] Animation duration will be: {0}s", total));
    SetActive(_avatarsContainer, true);
    const float offset = Screen::Height() * 0.4f;
    for (int i = 0; i < static_cast<int>(_userParents.size()); ++i) {
        RectTransform* parent = _userParents[i];
        if (!parent) continue;
        const Vector3 p = parent->LocalPosition();
        // All moves start together and each lasts 0.1 s longer than the one before, so the avatars
        // arrive one after another: at 0.5 s, 0.6 s, 0.7 s and so on.
        const float duration = i * 0.1f + 0.5f;
        if (animateIn) {
            // The resting position p was read before this jump and stays the target. On a screen
            // 1000 high the offset is 400, so an avatar that rests at y = 50 starts at -400 and
            // rises 450.
            parent->SetLocalPosition({p.x, -offset, p.z});
            Tweens::LocalMove(parent, p, duration);
        } else {
            Tweens::LocalMove(parent, {p.x, p.y - offset, p.z}, duration);
        }
        if (i < static_cast<int>(_userImages.size()) && _userImages[i]) _userImages[i]->Show({}, animateIn ? 1 : 0);
    }
    Log::Info(Format("[PhotoIntro] Waiting for all avatar animations to complete ({0}ms)", total * 1000));
    // The tweens aren't awaited one by one; this delay matches the longest of them, so a change to
    // the durations above has to be made in total as well.
    co_await Delay(total);
    Log::Info("[PhotoIntro] AnimateAvatars completed");
}

// The drop is 300 units of a screen 1200 units high, as on a canvas that scales with the screen: 300 points would
// take the digit off the bottom of a phone held sideways.
float PhotoIntroController::CountDownDrop() const {
    // On a parent 600 units high the drop is 300 * 600 / 1200 = 150, a quarter of the height as on
    // any other. Without a parent rectangle it is the plain 300.
    constexpr float DROP = 300, SCREEN_HEIGHT = 1200;
    const RectTransform* screen = _countDownParent ? _countDownParent->ParentRect() : nullptr;
    return screen ? DROP * screen->Height() / SCREEN_HEIGHT : DROP;
}

// Each digit takes about a second: it stands for 0.5 s, drops for 0.4 s and has 0.1 s left over.
// From 3 that makes about 3 s; without _countDownParent the method ends at once and the flash
// follows directly.
Task<> PhotoIntroController::AnimateCountDown(int countDown) {
    Log::Info(Format("[PhotoIntro] AnimateCountDown started with value: {0}", countDown));
    if (!_countDownParent) co_return;
    SetActive(_countDownParent, true);
    Tweens::Kill(_countDownParent.Get());
    // Read only on the first run. A finished countdown leaves the object at the bottom of its last
    // drop, and caching that would start every later run too low.
    if (!_countDownInitialPosition) {
        _countDownInitialPosition = _countDownParent->LocalPosition();
        Log::Info(Format("[PhotoIntro] Cached countdown initial position: {0}", *_countDownInitialPosition));
    }
    const Vector3 start = *_countDownInitialPosition;
    _countDownParent->SetLocalPosition(start);
    for (; countDown > 0; --countDown) {
        Log::Info(Format("[PhotoIntro] Countdown: {0}", countDown));
        // Puts the object back up after the drop of the previous digit, before the new number is
        // set.
        _countDownParent->SetLocalPosition(start);
        if (_countDownText) _countDownText->SetText(std::to_string(countDown));
        co_await Delay(0.5f);
        const Vector3 at = _countDownParent->LocalPosition();
        Tweens::LocalMove(_countDownParent, {at.x, at.y - CountDownDrop(), at.z}, 0.4f).SetEase(Ease::InOutQuad);
        // Must stay longer than the 0.4 s move, or the tween would still be pulling the object
        // down when the next digit is placed at the start.
        co_await Delay(0.5f);
    }
    SetActive(_countDownParent, false);
    Log::Info("[PhotoIntro] AnimateCountDown completed");
}

// The flash fades over 2 s while the undeveloped photo comes up beneath it in about 0.1 s. The 2 s
// delay starts after that, so the fade is over before the method ends.
Task<> PhotoIntroController::AnimateFlash() {
    Log::Info("[PhotoIntro] AnimateFlash started");
    SetActive(_flashImage, true);
    SetActive(_takePhotoContainer, false);
    SetActive(_revealPhotoContainer, true);
    Log::Info("[PhotoIntro] Starting flash fade animation");
    if (_flashImage) {
        const Color color = _flashImage->GetColor();
        _flashImage->SetColor({color.r, color.g, color.b, 1});
        Tweens::Fade(_flashImage.Get(), 0, 2).SetEase(Ease::Flash);
    }
    Log::Info("[PhotoIntro] Calling ShowUndevelopedPhoto");
    co_await ShowUndevelopedPhoto();
    Log::Info("[PhotoIntro] Waiting 2000ms for flash animation to complete");
    co_await Delay(2.0f);
    Log::Info("[PhotoIntro] AnimateFlash completed");
}

Task<> PhotoIntroController::ShowUndevelopedPhoto() {
    Log::Info("[PhotoIntro] ShowUndevelopedPhoto started");
    SetActive(_takePhotoContainer, false);
    SetActive(_revealPhotoContainer, true);
    // ResetSequenceState left this alpha at 1; it has to start from 0 for the fade below to show.
    SetAlpha(_revealPhotoContainer, 0);
    SetAlpha(_bgBlack, 0);
    SetActive(_revealPhotoUndevelopedContainer, true);
    SetActive(_revealPhotoDevelopedContainer, false);
    Log::Info("[PhotoIntro] Starting fade in animation for undeveloped photo");
    if (_revealPhotoContainer) co_await Tweens::Fade(_revealPhotoContainer.Get(), 1, 0.1f);
    Log::Info("[PhotoIntro] Enabling shake detection");
    SetEnableCheckShake(true);
    Log::Info("[PhotoIntro] ShowUndevelopedPhoto completed");
}

// Clears a detected shake whether it switches the check on or off, so no wait begins with a shake
// left over from before.
void PhotoIntroController::SetEnableCheckShake(bool enable) {
    Log::Info(Format("[PhotoIntro] SetEnableCheckShake called - enable: {0}", enable));
    _shakeDetected = false;
    _enableCheckShake = enable;
    Log::Info(Format("[PhotoIntro] State after SetEnableCheckShake - _shakeDetected: {0}, _enableCheckShake: {1}",
                     _shakeDetected, _enableCheckShake));
}

void PhotoIntroController::CheckPhotoShakeInput() {
    if (!_enableCheckShake) return;
    // The magnitude covers all directions, so it doesn't matter how the device is held. A reading
    // of (0, 1.5, 1.5) gives about 2.12 and counts as a shake; (0, 1, 1) gives about 1.41 and
    // doesn't.
    const float magnitude = Input::Acceleration().Magnitude();
    if (magnitude <= SHAKE_THRESHOLD) return;
    Log::Info(Format("[PhotoIntro] Device shake detected - acceleration magnitude: {0}", magnitude));
    TriggerEnableShakeDetected();
}

// A shake counts once: detecting it switches the test off.
void PhotoIntroController::TriggerEnableShakeDetected() {
    Log::Info("[PhotoIntro] TriggerEnableShakeDetected called - SHAKE DETECTED!");
    _enableCheckShake = false;
    _shakeDetected = true;
    Log::Info(Format("[PhotoIntro] State after shake trigger - _shakeDetected: {0}, _enableCheckShake: {1}",
                     _shakeDetected, _enableCheckShake));
}

Task<> PhotoIntroController::RevealPhotoSequence(Ref<Sprite> photoSprite) {
    const std::string name = photoSprite ? photoSprite->Name : "null";
    Log::Info("[PhotoIntro] RevealPhotoSequence started with photoTexture: " + name);
    // Only shakes from here on count, not one during the flash.
    SetEnableCheckShake(true);
    co_await NextFrame();
    Log::Info(Format("[PhotoIntro] Current state - _shakeDetected: {0}, _enableCheckShake: {1}", _shakeDetected,
                     _enableCheckShake));
    // The two that lose run out by themselves.
    CancellationTokenSource losers;
    // Whichever comes first develops the photo: a shake, the timeout or a tap. A device without an
    // accelerometer therefore gets past this point too.
    co_await WhenAny({WaitUntil(Bind(this, [this] { return _shakeDetected; }), losers.Token()),
                      Delay(DEVELOP_TIMEOUT, losers.Token()), WaitForTouchOrClick()});
    losers.Cancel();
    Log::Info("[PhotoIntro] Shake detected! Proceeding with photo reveal");
    // After a tap or the timeout the check is still on; this stops OnUpdate from reading the
    // sensor while the photo develops.
    SetEnableCheckShake(false);
    Log::Info("[PhotoIntro] Calling ShowDevelopedPhoto");
    co_await ShowDevelopedPhoto(photoSprite);
    Log::Info("[PhotoIntro] RevealPhotoSequence completed");
    co_await WaitForTouchOrClick();
}

Task<> PhotoIntroController::ShowDevelopedPhoto(Ref<Sprite> photoSprite) {
    Log::Info("[PhotoIntro] ShowDevelopedPhoto started with photoTexture: " +
              (photoSprite ? photoSprite->Name : std::string("null")));
    SetActive(_takePhotoContainer, false);
    SetActive(_revealPhotoContainer, true);
    SetAlpha(_revealPhotoContainer, 1);
    SetActive(_revealPhotoUndevelopedContainer, true);
    SetActive(_revealPhotoDevelopedContainer, false);
    SetActive(_revealedPhotoImage, true);
    SetAlpha(_revealPhotoDevelopedContainer, 0);
    SetAlpha(_bgBlack, 0);
    Log::Info(Format("[PhotoIntro] Starting undeveloped photo fade out ({0}ms)", 1000));
    // The swap of the two photos waits for this fade, so it happens with the black background
    // fully in and the developed container still at alpha 0.
    if (_bgBlack) co_await Tweens::Fade(_bgBlack.Get(), 1, 1);
    Log::Info("[PhotoIntro] Setting up developed photo display");
    SetActive(_revealPhotoUndevelopedContainer, false);
    if (_revealedPhotoImage) _revealedPhotoImage->SetSprite(photoSprite);
    SetActive(_revealPhotoDevelopedContainer, true);
    Log::Info("[PhotoIntro] Starting particle effect animation");
    // Not awaited, because the confetti has to fall while the photo fades in. Its 4 s match the 1
    // s delay and 3 s fade below.
    PlayConfetti().Forget();
    Log::Info(Format("[PhotoIntro] Starting developed photo fade in ({0}ms)", 4000));
    co_await Delay(1.0f);
    if (_revealPhotoDevelopedContainer) co_await Tweens::Fade(_revealPhotoDevelopedContainer.Get(), 1, 3);
    Log::Info("[PhotoIntro] ShowDevelopedPhoto completed");
}

Task<> PhotoIntroController::PlayConfetti() {
    if (_particleEffects) {
        _particleEffects->SetConfettiOptions(PhotoConfettiOptions{});
        if (_confettiImage) {
            _confettiImage->SetTexture(_particleEffects->GetRenderTexture());
            _confettiImage->SetColor(Color::White);
        }
        _particleEffects->Show();
    }
    // Nothing awaits this coroutine, so the token ties it to the component's life; without it, the
    // line below could run on a destroyed object. Clearing the colour hides only the image, and
    // the effect itself runs until Hide is called on it.
    co_await Delay(4.0f, DestroyCancellationToken());
    if (_confettiImage) _confettiImage->SetColor(Color::Clear);
}

Task<> PhotoIntroController::WaitForTouchOrClick() {
    Log::Info("[PhotoIntro] WaitForTouchOrClick started - waiting for user input to continue");
    // A press of the button before the wait, while the photo still fades in, counts no more than a tap then does.
    _continuePressed = false;
    while (true) {
        // A frame passes before the first test, so a press made in the frame that starts the wait
        // can't also end it.
        co_await NextFrame(DestroyCancellationToken());
        // Reads and clears the flag in one step, so one press ends one wait.
        if (std::exchange(_continuePressed, false)) {
            Log::Info("[PhotoIntro] Continue button pressed");
            break;
        }
        // Only the start of the first touch counts; a finger that was already down when the wait
        // began doesn't end it. The count is tested first because GetTouch(0) needs a touch to
        // exist.
        if (Input::TouchCount() > 0 && Input::GetTouch(0).Phase == TouchPhase::Began) {
            Log::Info("[PhotoIntro] Touch input detected on device");
            break;
        }
        if (Input::GetKeyDown(KeyCode::Mouse0)) {
            Log::Info("[PhotoIntro] Mouse click detected");
            break;
        }
    }
    Log::Info("[PhotoIntro] WaitForTouchOrClick completed - user input received");
}

// Clears the screen of both stages but leaves the shake flags alone and doesn't stop a sequence
// that is still running, which would go on to show its containers again.
void PhotoIntroController::HideAllContainers() {
    Log::Info("[PhotoIntro] HideAllContainers called");
    SetActive(_takePhotoContainer, false);
    SetActive(_revealPhotoContainer, false);
    Log::Info("[PhotoIntro] Stopping particle effects");
    if (_particleEffects) _particleEffects->Hide();
    CleanUpAvatars();
}

void PhotoIntroController::SetContinueButtonText(const std::string& text) {
    if (_continueButton) _continueButton->SetText(text);
}

void PhotoIntroController::SetPhotoUndevelopedText(const std::string& title, const std::string& description) {
    Log::Info("[PhotoIntro] SetPhotoUndevelopedText - Title: '" + title + "', Description: '" + description + "'");
    if (_revealPhotoUndevelopedTextTitle) _revealPhotoUndevelopedTextTitle->SetText(title);
    if (_revealPhotoUndevelopedTextDescription) _revealPhotoUndevelopedTextDescription->SetText(description);
}

} // namespace QudaPlatform::CoBuilding
