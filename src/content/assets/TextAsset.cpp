/*
 * Brings JSON and XML text into assets, with the costly parsing done on a worker. Transfer or
 * ReadCachedCopy leaves a checked document in _checked; OnFinishedSuccessful then takes it with
 * TakeDocument, judges it and hands it to Keep, which fills the text and the reading. If nothing
 * was checked, TakeDocument falls back to the raw received text. Malformed JSON fails the asset,
 * while malformed XML is kept and its reader's exception is held back for Reading.
 */
#include "content/assets/TextAsset.h"

#include "cache/DataDiskCache.h"
#include "engine/async/Workers.h"
#include "engine/core/Limits.h"
#include "engine/json/JsonValue.h"
#include "engine/net/WebRequest.h"
#include "engine/storage/Folders.h"
#include "engine/text/Strings.h"
#include "engine/xml/Xml.h"
#include "framework/logging/DivavEVELogCategories.h"
#include "framework/logging/TavoLogger.h"

namespace QudaPlatform {

void TextAsset::UnloadResources() {
    Text() = std::string();
    _made.reset();
    _unread = nullptr;
    MarkUnloaded();
}

std::size_t TextAsset::LargestBody() const { return Limits::LARGEST_DOCUMENT; }

std::string TextAsset::ReceivedText() const {
    if (!HasCachedData) return Response().Text();
    // A missing cache entry becomes an empty text, which both kinds report as wrong data.
    const Bytes cached = DataDiskCache::Instance().LoadRawBytes(OriginalURL).value_or(Bytes());
    return std::string(Strings::WithoutByteOrderMark(AsText(cached)));
}

// Static, and given copies by its callers, so the worker does not touch the asset. Take a
// downloaded XML text: if the reader returns, IsWellFormed is true without a separate parse; if it
// throws, Unread is set and a parse decides. The same failure on a cached text leaves IsWellFormed
// unset.
TextAsset::Checked TextAsset::Check(std::string text, const Reader& reader, Kind kind, bool isDownloaded) {
    Checked document{.Text = std::move(text)};
    // IsWellFormed stays unset here, so an empty text counts as unchecked rather than malformed.
    if (document.Text.empty()) return document;
    const auto parses = [&] {
        try {
            kind.Parse(document.Text);
            return true;
        } catch (...) {
            if (kind.FailsUnparsed) document.Unparsed = std::current_exception();
            return false;
        }
    };
    if (kind.FailsUnparsed) {
        document.IsWellFormed = parses();
        // The reader never sees a text that already fails the asset.
        if (!*document.IsWellFormed) return document;
    }
    try {
        if (reader) {
            document.Made = reader(document.Text);
            document.IsWellFormed = true;
        }
    } catch (...) {
        // Stored instead of thrown, so that the text still reaches the asset and the error
        // surfaces where the reading is asked for.
        document.Unread = std::current_exception();
    }
    // Only a downloaded text is asked whether it may be stored: the disk cache keeps no other.
    if (isDownloaded && !document.IsWellFormed) document.IsWellFormed = parses();
    return document;
}

Task<> TextAsset::Transfer() {
    // The asset's WebRequest may be replaced while this coroutine is suspended, so the request it
    // began with is held here and compared at the end.
    const Ref<Engine::WebRequest> request = WebRequest;
    // Otherwise a failed attempt could leave the document of an earlier one to be taken.
    _checked.reset();
    co_await request->Send();
    // The answer to a POST is not checked on the worker; JsonAsset accepts it without looking at
    // its text.
    if (!request->Response().IsSuccess() || Args.OperationType == HTTPMethod::POST) co_return;
    Checked document =
        co_await RunOnWorker([text = request->Response().Text(), reader = _reader, kind = _kind]() mutable {
            return Check(std::move(text), reader, kind, true);
        });
    // A result that belongs to a replaced request is dropped.
    if (request == WebRequest) _checked = std::move(document);
}

Task<> TextAsset::ReadCachedCopy() {
    // The file is taken here, where the disk cache is sure to be alive; only the checking and reading go to the worker.
    _checked = co_await RunOnWorker([text = ReceivedText(), reader = _reader, kind = _kind]() mutable {
        return Check(std::move(text), reader, kind, false);
    });
}

TextAsset::Checked TextAsset::TakeDocument() {
    // Emptying the field means a checked document is handed out once; a second call goes back to
    // the received text.
    std::optional<Checked> document = std::exchange(_checked, std::nullopt);
    return document ? std::move(*document) : Checked{.Text = ReceivedText()};
}

void TextAsset::Keep(Checked document) {
    Text() = std::move(document.Text);
    _made = std::move(document.Made);
    _unread = document.Unread;
    _isWellFormed = document.IsWellFormed;
}

JsonAsset::JsonAsset(AssetArgs args)
    : TextAsset(std::move(args),
                {.Parse = [](std::string_view text) { JsonValue::Parse(text); }, .FailsUnparsed = true}) {}

JsonAsset::JsonAsset(AssetArgs args, std::optional<std::string> jsonText, bool forceComplete)
    : JsonAsset(std::move(args)) {
    // The delegated constructor may already have marked the asset invalid, so the mark is only
    // ever added to.
    MarkedInvalid |= !jsonText;
    if (MarkedInvalid) return;
    JsonText = std::move(*jsonText);
    if (forceComplete) Status = EntityStatus::Complete;
}

std::string JsonAsset::UnescapedJsonText() const { return JsonValue::Parse(JsonText).AsString(); }

bool JsonAsset::OnFinishedSuccessful() {
    if (WebRequest && Args.OperationType == HTTPMethod::POST) {
        TavoLogger::LogDebug(DivavEVELogCategories::JsonAsset, "Post request completed successfully");
        return true;
    }

    const std::string wrongData = "Wrong JSON data with ID: " + Args.ID;
    Checked document = TakeDocument();
    // A text that the worker did not see is checked here.
    if (!document.IsWellFormed.has_value() && !document.Text.empty()) {
        try {
            JsonValue::Parse(document.Text);
        } catch (const JsonException&) {
            document.Unparsed = std::current_exception();
        }
    }
    // Empty text is reported without setting Failure, since no parser exception exists for it.
    if (document.Text.empty()) return ReportWrongAsset(wrongData);
    if (document.Unparsed) {
        Failure = document.Unparsed;
        return ReportWrongAsset(wrongData);
    }
    Keep(std::move(document));
    return true;
}

XmlAsset::XmlAsset(AssetArgs args)
    : TextAsset(std::move(args),
                {.Parse = [](std::string_view text) { XmlDocument::Parse(text); }, .FailsUnparsed = false}) {}

XmlAsset::XmlAsset(AssetArgs args, std::optional<std::string> xmlText) : XmlAsset(std::move(args)) {
    // Inside the streaming folder a missing text is allowed: the asset stays valid but is not
    // completed here, leaving the text to be loaded.
    MarkedInvalid |= !xmlText && !Args.FullUrl.starts_with(Folders::Streaming().string());
    if (MarkedInvalid || !xmlText) return;
    XmlText = std::move(*xmlText);
    Status = EntityStatus::Complete;
}

bool XmlAsset::OnFinishedSuccessful() {
    Checked document = TakeDocument();
    if (document.Text.empty()) {
        // With an empty ID and a first query value of 42, the message ends in "ID 42".
        const bool namedByQuery = Args.ID.empty() && !Args.Queries.empty();
        return ReportWrongAsset("Wrong XML data for ID " + (namedByQuery ? Args.Queries.front().second : Args.ID));
    }
    Keep(std::move(document));
    return true;
}

bool XmlAsset::IsFitForCache() const {
    // The worker's verdict spares a second parse. It is unset when, for instance, a cached text
    // had no reader, and then the kept text is parsed here.
    if (const std::optional<bool> isXml = IsWellFormed()) return *isXml;
    try {
        XmlDocument::Parse(XmlText);
        return true;
    } catch (const XmlException&) {
        return false;
    }
}

} // namespace QudaPlatform
