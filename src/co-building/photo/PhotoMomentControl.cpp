/*
 * Runs the group photo: a data object holds the session, the dressing and the pictures, and a
 * control drives the view and the host with them. TakePhotoSequence fixes the party, lets the view
 * play its sequence, composes a plain picture and opens the editor on it. Saving composes a second
 * picture with stickers and frame, writes it as a PNG and queues its path for the host. The host
 * is asked about one file at a time, and OnPhotoSaved moves the queue on. The step picture from
 * one composition is passed into the next.
 */
#include <algorithm>
#include <deque>
#include <filesystem>

#include "co-building/configuration/VarnelConfiguration.h"
#include "co-building/photo/IPhotoMomentControl.h"
#include "co-building/photo/PhotoMomentOverlayData.h"
#include "co-building/photo/PhotoMomentPresentation.h"
#include "co-building/photo/PhotoMomentScreenshotManager.h"
#include "co-building/photo/snackbar/SnackbarPresentation.h"
#include "co-building/photo/stickers/StickerController.h"
#include "co-building/protocol/Builder.h"
#include "co-building/protocol/Session.h"
#include "co-building/themes/AvatarDataManager.h"
#include "co-building/themes/VarnelFranchiseData.h"
#include "co-building/ui/LocalizationServiceExtensions.h"
#include "co-building/vocabulary/VarnelAgentFactory.h"
#include "co-building/vocabulary/VarnelExperienceEvents.h"
#include "co-building/vocabulary/VarnelTrackingEvents.h"
#include "engine/core/Log.h"
#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"
#include "engine/text/DateTime.h"
#include "framework/helpers/TextureExtensions.h"
#include "services/events/PlatformEvents.h"
#include "services/tracking/TrackingEvents.h"
#include "services/tracking/TrackingService.h"

namespace QudaPlatform::CoBuilding {
namespace {

/// The group photo's data: the session's builders, the photographed step, the chosen dressing and the pictures made
/// so far, which it owns.
class PhotoMomentAbstraction final : public Abstraction {
public:
    explicit PhotoMomentAbstraction(CreatePhotoMomentOptions options) : _options(std::move(options)) {}

    CoBuilding::VarnelFranchiseData* VarnelFranchiseData() const { return _options.VarnelFranchiseData; }
    ILocalizationService* LocalizationService() const { return _options.LocalizationService; }
    BiStep* ImageStep() const { return _options.ImageStep; }
    IVarnelImageService* ImageService() const { return _options.ImageService; }
    const std::string& ImagePrefix() const { return _options.ImagePrefix; }
    const std::shared_ptr<Session>& SessionData() const { return _options.SessionData; }
    ITrackingService* TrackingService() const { return _options.TrackingService; }
    const std::shared_ptr<const IPhotoMomentOverlayData>& PhotoMomentOverlayData() const {
        return _photoMomentOverlayData;
    }
    bool HasPhotoMomentOverlayData() const { return _photoMomentOverlayData != nullptr; }
    /// Nothing in the moment sets it.
    std::string CurrentScreenshotFilePath;

    /// Every builder of the session, connected or not, in the server's order.
    std::vector<Ref<Sprite>> GetAvatarSprites() const {
        // A null entry is skipped, and two builders with the same avatar both appear. Missing
        // session or avatar data gives an empty list.
        std::vector<Ref<Sprite>> sprites;
        const IAvatarsData* avatars = VarnelFranchiseData() ? VarnelFranchiseData()->GetAvatarsData() : nullptr;
        if (!SessionData() || !avatars) return sprites;
        for (const auto& builder : SessionData()->Builders())
            if (builder) sprites.push_back(avatars->GetIcon(builder->AvatarIndex).FullIcon);
        return sprites;
    }
    std::vector<int> GetAvatarIndexes() const {
        std::vector<int> indexes;
        // The same conditions as in GetAvatarSprites, so that both lists keep the same length and
        // order. Builders with avatar 4, a null entry and avatar 7 give the indexes 4 and 7 next
        // to two sprites. Change the two methods together.
        if (!SessionData() || !(VarnelFranchiseData() && VarnelFranchiseData()->GetAvatarsData())) return indexes;
        for (const auto& builder : SessionData()->Builders())
            if (builder) indexes.push_back(builder->AvatarIndex);
        return indexes;
    }

    const Ref<Sprite>& StepSprite() const { return _stepSprite; }
    // The setters take ownership: the sprite held before is destroyed together with its texture,
    // so nobody may go on using it after the call.
    void SetStepSprite(Ref<Sprite> sprite) { Replace(_stepSprite, std::move(sprite)); }
    const Ref<Sprite>& SnapshotSprite() const { return _snapshotSprite; }
    void SetSnapshotSprite(Ref<Sprite> sprite) { Replace(_snapshotSprite, std::move(sprite)); }
    const Ref<Sprite>& SnapshotSpriteWithStickers() const { return _snapshotSpriteWithStickers; }
    void SetSnapshotSpriteWithStickers(Ref<Sprite> sprite) { Replace(_snapshotSpriteWithStickers, std::move(sprite)); }

    /// The PNG's path in the data folder, or nothing when it could not be written.
    std::optional<std::string> SaveSpriteToDisk(const Ref<Sprite>& sprite) const {
        if (!sprite) {
            Log::Error("PhotoMomentAbstraction: SaveSpriteToDisk called with null sprite.");
            return std::nullopt;
        }
        // Choosing a name and writing the file can both throw; either way the caller sees the same
        // empty result as for a null sprite.
        try {
            const std::filesystem::path path = FreePathFor(DateTime::Now());
            // The cast is not checked, so the sprite's texture has to be a Texture2D.
            SaveAsPNG(static_cast<Texture2D*>(sprite->Texture.Get()), path);
            Log::Info("Saved RenderTexture to: " + path.string());
            return path.string();
        } catch (const std::exception& error) {
            Log::Error(std::string("PhotoMomentAbstraction: the photo could not be written: ") + error.what());
            return std::nullopt;
        }
    }

    void Construct() override {
        Abstraction::Construct();
        // The dressing is chosen once, here, and does not change for the rest of the moment.
        ChooseOverlay();
    }

    void Dispose() override {
        // Setting null goes through Replace, which destroys the picture and its texture.
        SetStepSprite(nullptr);
        SetSnapshotSprite(nullptr);
        SetSnapshotSpriteWithStickers(nullptr);
        if (_photoMomentOverlayDataManager) _photoMomentOverlayDataManager->ClearAllCachedData();
        _photoMomentOverlayDataManager = nullptr;
        Abstraction::Dispose();
    }

private:
    static void Replace(Ref<Sprite>& field, Ref<Sprite> sprite) {
        // Compose hands the step sprite to the screenshot manager and stores the one that comes
        // back. If that is the same sprite, going on would destroy it and then keep it.
        if (field == sprite) return;
        if (field) {
            // The texture is destroyed explicitly, and first, while the sprite still leads to it.
            // A sprite whose texture is used elsewhere must therefore not be given to these
            // setters.
            if (field->Texture) field->Texture->Destroy();
            field->Destroy();
        }
        field = std::move(sprite);
    }

    // The sub-model id comes from the server: whatever it holds, the photo stays a file of the data folder. A second
    // photo within the same second gets a number rather than replacing the first.
    std::filesystem::path FreePathFor(const DateTime& now) const {
        std::string prefix = Files::SafeName(ImagePrefix());
        // Colons are replaced in addition to what SafeName does.
        std::ranges::replace(prefix, ':', '_');
        // The time goes down to the second, so two photos of one step in the same second share
        // this stem.
        const std::string stem = prefix + "_celebration_composed_" + now.ToString("yyyyMMdd_HHmmss");
        const std::filesystem::path folder = Folders::Persistent();
        std::filesystem::path path = folder / (stem + ".png");
        // The first photo has no number and counting starts at 2: when stem.png and stem_2.png
        // exist, the result is stem_3.png.
        for (int n = 2; Files::Exists(path); ++n) path = folder / (stem + "_" + std::to_string(n) + ".png");
        return path;
    }

    // Finds the dressing for this session. On each early return the overlay data stays null, and
    // the photo is made without a dressing.
    void ChooseOverlay() {
        if (!_options.VarnelConfiguration) {
            Log::Info("[PhotoMomentAbstraction] VarnelConfiguration is null, skipping PhotoMomentOverlayDataManager "
                      "initialization.");
            return;
        }
        _photoMomentOverlayDataManager = PhotoMomentOverlayDataManager::LoadFromResources();
        if (!_photoMomentOverlayDataManager) {
            Log::Warning("[PhotoMomentAbstraction] Failed to load PhotoMomentOverlayDataManager from resources.");
            return;
        }
        // This has to precede GetOverlayData, since it decides which entries are switched on at
        // this moment.
        _photoMomentOverlayDataManager->InitFromConfigs(*_options.VarnelConfiguration);
        Log::Info("[PhotoMomentAbstraction] PhotoMomentOverlayDataManager initialized with configuration.");
        const std::string sku = SessionData() ? SessionData()->ProductNumber : "";
        const std::string themeId = VarnelFranchiseData() ? VarnelFranchiseData()->ThemeId() : "";
        // An entry with the wildcard as its Sku would fit an empty number too, so a session
        // without a product number stops before the lookup.
        if (sku.empty()) return;
        _photoMomentOverlayData = _photoMomentOverlayDataManager->GetOverlayData(sku, themeId);
        Log::Info(std::string("[PhotoMomentAbstraction] ") +
                  (_photoMomentOverlayData ? "PhotoMomentOverlayData loaded for SKU: "
                                           : "No PhotoMomentOverlayData found for SKU: ") +
                  sku + ", ThemeId: " + themeId);
    }

    CreatePhotoMomentOptions _options;
    // Kept after the lookup so that Dispose can clear the data cached by its entries.
    Ref<PhotoMomentOverlayDataManager> _photoMomentOverlayDataManager;
    // Null when no dressing applies. The control hands it on to the view and the screenshot
    // manager.
    std::shared_ptr<const IPhotoMomentOverlayData> _photoMomentOverlayData;
    // Null until the first composition, which supplies it; later ones receive it as their step
    // image.
    Ref<Sprite> _stepSprite;
    // The plain picture shown in the reveal and in the editor.
    Ref<Sprite> _snapshotSprite;
    // The picture of the latest save. The next save replaces it, while the files already written
    // stay as they are.
    Ref<Sprite> _snapshotSpriteWithStickers;
};

/// Runs the group photo from the countdown to the editor and saves the picture through the host.
class PhotoMomentControl final : public Control<IPhotoMomentPresentation, PhotoMomentAbstraction>,
                                 public virtual IPhotoMomentControl {
public:
    using Control::Control;

    // Starts the coroutine without waiting for it: the caller is not told when it ends, and the
    // outcome shows in the view or in the events raised to the parent.
    void StartTakePhotoSequence() override { TakePhotoSequence().Forget(); }

    void Show(Action<> onComplete) override {
        if (ITrackingService* tracking = Abstraction->TrackingService()) tracking->UpdateScreen("PhotoMoment Intro");
        Presentation->Show(std::move(onComplete));
    }
    void ShowImmediate(Action<>) override { Presentation->ShowImmediate(); }
    void Hide(Action<> onComplete) override { Presentation->Hide(std::move(onComplete)); }
    void HideImmediate(Action<>) override { Presentation->HideImmediate(); }

protected:
    void Construct() override {
        Control::Construct();
        // The manager and the view both receive the overlay data here and not again, so the
        // abstraction must have chosen it before this runs.
        _screenshotManager = std::make_unique<PhotoMomentScreenshotManager>(
            Abstraction->ImageStep(), Abstraction->ImageService(), Abstraction->VarnelFranchiseData(),
            Abstraction->PhotoMomentOverlayData(), Abstraction->ImagePrefix());
        Presentation->SetFranchiseData(Abstraction->VarnelFranchiseData(), Abstraction->PhotoMomentOverlayData().get());
        // Close and skip lead to the same handler: both leave the editor without saving.
        Presentation->EditPhotoCloseButtonClicked += Bind(this, &PhotoMomentControl::RaiseClose);
        Presentation->EditPhotoSaveSkipButtonClicked += Bind(this, &PhotoMomentControl::RaiseClose);
        Presentation->EditPhotoSaveButtonClicked += Bind(this, &PhotoMomentControl::OnSave);
        Presentation->EditPhotoQuickSaveButtonClicked += Bind(this, &PhotoMomentControl::OnQuickSave);
        Presentation->ButtonClicked += Bind(this, &PhotoMomentControl::OnButtonClicked);
        Presentation->StickerActionOccurred += Bind(this, &PhotoMomentControl::OnStickerAction);
    }

    void OnDispose() override {
        Presentation->ButtonClicked -= Bind(this, &PhotoMomentControl::OnButtonClicked);
        Presentation->StickerActionOccurred -= Bind(this, &PhotoMomentControl::OnStickerAction);
        if (_screenshotManager) _screenshotManager->Cleanup();
        // Drops the references to the builders' sprites.
        _photographed.reset();
    }

    // Answers two requests, for the view and for the control itself; other requests get null.
    DebugAnswer OnHandleDebugRequest(const DebugRequest& request) override {
        if (request.As<DebugRequestPhotoMomentPresentationInstance>())
            return DebugRequestResult<PhotoMomentPresentation*>::Of(Presentation.Get());
        if (request.As<DebugRequestPhotoMomentControlInstance>())
            return DebugRequestResult<IPhotoMomentControl*>::Of(this);
        return nullptr;
    }

private:
    // The whole course of one photo. The picture is composed after the view's own sequence has
    // ended, but with the builders read before it began, so somebody leaving in between is still
    // in the photo.
    Task<> TakePhotoSequence() {
        // Each photo is of the party as it stands when it is taken.
        _photographed.reset();
        // This refers to the list held in _photographed, not to a copy, so it is valid until that
        // is reset.
        const Photographed& builders = Builders();
        co_await Presentation->TakePhotoSequence(builders.Sprites, builders.Indexes);
        // Without a photo there is nothing to reveal: the moment tells the builder and closes.
        if (!Compose({}, false)) {
            ShowSaveFailed();
            co_return RaiseClose();
        }
        // The reveal and the editor both show the plain picture. Stickers and frame are composed
        // in when the photo is saved, since the view still lets the builder move them.
        co_await Presentation->RevealPhotoSequence(Abstraction->SnapshotSprite());
        co_await Presentation->ShowEditPhotoSequence(Abstraction->SnapshotSprite());
        // Reported after the editor has appeared, not when the sequence starts.
        if (ITrackingService* tracking = Abstraction->TrackingService()) tracking->UpdateScreen("PhotoMoment Edit");
    }

    /// The revealed photo, or with `framed` the one with stickers and frame that is saved. False without a picture.
    bool Compose(const std::vector<StickerSnapshotData>& stickers, bool framed) {
        // The reveal and later saves get the same builders here, because the list is read once per
        // photo.
        const Photographed& builders = Builders();
        const std::optional<ComposedSnapshotResults> result =
            _screenshotManager->TakeComposedSnapshot({.ShowFrame = framed,
                                                      .AvatarSprites = builders.Sprites,
                                                      .AvatarIndexes = builders.Indexes,
                                                      .StepImage = Abstraction->StepSprite(),
                                                      .Stickers = stickers});
        // Returns before touching the abstraction, so a failed composition leaves the earlier
        // pictures in place.
        if (!result || !result->ComposedSnapshotSprite) return false;
        // Stored for the next call, which passes it as StepImage. The first call passes null
        // there.
        Abstraction->SetStepSprite(result->StepImageSnapshotSprite);
        if (framed)
            Abstraction->SetSnapshotSpriteWithStickers(result->ComposedSnapshotSprite);
        else
            Abstraction->SetSnapshotSprite(result->ComposedSnapshotSprite);
        return true;
    }

    // Closes the moment whether or not the save worked, and does not wait for the host's answer.
    void OnSave(const std::vector<StickerSnapshotData>& stickers) {
        GenerateAndSavePhotoMomentComposedScreenshotSprite(stickers);
        RaiseClose();
    }
    // Does the same save but leaves the editor open, so several saves can follow each other and
    // wait in _unsaved.
    void OnQuickSave(const std::vector<StickerSnapshotData>& stickers) {
        GenerateAndSavePhotoMomentComposedScreenshotSprite(stickers);
    }

    // Composes, writes and queues one file. A failed composition and a failed write end alike: the
    // builder is told, and nothing enters the queue.
    void GenerateAndSavePhotoMomentComposedScreenshotSprite(const std::vector<StickerSnapshotData>& stickers) {
        const std::optional<std::string> path =
            Compose(stickers, true) ? Abstraction->SaveSpriteToDisk(Abstraction->SnapshotSpriteWithStickers())
                                    : std::nullopt;
        if (!path) return ShowSaveFailed();
        _unsaved.push_back(*path);
        // A length of 1 means that no request was pending. With a second quick save the length is
        // 2, so its file waits until OnPhotoSaved has removed the first and asks again.
        if (_unsaved.size() == 1) AskHostToSave();
    }

    // The host keeps one answer pending at a time, so each file waits for the answer about the one before.
    void AskHostToSave() {
        // The path stays at the front of the queue while the host works on it; OnPhotoSaved relies
        // on that to know which file the answer is about.
        RaiseToParent(SavePhotoToLibraryEventArgument(_unsaved.front(), Bind(this, &PhotoMomentControl::OnPhotoSaved)));
    }

    void OnPhotoSaved(bool success) {
        // An answer with nothing in the queue is ignored, as front() on an empty deque is
        // undefined.
        if (_unsaved.empty()) return;
        // A copy, because pop_front destroys the string in the queue and the path is still needed
        // below.
        const std::string path = _unsaved.front();
        _unsaved.pop_front();
        if (success) {
            Track("vn-photomoment-save-photo-success");
            RaiseToParent(SnackbarShowEvent(Text("PhotoMoment/PhotoSaved"), SnackbarPresentation::IconSuccess));
            try {
                // After a success the file in the data folder has served its purpose. If it cannot
                // be deleted this is just logged, as the photo has reached the library and the
                // builder has already been told so.
                Files::Delete(path);
            } catch (const std::exception& error) {
                Log::Error("[PhotoMomentControl] Failed to delete temporary file " + path + ": " + error.what());
            }
        } else {
            // A failed file is not deleted and not queued again.
            ShowSaveFailed();
            Track("vn-photomoment-save-photo-fail");
        }
        // Asked after a success and after a failure, so that one bad file does not hold up those
        // behind it.
        if (!_unsaved.empty()) AskHostToSave();
    }

    void ShowSaveFailed() {
        RaiseToParent(SnackbarShowEvent(Text("PhotoMoment/PhotoSaveFailed"), SnackbarPresentation::IconError));
    }

    void RaiseClose() { RaiseToParent(PhotoMomentEditCloseButtonClickedEventArgument{}); }

    // Tracking is optional: without a service the event is dropped.
    void Track(const std::string& label) {
        if (ITrackingService* tracking = Abstraction->TrackingService())
            tracking->TrackEvent(ButtonClick{.Label = label});
    }

    void OnButtonClicked(const std::string& label) {
        Track(label);
        Log::Info("[PhotoMomentControl] Tracked button click: " + label);
    }

    void OnStickerAction(StickerController* sticker, const std::string& action) {
        // Both checks are needed, since the tracking event and the log line below read the id from
        // the sticker's data.
        if (!sticker || !sticker->GetStickerData()) {
            Log::Warning("[PhotoMomentControl] Cannot track sticker action " + action +
                         " - sticker or sticker data is null");
            return;
        }
        if (ITrackingService* tracking = Abstraction->TrackingService())
            tracking->TrackEvent(
                PhotoMomentStickerPlacement{.StickerId = sticker->GetStickerData()->Id(), .Action = action});
        Log::Info("[PhotoMomentControl] Tracked sticker action: " + action +
                  " for sticker: " + sticker->GetStickerData()->Id());
    }

    std::string Text(const std::string& key) const {
        return LocalizationServiceExtensions::GetStringWithFallback(Abstraction->LocalizationService(), key, "");
    }

    /// The builders in front of the camera.
    struct Photographed {
        // Parallel to Indexes: the same position in both lists means the same builder.
        std::vector<Ref<Sprite>> Sprites;
        std::vector<int> Indexes;
    };

    // The builders are read from the session as the photo is taken: its reveal, its editor and every file saved of it
    // show the same party, also when somebody has left since.
    const Photographed& Builders() {
        // Reads the session on the first call after a reset; later calls return the stored party.
        // TakePhotoSequence resets it for a new photo, and OnDispose at the end.
        if (!_photographed)
            _photographed = Photographed{Abstraction->GetAvatarSprites(), Abstraction->GetAvatarIndexes()};
        return *_photographed;
    }

    // Created in Construct, as it needs the overlay data that the abstraction has chosen.
    std::unique_ptr<PhotoMomentScreenshotManager> _screenshotManager;
    std::optional<Photographed> _photographed;
    /// Written and waiting for the host, the one it was asked about first.
    std::deque<std::string> _unsaved;
};

// Puts the view, the data and the control together for a request. The control gets the request's
// parent and raises its close, save and snackbar events towards it.
const AgentKind<IPhotoMomentControl, CreatePhotoMomentOptions, VarnelAgentFactory> KIND([](VarnelAgentFactory& factory,
                                                                                           auto& request) {
    auto* view = factory.View<PhotoMomentPresentation>(request, false);
    return Make<PhotoMomentControl>(view, Make<PhotoMomentAbstraction>(request.Options), request.Parent);
});

} // namespace
} // namespace QudaPlatform::CoBuilding
