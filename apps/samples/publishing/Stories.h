#pragma once

#include "samples/publishing/Product.h"

// The pieces that a sub-model's enrichment is put together from.

namespace QudaPlatform::Samples {

/// Makes story items about one sub-model, and adds the media that they show to its product.
class Storyteller {
public:
    Storyteller(Product& product, const SubModel& subModel) : _product(product), _subModel(subModel) {}

    /// `name` is for tracking and for the file; `path` is what the picture or the film shows.
    JsonValue Picture(const std::string& name, std::string_view path, std::vector<JsonValue> augmentations = {});
    /// A film's words are its subtitles, which the player shows in the user's language.
    JsonValue Video(const std::string& name, std::string_view path, std::vector<JsonValue> augmentations = {},
                    Captions captions = {});
    /// The path's own steps from one up to but not including another, with their sub-builds; by default to the end.
    JsonValue Steps(std::string_view path, int from = 0, std::optional<int> to = std::nullopt) const;
    static JsonValue BagOpening(int bag);

    static JsonValue Headline(std::string text, std::string subtitle);
    static JsonValue Buttons(std::string back, std::string forward);
    /// A button in the middle that opens a picture of the path; without a headline the picture is the button.
    JsonValue Popup(const std::string& name, std::string headline, std::string_view path);

    /// The story of a path; without items it only gives the path its titles.
    JsonValue Story(std::string_view path, std::string headline, std::string subtitle,
                    std::vector<JsonValue> items = {}) const;
    /// The film that starts or ends the whole build.
    JsonValue HighPoint(const std::string& name);
    /// The film that ends a path.
    JsonValue PathVideo(const std::string& name, std::string_view path);
    /// Has one step of a path seen from straight in front, framed on the model as it stands after that step.
    JsonValue CloseUp(std::string_view path, int step) const;

private:
    Product& _product;
    const SubModel& _subModel;
};

} // namespace QudaPlatform::Samples
