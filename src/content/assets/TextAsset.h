#pragma once

#include <optional>
#include <string>

#include "content/entities/Asset.h"

namespace QudaPlatform {

/// What the JSON and XML kinds share.
class TextAsset : public Asset {
public:
    using Asset::Asset;

    virtual std::string& Text() = 0;
    void UnloadResources() override;

protected:
    Bytes GetPostData() override { return ToBytes(Text()); }
    bool SupportsUpload() const override { return true; }
    /// The cached or downloaded text, without its byte-order mark.
    std::string ReceivedText() const;
};

/// A JSON document. An answer that is not JSON fails the asset, with the reader's exception as its `Failure`.
class JsonAsset final : public TextAsset {
public:
    std::string JsonText;

    explicit JsonAsset(AssetArgs args) : TextAsset(std::move(args)) {}
    /// Without a text the asset is invalid. Without `forceComplete` the text is what a POST sends.
    JsonAsset(AssetArgs args, std::optional<std::string> jsonText, bool forceComplete);

    std::string& Text() override { return JsonText; }
    /// The content of an answer that is one JSON string.
    std::string UnescapedJsonText() const;

private:
    bool OnFinishedSuccessful() override;
};

/// An XML document.
class XmlAsset final : public TextAsset {
public:
    std::string XmlText;

    explicit XmlAsset(AssetArgs args) : TextAsset(std::move(args)) {}
    /// Complete with a text. Without one it is invalid, unless its address lies in the streaming folder.
    XmlAsset(AssetArgs args, std::optional<std::string> xmlText);

    std::string& Text() override { return XmlText; }
    std::string GetHumanifiedName() const override { return "XML"; }

private:
    bool OnFinishedSuccessful() override;
    bool IsFitForCache() const override;
};

} // namespace QudaPlatform
