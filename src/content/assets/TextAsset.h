#pragma once

#include <any>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "content/entities/Asset.h"

namespace QudaPlatform {

/// What the JSON and XML kinds share: the text, and its reading on a worker.
///
/// A document, downloaded or from the disk cache, is checked on a worker, so that a large one holds no frame. Whoever
/// reads it may have it read there too (`ReadOnWorker`): the reader runs on the worker after the check, touching
/// nothing but the text, and what it makes waits in `Reading` for it.
class TextAsset : public Asset {
public:
    virtual std::string& Text() = 0;
    /// Lets go of the reading too.
    void UnloadResources() override;

    /// Set before the asset is loaded. `read` takes the text and returns what it makes of it: a value, or a shared
    /// pointer to a constant one; `Reading` gives it back by that type.
    template <class Reader>
    void ReadOnWorker(Reader read) {
        using Made = std::invoke_result_t<Reader&, std::string_view>;
        using Value = typename ReadingOf<Made>::Type;
        _readType = &typeid(Value);
        _reader = [read = std::move(read)](std::string_view text) mutable -> std::any {
            if constexpr (ReadingOf<Made>::IsShared)
                return std::shared_ptr<const Value>(read(text));
            else
                return std::make_shared<const Value>(read(text));
        };
    }

    /// What the reader made of the text on the worker, or null when it did not run (the asset was given its text, or
    /// has none); rethrows what it threw. `T` is the type that the reader makes; asking for another is a mistake, and
    /// throws.
    template <class T>
    std::shared_ptr<const T> Reading() const {
        if (_readType && *_readType != typeid(T))
            throw Engine::InvalidOperationException("A document's reading was asked for as another type than it has");
        if (_unread) std::rethrow_exception(_unread);
        if (!_made.has_value()) return nullptr;
        return std::any_cast<std::shared_ptr<const T>>(_made);
    }

protected:
    /// How a kind tells its documents from damaged ones, on the worker.
    struct Kind {
        /// Throws for a text that is not of the kind.
        void (*Parse)(std::string_view text);
        /// Whether a text that does not parse fails the asset, and is parsed before it is read. Otherwise the reader
        /// tells what is wrong with it, and a downloaded text is parsed only to know whether it may be kept.
        bool FailsUnparsed;
    };

    /// A document as the worker has checked and read it.
    struct Checked {
        std::string Text;
        /// Why it is not of the kind, where that fails the asset.
        std::exception_ptr Unparsed;
        std::any Made;
        /// What the reader threw.
        std::exception_ptr Unread;
        /// Whether the text is of the kind, where the worker found out: it was parsed, or the reader read it.
        std::optional<bool> IsWellFormed;
    };

    explicit TextAsset(AssetArgs args, Kind kind) : Asset(std::move(args)), _kind(kind) {}

    Bytes GetPostData() override { return ToBytes(Text()); }
    bool SupportsUpload() const override { return true; }
    std::size_t LargestBody() const override;
    Task<> Transfer() override;
    Task<> ReadCachedCopy() override;

    /// The document of this attempt as the worker checked it; else the cached or downloaded text, unchecked, without
    /// its byte-order mark.
    Checked TakeDocument();
    /// Keeps the text and its reading.
    void Keep(Checked document);
    /// Whether the kept text is of the kind, where the worker found out.
    std::optional<bool> IsWellFormed() const { return _isWellFormed; }

private:
    template <class Made>
    struct ReadingOf {
        using Type = Made;
        static constexpr bool IsShared = false;
    };
    template <class Value>
    struct ReadingOf<std::shared_ptr<const Value>> {
        using Type = Value;
        static constexpr bool IsShared = true;
    };

    using Reader = std::function<std::any(std::string_view text)>;

    /// The cached or downloaded text, without its byte-order mark.
    std::string ReceivedText() const;
    static Checked Check(std::string text, const Reader& reader, Kind kind, bool isDownloaded);

    Kind _kind;
    Reader _reader;
    const std::type_info* _readType = nullptr;
    /// The document of this attempt, downloaded or cached, once the worker has checked it.
    std::optional<Checked> _checked;
    std::any _made;
    std::exception_ptr _unread;
    std::optional<bool> _isWellFormed;
};

/// A JSON document. An answer that is not JSON fails the asset, with the parser's exception as its `Failure`.
class JsonAsset final : public TextAsset {
public:
    std::string JsonText;

    explicit JsonAsset(AssetArgs args);
    /// Without a text the asset is invalid. Without `forceComplete` the text is what a POST sends.
    JsonAsset(AssetArgs args, std::optional<std::string> jsonText, bool forceComplete);

    std::string& Text() override { return JsonText; }
    /// The content of an answer that is one JSON string.
    std::string UnescapedJsonText() const;

private:
    bool OnFinishedSuccessful() override;
};

/// An XML document. A reader that returns has read the text as XML; one that throws leaves the asset complete, and
/// what it threw waits in `Reading`.
class XmlAsset final : public TextAsset {
public:
    std::string XmlText;

    explicit XmlAsset(AssetArgs args);
    /// Complete with a text. Without one it is invalid, unless its address lies in the streaming folder.
    XmlAsset(AssetArgs args, std::optional<std::string> xmlText);

    std::string& Text() override { return XmlText; }
    std::string GetHumanifiedName() const override { return "XML"; }

private:
    bool OnFinishedSuccessful() override;
    bool IsFitForCache() const override;
};

} // namespace QudaPlatform
