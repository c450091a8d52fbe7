#pragma once

#include "samples/publishing/Product.h"

namespace QudaPlatform::Samples {

/// The numbers of the products.
namespace Sku {

inline const std::string CAR = "900101";
inline const std::string LIGHTHOUSE = "900102";
inline const std::string WORKSHOP = "900103";
inline const std::string ANIMALS = "900104";
inline const std::string ANIMALS_IN_HUB = "900105";
inline const std::string CASTLE = "900106";
/// Built together: a quay of two sub-models, with nested sub-builds, multi-builds of 2 and 3 and named steps.
inline const std::string CO_BUILDING = "900107";
/// Built together: a funfair of three sub-models, one without a cover and scheduled from its second revision, one
/// that the co-building service does not offer; sub-builds of every size, a multi-build, bags 1-2 then 3-4, a
/// right-versus-wrong step, films and an end-on-a-high view.
inline const std::string FUNFAIR = "900108";

// Small products that only the tests are given.

/// Its instructions file is of version 10.
inline const std::string TOO_NEW = "900901";
inline const std::string NO_SUB_MODELS = "900902";
inline const std::string NEEDS_TOO_MUCH_MEMORY = "900903";
/// Version 5.5, with a nested explosion and a multi-build.
inline const std::string OLD_FILE = "900904";
/// Hub: three paths one after another, listed in the file in another order; age 5.
inline const std::string LINEAR_FLOW = "900905";
/// Card stack: two paths side by side and an assembly path.
inline const std::string PARALLEL_FLOW = "900906";
/// Hub: a choice between two models before anything is built, without pictures for it.
inline const std::string UPFRONT_CHOICE = "900907";
/// Hub: two paths with a choice of one-step modules between them.
inline const std::string MODULE_CHOICE = "900908";
/// A flow whose nodes are not connected.
inline const std::string ODD_FLOW = "900909";
/// Card stack: one sub-model with a flow and one without, and no dependency graph.
inline const std::string MIXED = "900910";
/// Card stack, age 18: steps of 29 and 30 entries and every other odd step, bag and brick.
inline const std::string ODDITIES = "900911";
/// Hub, ages 13 to 17: one short path, with a ball.
inline const std::string SINGLE_PATH_HUB = "900912";
/// Card stack: two locked paths and the steps that join them, with start and assembly films.
inline const std::string MODULAR = "900913";
/// Hub: a choice between two one-path models before anything is built.
inline const std::string UPFRONT_PATHS = "900914";
/// Final instructions, written by hand, with one authoring fault of each kind that the debug panel looks for.
inline const std::string FAULTY = "900915";

} // namespace Sku

/// Where the builder chooses what to build.
enum class HomeScreen { CardStack, Hub };
enum class Purpose { Showing, Benchmarks, Tests };

struct CatalogueEntry {
    std::string Number;
    std::function<Product()> Make;
    HomeScreen Screen = HomeScreen::CardStack;
    Purpose Use = Purpose::Showing;
    /// A device must have more memory than this.
    int Gigabytes = 1;
};

/// The products that `quda-samples` writes.
std::vector<CatalogueEntry> Catalogue();
/// The products that only tests are given.
std::vector<CatalogueEntry> TestCatalogue();

/// The second revision has one more step at the end.
Product CarProduct(int revision = 1);
Product LighthouseProduct();
Product WorkshopProduct();
Product AnimalsProduct(const std::string& number);
Product CastleProduct();
Product CoBuildingProduct();
Product FunfairProduct();
Product FaultyProduct();

/// A plain product of these models.
Product ProductOf(std::string number, std::string title, std::vector<Model> models);
/// A seed for the ids of one of a product's models.
int SeedOf(const std::string& number, int subModel = 0);

} // namespace QudaPlatform::Samples
