/*
 * Shows one configured picture at a time and keeps track of whether it has to be released. Show
 * drops any picture loaded earlier, then hands the view either a ready texture or one loaded from
 * a path; only the loaded one is kept in the field, so a texture passed in is not unloaded here.
 */
#include "agents/image-player/ImagePlayerPresentation.h"

#include "content/assets/TextureAsset.h"
#include "directing/contracts/IImagePlayerControl.h"
#include "framework/agents/AgentFactory.h"

namespace QudaPlatform {
namespace {

/// Gives the view its picture, and releases one that it loaded itself.
class ImagePlayerControl final : public Control<ImagePlayerPresentation>, public virtual IImagePlayerControl {
public:
    using Control::Control;

    void Show(const ImagePlayerConfiguration& configuration) override {
        Unload();
        // A ready texture wins over a path.
        if (configuration.Content) {
            Presentation->Set(configuration.Content);
        } else if (!configuration.ContentPath.empty()) {
            _imageTextureAsset = Make<TextureAsset>(AssetArgs{.FullUrl = configuration.ContentPath});
            _imageTextureAsset->LoadTextureFromCache(false);
            Presentation->Set(_imageTextureAsset->Texture);
        }
        Presentation->SetName(configuration.ContentName);
        Presentation->ShowName(configuration.ShowName);
        Presentation->Show({});
    }

    void Hide() override {
        // The view goes first, so that the texture is not unloaded while still on show.
        Presentation->Hide({});
        Unload();
    }

private:
    void Construct() override {
        Control::Construct();
        // The view starts out inactive, until the first Show.
        Hide();
    }

    void OnDispose() override { Unload(); }

    void Unload() {
        // The field is emptied before unloading, so a repeated call, such as Hide and then
        // disposal, does nothing.
        if (const auto asset = std::exchange(_imageTextureAsset, nullptr)) asset->UnloadResources();
    }

    Ref<TextureAsset> _imageTextureAsset;
};

const AgentKind<IImagePlayerControl> KIND([](AgentFactory& factory, auto& request) {
    auto* view = factory.View<ImagePlayerPresentation>(request);
    return Make<ImagePlayerControl>(view, Make<Abstraction>(), request.Parent);
});

} // namespace
} // namespace QudaPlatform
