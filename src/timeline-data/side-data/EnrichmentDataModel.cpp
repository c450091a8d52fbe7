/*
 * Reads an enrichment document into a tree of records and writes such a tree back as JSON.
 * `FromJson` hands the JSON reader four converters, which step in wherever a value of their type
 * occurs. Two of them look at a record's "Type" to decide which class to create and then fill that
 * object; the others accept alternative spellings of choice data. `ToString` passes none of these
 * converters and writes the records by their described members.
 */
#include "timeline-data/side-data/EnrichmentDataModel.h"

#include <cstdio>

#include "engine/json/MathJson.h"

namespace QudaPlatform {
namespace {

using namespace Engine;

// These constants tie a concrete class to its base and to a type-name string. The string is
// separate from the C++ name, so renaming a class leaves it as it is.
const JsonSubtype<VideoMediaData, StoryItemData> VIDEO("QudaPlatform.VideoMediaData, Quda");
const JsonSubtype<ImageMediaData, StoryItemData> IMAGE("QudaPlatform.ImageMediaData, Quda");
const JsonSubtype<BagOpeningData, StoryItemData> BAG_OPENING("QudaPlatform.BagOpeningData, Quda");
const JsonSubtype<StepRangesData, StoryItemData> STEP_RANGES("QudaPlatform.StepRangesData, Quda");
const JsonSubtype<StoryItemAugmentationHeadline, StoryItemAugmentationData>
    HEADLINE("QudaPlatform.StoryItemAugmentationHeadline, Quda");
const JsonSubtype<StoryItemAugmentationNavigationButtons, StoryItemAugmentationData>
    NAVIGATION_BUTTONS("QudaPlatform.StoryItemAugmentationNavigationButtons, Quda");
const JsonSubtype<StoryItemAugmentationPopup, StoryItemAugmentationData>
    POPUP("QudaPlatform.StoryItemAugmentationPopup, Quda");

/// Reads a record whose class is chosen by its "Type" member; one of no known class reads as null.
template <class T>
class StoryBaseConverter : public JsonConverterFor<std::shared_ptr<T>> {
public:
    // Works in two stages, because the object has to exist before its members can be filled: the
    // subclass's `Create` picks the class, then the reader fills the result. A JSON null passes
    // the check; an array, number or plain string is reported as a failure.
    void Read(const JsonValue& json, std::shared_ptr<T>& value, JsonReader& reader) const override {
        if (!json.IsObject() && !json.IsNull()) reader.Fail("an object", json);
        // A missing "Type" becomes empty text, so it takes the same route as an unknown one.
        value = Create(json["Type"].template TryAs<std::string>().value_or(""));
        // With no object there is nothing to fill, so the remaining members of an unknown kind are
        // not read.
        if (value) reader.Read(json, *value);
    }

protected:
    virtual std::shared_ptr<T> Create(std::string_view type) const = 0;
};

class StoryItemConverter final : public StoryBaseConverter<StoryItemData> {
protected:
    // Returning null instead of failing is what lets a document with unfamiliar items still load;
    // the message on standard output is the only trace of it.
    std::shared_ptr<StoryItemData> Create(std::string_view type) const override {
        if (type == StoryItemType::Video) return std::make_shared<VideoMediaData>();
        if (type == StoryItemType::Image) return std::make_shared<ImageMediaData>();
        if (type == StoryItemType::BagOpening) return std::make_shared<BagOpeningData>();
        if (type == StoryItemType::StepRange) return std::make_shared<StepRangesData>();
        std::puts("Story item type not recognized");
        return nullptr;
    }
};

class StoryItemAugmentationConverter final : public StoryBaseConverter<StoryItemAugmentationData> {
public:
    void Read(const JsonValue& json, std::shared_ptr<StoryItemAugmentationData>& value,
              JsonReader& reader) const override {
        StoryBaseConverter::Read(json, value, reader);
        // Emptiness can be judged only after the members are read. An augmentation without content
        // then looks the same to callers as one that is absent.
        if (value && value->IsEmpty()) value.reset();
    }

protected:
    // Unlike the story item version, this one returns null for an unknown type without printing a
    // message.
    std::shared_ptr<StoryItemAugmentationData> Create(std::string_view type) const override {
        namespace Types = StoryItemAugmentationType;
        if (type == Types::Headline) return std::make_shared<StoryItemAugmentationHeadline>();
        if (type == Types::NavigationButtons) return std::make_shared<StoryItemAugmentationNavigationButtons>();
        if (type == Types::Popups) return std::make_shared<StoryItemAugmentationPopup>();
        return nullptr;
    }
};

/// Reads a list that the document may give as its only item.
template <class T>
class SingleOrArrayConverter final : public JsonConverterFor<std::vector<T>> {
public:
    void Read(const JsonValue& json, std::vector<T>& value, JsonReader& reader) const override {
        // A lone object becomes a list of one; anything else, null included, goes to the standard
        // list reader, which also deals with wrong types.
        if (json.IsObject()) {
            value = {reader.Read<T>(json)};
        } else {
            JsonConverterFor<std::vector<T>>::Read(json, value, reader);
        }
    }
};

class ChoiceConverter final : public JsonConverterFor<Choice> {
public:
    // Goes through a temporary record because the document's member names differ from those of
    // `Choice`; the constructor then settles which of the alternatives is used.
    void Read(const JsonValue& json, Choice& value, JsonReader& reader) const override {
        const auto written = reader.Read<WrittenChoice>(json);
        value = Choice(written.imageUrl, written.subModelImageUrl, written.biNodeUuid, written.subModelName);
    }

private:
    // The members are optional so that the constructor can tell an absent value from an empty one.
    struct WrittenChoice {
        std::optional<std::string> imageUrl;
        std::optional<std::string> subModelImageUrl;
        std::optional<std::string> biNodeUuid;
        std::optional<std::string> subModelName;
        DESCRIBE(WrittenChoice, imageUrl, subModelImageUrl, biNodeUuid, subModelName)
    };
};

} // namespace

// Only absence triggers the fallback. With `biNodeUuid` "n1" and `subModelName` "Car" the
// identifier is "n1"; without the first it is "Car"; without both it is empty. A `biNodeUuid` that
// is present but empty still wins.
Choice::Choice(std::optional<std::string> imageUrl, std::optional<std::string> subModelImageUrl,
               std::optional<std::string> biNodeUuid, std::optional<std::string> subModelName)
    : Identifier(biNodeUuid.value_or(subModelName.value_or(""))),
      ImageUrl(imageUrl.value_or(subModelImageUrl.value_or(""))) {}

std::shared_ptr<EnrichmentDataModel> EnrichmentDataModel::FromJson(std::string_view text) {
    // `StoryChoices` needs its namespace here, since inside this class the plain name finds the
    // member list and not the type.
    const JsonOptions options{.Converters = {std::make_shared<StoryItemConverter>(),
                                             std::make_shared<StoryItemAugmentationConverter>(),
                                             std::make_shared<SingleOrArrayConverter<QudaPlatform::StoryChoices>>(),
                                             std::make_shared<ChoiceConverter>()}};
    return Json::Deserialize<std::shared_ptr<EnrichmentDataModel>>(text, options);
}

std::string EnrichmentDataModel::ToString() const {
    return Json::Serialize(*this, {.IgnoreNulls = true, .IgnoreLoops = true});
}

} // namespace QudaPlatform
