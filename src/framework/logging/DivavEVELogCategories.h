#pragma once

#include <string_view>

/// The logger names of the model kit.
namespace QudaPlatform::DivavEVELogCategories {

inline constexpr std::string_view RequestOperator = "DivavEVE.RequestOperator";
inline constexpr std::string_view Exporters = "DivavEVE.Exporters";
inline constexpr std::string_view Asset = "DivavEVE.Asset";
inline constexpr std::string_view AssetCache = "DivavEVE.AssetCache";
inline constexpr std::string_view AssetFactory = "DivavEVE.AssetFactory";
inline constexpr std::string_view BrickGeometryAsset = "DivavEVE.BrickGeometryAsset";
inline constexpr std::string_view BundleAsset = "DivavEVE.BundleAsset";
inline constexpr std::string_view CompoundDecorationAsset = "DivavEVE.CompoundDecorationAsset";
inline constexpr std::string_view DecorationAsset = "DivavEVE.DecorationAsset";
inline constexpr std::string_view JsonAsset = "DivavEVE.JsonAsset";
inline constexpr std::string_view MaterialLibraryAsset = "DivavEVE.MaterialLibraryAsset";
inline constexpr std::string_view StickerSheetAsset = "DivavEVE.StickerSheetAsset";
inline constexpr std::string_view Model = "DivavEVE.Model";
inline constexpr std::string_view Rendering = "DivavEVE.Rendering";
inline constexpr std::string_view ModelGenerator = "DivavEVE.ModelGenerator";
inline constexpr std::string_view PopupGUIBase = "DivavEVE.PopupGUIBase";
inline constexpr std::string_view Providers = "DivavEVE.Providers";
inline constexpr std::string_view Storage = "DivavEVE.Storage";
inline constexpr std::string_view CompoundEntityTracker = "DivavEVE.CompoundEntityTracker";
inline constexpr std::string_view MaterialReferenceCounter = "DivavEVE.MaterialReferenceCounter";
inline constexpr std::string_view DiskCache = "DivavEVE.DiskCache";
inline constexpr std::string_view AudioUtils = "DivavEVE.AudioUtils";
inline constexpr std::string_view Entities = "DivavEVE.Entities";
inline constexpr std::string_view FileSerializer = "DivavEVE.FileSerializer";
inline constexpr std::string_view Utils = "DivavEVE.Utils";
inline constexpr std::string_view PlayerPrefsSerializer = "DivavEVE.PlayerPrefsSerializer";
inline constexpr std::string_view RESTHelper = "DivavEVE.RESTHelper";
inline constexpr std::string_view ModelExporter = "DivavEVE.ModelExporter";
inline constexpr std::string_view ModelGeneratorService = "DivavEVE.ModelGeneratorService";
inline constexpr std::string_view AssetBundleTest = "DivavEVE.AssetBundleTest";
inline constexpr std::string_view Generic = "DivavEVE.Generic";
inline constexpr std::string_view Tester = "DivavEVE.Tester";

} // namespace QudaPlatform::DivavEVELogCategories
