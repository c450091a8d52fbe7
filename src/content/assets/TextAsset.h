#pragma once

#include <exception>
#include <functional>
#include <memory>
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
    std::size_t LargestBody() const override;
    /// The cached or downloaded text, without its byte-order mark.
    std::string ReceivedText() const;
};

/// A JSON document. An answer that is not JSON fails the asset, with the reader's exception as its `Failure`.
///
/// A document, downloaded or from the disk cache, is checked on a worker, so that a large one holds no frame. Whoever
/// reads it may have it read there too: `Reader` runs on the worker after the check, touching nothing but the text, and
/// what it makes waits in `Reading` for it.
class JsonAsset final : public TextAsset {
public:
    /// What a reader makes of the document, as its own type behind the pointer.
    using Read = std::shared_ptr<const void>;

    std::string JsonText;
    /// Set before the asset is loaded.
    std::function<Read(std::string_view text)> Reader;

    explicit JsonAsset(AssetArgs args) : TextAsset(std::move(args)) {}
    /// Without a text the asset is invalid. Without `forceComplete` the text is what a POST sends.
    JsonAsset(AssetArgs args, std::optional<std::string> jsonText, bool forceComplete);

    std::string& Text() override { return JsonText; }
    /// The content of an answer that is one JSON string.
    std::string UnescapedJsonText() const;

    /// What `Reader` made of the text on the worker, or null when it did not run; rethrows what it threw.
    Read Reading() const;

private:
    /// A document as the worker has checked it.
    struct Checked {
        std::string Text;
        /// Why it is not JSON.
        std::exception_ptr Unreadable;
        Read Made;
        /// What the reader threw.
        std::exception_ptr Unread;
    };

    static Checked Check(std::string text, const std::function<Read(std::string_view text)>& reader);
    Task<> Transfer() override;
    Task<> ReadCachedCopy() override;
    bool OnFinishedSuccessful() override;

    /// The document of this attempt, downloaded or cached, once the worker has checked it.
    std::optional<Checked> _checked;
    Read _read;
    std::exception_ptr _unread;
};

/// An XML document.
///
/// As for a JSON document, whoever reads it may have it read on a worker, downloaded or from the disk cache: `Reader`
/// runs there, touching nothing but the text, and what it makes waits in `Reading`. A reader that returns has read the
/// text as XML.
class XmlAsset final : public TextAsset {
public:
    /// What a reader makes of the document, as its own type behind the pointer.
    using Read = std::shared_ptr<const void>;

    std::string XmlText;
    /// Set before the asset is loaded.
    std::function<Read(std::string_view text)> Reader;

    explicit XmlAsset(AssetArgs args) : TextAsset(std::move(args)) {}
    /// Complete with a text. Without one it is invalid, unless its address lies in the streaming folder.
    XmlAsset(AssetArgs args, std::optional<std::string> xmlText);

    std::string& Text() override { return XmlText; }
    std::string GetHumanifiedName() const override { return "XML"; }
    /// Lets go of the reading too.
    void UnloadResources() override;

    /// What `Reader` made of the text on the worker, or null when it did not run; rethrows what it threw.
    Read Reading() const;

private:
    /// A document as the worker has read it.
    struct Checked {
        std::string Text;
        Read Made;
        /// What the reader threw.
        std::exception_ptr Unread;
        /// Whether the text is XML, where the worker found out: the reader read it, or a downloaded text was checked.
        std::optional<bool> IsXml;
    };

    static Checked Check(std::string text, const std::function<Read(std::string_view text)>& reader, bool isDownloaded);
    Task<> Transfer() override;
    Task<> ReadCachedCopy() override;
    bool OnFinishedSuccessful() override;
    bool IsFitForCache() const override;

    /// The document of this attempt, downloaded or cached, once the worker has read it.
    std::optional<Checked> _checked;
    Read _read;
    std::exception_ptr _unread;
    std::optional<bool> _isXml;
};

} // namespace QudaPlatform
