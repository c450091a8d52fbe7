#pragma once

#include "samples/model/Model.h"

namespace QudaPlatform::Samples {

/// Every design, decoration and sticker sheet has only this revision.
inline constexpr std::string_view PART_REVISION = "1";
/// A model has one sticker sheet.
inline constexpr int STICKER_SHEET = 7001;

struct FileVersion {
    int Major = 9;
    int Minor = 0;
};

/// The id of the decoration bundle that holds a print, and the name of its one picture.
int DecorationIdOf(Print print);
/// The name of a sticker's picture on the sheet.
std::string StickerNameOf(const Model& model, int brick);

/// The instructions file of a model, with the cameras and fittings of every view worked out. Version 5.5 has its own
/// form, for a model without a flow; any other is written as version 9 is.
std::string WriteInstructions(const Model& model, FileVersion version = {});

} // namespace QudaPlatform::Samples
