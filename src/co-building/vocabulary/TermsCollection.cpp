/*
 * Expands the term table into one list of its keys, so a row added to the table appears here
 * without any edit.
 */
#include "co-building/vocabulary/TermsCollection.h"

namespace QudaPlatform::CoBuilding {

std::vector<std::string> TermsCollection::GetAllTerms() {
#define QUDA_VARNEL_TERM_KEY(name, key) key,
    // Each row expands to its key and a comma, and the comma left after the last row is legal in a
    // braced list. Each call builds a new vector and copies each key into its own string, so a
    // caller that needs the list often should keep it.
    return {QUDA_VARNEL_TERMS(QUDA_VARNEL_TERM_KEY)};
#undef QUDA_VARNEL_TERM_KEY
}

} // namespace QudaPlatform::CoBuilding
