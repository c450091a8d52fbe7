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
    MarkUnloaded();
}

std::size_t TextAsset::LargestBody() const { return Limits::LARGEST_DOCUMENT; }

std::string TextAsset::ReceivedText() const {
    if (!HasCachedData) return Response().Text();
    const Bytes cached = DataDiskCache::Instance().LoadRawBytes(OriginalURL).value_or(Bytes());
    return std::string(Strings::WithoutByteOrderMark(AsText(cached)));
}

JsonAsset::JsonAsset(AssetArgs args, std::optional<std::string> jsonText, bool forceComplete)
    : TextAsset(std::move(args)) {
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
    std::optional<Checked> document = std::exchange(_checked, std::nullopt);
    if (!document) document = Check(ReceivedText(), nullptr);
    if (document->Text.empty()) return ReportWrongAsset(wrongData);
    if (document->Unreadable) {
        Failure = document->Unreadable;
        return ReportWrongAsset(wrongData);
    }
    JsonText = std::move(document->Text);
    _read = std::move(document->Made);
    _unread = document->Unread;
    return true;
}

JsonAsset::Checked JsonAsset::Check(std::string text, const std::function<Read(std::string_view text)>& reader) {
    Checked document{.Text = std::move(text)};
    if (document.Text.empty()) return document;
    try {
        JsonValue::Parse(document.Text);
    } catch (const JsonException&) {
        document.Unreadable = std::current_exception();
        return document;
    }
    try {
        if (reader) document.Made = reader(document.Text);
    } catch (...) {
        document.Unread = std::current_exception();
    }
    return document;
}

Task<> JsonAsset::Transfer() {
    const Ref<Engine::WebRequest> request = WebRequest;
    _checked.reset();
    co_await request->Send();
    if (!request->Response().IsSuccess() || Args.OperationType == HTTPMethod::POST) co_return;
    Checked document = co_await RunOnWorker(
        [text = request->Response().Text(), reader = Reader]() mutable { return Check(std::move(text), reader); });
    if (request == WebRequest) _checked = std::move(document);
}

Task<> JsonAsset::ReadCachedCopy() {
    // The file is taken here, where the disk cache is sure to be alive; only the checking and reading go to the worker.
    _checked = co_await RunOnWorker(
        [text = ReceivedText(), reader = Reader]() mutable { return Check(std::move(text), reader); });
}

JsonAsset::Read JsonAsset::Reading() const {
    if (_unread) std::rethrow_exception(_unread);
    return _read;
}

XmlAsset::XmlAsset(AssetArgs args, std::optional<std::string> xmlText) : TextAsset(std::move(args)) {
    MarkedInvalid |= !xmlText && !Args.FullUrl.starts_with(Folders::Streaming().string());
    if (MarkedInvalid || !xmlText) return;
    XmlText = std::move(*xmlText);
    Status = EntityStatus::Complete;
}

bool XmlAsset::OnFinishedSuccessful() {
    std::optional<Checked> document = std::exchange(_checked, std::nullopt);
    if (!document) document = Checked{.Text = ReceivedText()};
    if (document->Text.empty()) {
        const bool namedByQuery = Args.ID.empty() && !Args.Queries.empty();
        return ReportWrongAsset("Wrong XML data for ID " + (namedByQuery ? Args.Queries.front().second : Args.ID));
    }
    XmlText = std::move(document->Text);
    _read = std::move(document->Made);
    _unread = document->Unread;
    _isXml = document->IsXml;
    return true;
}

XmlAsset::Checked XmlAsset::Check(std::string text, const std::function<Read(std::string_view text)>& reader,
                                  bool isDownloaded) {
    Checked document{.Text = std::move(text)};
    if (document.Text.empty()) return document;
    try {
        if (reader) {
            document.Made = reader(document.Text);
            document.IsXml = true;
        }
    } catch (...) {
        document.Unread = std::current_exception();
    }
    // Only a downloaded text is asked whether it may be stored.
    if (isDownloaded && !document.IsXml) {
        try {
            XmlDocument::Parse(document.Text);
            document.IsXml = true;
        } catch (const XmlException&) {
            document.IsXml = false;
        }
    }
    return document;
}

Task<> XmlAsset::Transfer() {
    const Ref<Engine::WebRequest> request = WebRequest;
    _checked.reset();
    co_await request->Send();
    if (!request->Response().IsSuccess() || Args.OperationType == HTTPMethod::POST) co_return;
    Checked document = co_await RunOnWorker([text = request->Response().Text(), reader = Reader]() mutable {
        return Check(std::move(text), reader, true);
    });
    if (request == WebRequest) _checked = std::move(document);
}

Task<> XmlAsset::ReadCachedCopy() {
    // The file is taken here, where the disk cache is sure to be alive; only the reading goes to the worker.
    _checked = co_await RunOnWorker(
        [text = ReceivedText(), reader = Reader]() mutable { return Check(std::move(text), reader, false); });
}

void XmlAsset::UnloadResources() {
    _read = nullptr;
    _unread = nullptr;
    TextAsset::UnloadResources();
}

XmlAsset::Read XmlAsset::Reading() const {
    if (_unread) std::rethrow_exception(_unread);
    return _read;
}

bool XmlAsset::IsFitForCache() const {
    if (_isXml) return *_isXml;
    try {
        XmlDocument::Parse(XmlText);
        return true;
    } catch (const XmlException&) {
        return false;
    }
}

} // namespace QudaPlatform
