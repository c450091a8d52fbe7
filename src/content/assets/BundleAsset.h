#pragma once

#include <string>
#include <string_view>

#include "content/entities/Asset.h"

namespace Engine {
class Bundle;
} // namespace Engine

namespace QudaPlatform {

/// A bundle's id and revision.
using BundleDescription = TextPair;

/// Content that comes in a bundle, through the engine's bundle cache. Made with a bundle, it is read at once.
class BundleAsset : public Asset {
public:
    /// Held only while the kind reads it.
    Ref<Engine::Bundle> Bundle;
    bool TryLoadLatestFromCache = false;

    explicit BundleAsset(AssetArgs args, Ref<Engine::Bundle> bundle = nullptr);

    bool IsCacheHandledByBundleCache() const override { return true; }
    /// The name of its folder in the bundle cache.
    std::string CacheName() const;
    /// Lets go of the bundle, and keeps what was loaded from it.
    void Unload();

protected:
    void Construct() override;
    void CreateRequest(const std::string& url) override;
    Task<> Transfer() override;
    const HttpResponse& Response() const override;
    bool OnFinishedSuccessful() override;
    Bytes GetPostData() override;
    std::size_t LargestBody() const override;

    /// Takes the kind's content out of `Bundle`.
    virtual bool ReadContent() = 0;
    /// What to say when `ReadContent` throws.
    virtual void ReportCorrupted() const = 0;
    bool ReadBundle();
    /// Reports wrong content and shows it to the user; gives false.
    bool Reject(std::string_view category, const std::string& message) const;
    void RejectAsCorrupted(std::string_view category) const;

    template <class T>
    static void DestroyContent(Ref<T>& content) {
        if (content) std::exchange(content, nullptr)->DestroyImmediate();
    }

    template <class T>
    static void DestroyContent(std::vector<Ref<T>>& contents) {
        for (Ref<T>& content : std::exchange(contents, {})) DestroyContent(content);
    }

    template <class T>
    static T* FindNamed(const std::vector<Ref<T>>& contents, std::string_view name) {
        for (const Ref<T>& content : contents)
            if (!name.empty() && content.IsAlive() && content->Name == name) return content;
        return nullptr;
    }

private:
    struct Fetch;

    /// What the current attempt has found.
    std::shared_ptr<Fetch> _fetch;
};

} // namespace QudaPlatform
