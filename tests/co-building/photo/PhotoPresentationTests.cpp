/*
 * Builds photo views on a bare canvas and looks at their private parts to check what they show and
 * own. The presentation is shown once per kind of device and its texts are compared; the card is
 * given two pictures in turn to see when each is released. Destruction is followed by a frame in
 * both tests, so that it has taken effect before anything else is checked or built.
 */
#include "co-building/photo/PhotoIntroController.h"
#include "co-building/photo/PhotoMomentPresentation.h"
#include "co-building/themes/VarnelFranchiseData.h"
#include "engine/device/Device.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/scene/ObjectTemplate.h"
#include "services/localization/LocalizationService.h"
#include "support/engine/Frames.h"
#include "ui-kit/Kit.h"

#include <gtest/gtest.h>

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Testing;

TEST(PhotoPresentation, TheUndevelopedPhotoReadsTheDevicesTexts) {
    for (const bool tablet : {false, true}) {
        // Comes before the view is instantiated and shown, because the description must follow the
        // device, saying "tablet" or "phone".
        Device::Describe(tablet ? Device::SimulatedTablet() : Device::SimulatedPhone());
        SceneObject* canvas = Kit::RootCanvas().Build();
        auto* view = ObjectTemplate::Get("Presentations/CoBuilding/PhotoMoment")
                         .Instantiate<PhotoMomentPresentation>(canvas->GetTransform());
        // The view receives only a raw pointer, so this Ref has to outlive it. It is released at
        // the end of the loop body, after the canvas has been destroyed.
        const auto localization = Make<VexelLocalizationService>();
        localization->AddSource("Varnel");
        view->SetLocalizationService(localization.Get());
        Text* description = view->_photoIntroController->_revealPhotoUndevelopedTextDescription;
        view->HideImmediate();
        view->Show({});
        EXPECT_TRUE(view->GetSceneObject()->ActiveSelf());
        EXPECT_EQ(view->_photoIntroController->_revealPhotoUndevelopedTextTitle->GetText(), "Shake to reveal!");
        EXPECT_EQ(description->GetText(), tablet ? "Shake your tablet, or tap to develop the photo"
                                                 : "Shake your phone, or tap to develop the photo");
        // The frame lets the old view go before the next round describes another device and builds
        // its own canvas.
        canvas->Destroy();
        RunFrames(1);
    }
}

TEST(PhotoCard, ASecondPictureDestroysTheFirstAndTheCardOwnsItsPicture) {
    SceneObject* canvas = Kit::RootCanvas().Build();
    auto* card = PhotoMomentCard::Template().Build<PhotoMomentCard>(canvas->GetTransform());
    // Holding a Ref keeps the object reachable after the card has destroyed the texture, so that
    // IsDestroyed can still be asked.
    const Ref<RenderTexture> first = Make<RenderTexture>(32, 32);
    card->SetStepImage(first);
    RunFrames(1);
    EXPECT_TRUE(first->IsDestroyed()) << "the card takes the picture over";
    // A Handle doesn't keep the sprite alive and turns false once it is destroyed, which is what
    // the check after the second picture relies on.
    const Handle<Sprite> shown = card->_stepImage->GetSprite();
    ASSERT_TRUE(shown);
    card->SetStepImage(Make<RenderTexture>(32, 32));
    RunFrames(1);
    EXPECT_FALSE(shown) << "the first picture is gone";
    EXPECT_NE(card->_stepImage->GetSprite(), nullptr);
    // Null data must be accepted by a card that still holds a picture. Nothing is asserted;
    // getting past the call is the test.
    card->SetData(nullptr);
    canvas->Destroy();
    RunFrames(1);
}

} // namespace
} // namespace QudaPlatform::CoBuilding
