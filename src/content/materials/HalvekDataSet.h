/*
 * Describes the colour master table as plain string records: a data set that wraps a list of rows.
 * The DESCRIBE lists tie the members to the names used in the serialized data, and there is no
 * other behaviour here.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/Describe.h"

namespace QudaPlatform {

/// One row of the colour master table, under that table's column names.
struct HalvekData {
    // Columns are kept as text, including colour components and dates, so whoever needs a number
    // has to parse it and deal with an empty string.
    std::string RESIN_INTERNAL;
    std::string CHUSER;
    std::string PANTONECOATED;
    std::string BLUE;
    std::string PLACEHOLDER5;
    std::string INK_EFFECT;
    std::string INK_EXT;
    std::string PLACEHOLDER4;
    std::string NCSCODE;
    std::string QMPRINT_PRIO;
    std::string PLACEHOLDER3;
    std::string YYCOLOUR;
    std::string RESIN_EFFECT;
    std::string RESIN_S;
    std::string MANDT;
    std::string INK_INT;
    std::string PANTONETEXTILE;
    std::string INK_EXT_EFFECT;
    std::string RESIN_CHINA;
    std::string TRANSPARENT;
    std::string LN_DESC;
    std::string RESIN_SUPPLIER;
    std::string LAUNCHDATE;
    std::string USABILITYCODEID;
    std::string CRDATE;
    std::string WARNINGREMARK;
    std::string SH_DESC;
    std::string EXITDATE;
    std::string RESIN_EXT;
    std::string GREEN;
    std::string RESIN_ADD;
    std::string LIKE_ID;
    std::string YKEY;
    std::string RED;
    std::string SPRAS;
    std::string STATUSID;
    std::string MULCOLOUR;
    std::string PALETTE;
    std::string CHDATE;
    std::string PLACEHOLDER2;
    std::string PLACEHOLDER1;
    std::string MAGENTA;
    std::string CRUSER;
    std::string YELLOW;
    std::string CYAN;

    // Repeats the members by name. A new column has to be added both above and here, since a
    // member left out of this list is not described.
    DESCRIBE(HalvekData, RESIN_INTERNAL, CHUSER, PANTONECOATED, BLUE, PLACEHOLDER5, INK_EFFECT, INK_EXT, PLACEHOLDER4,
             NCSCODE, QMPRINT_PRIO, PLACEHOLDER3, YYCOLOUR, RESIN_EFFECT, RESIN_S, MANDT, INK_INT, PANTONETEXTILE,
             INK_EXT_EFFECT, RESIN_CHINA, TRANSPARENT, LN_DESC, RESIN_SUPPLIER, LAUNCHDATE, USABILITYCODEID, CRDATE,
             WARNINGREMARK, SH_DESC, EXITDATE, RESIN_EXT, GREEN, RESIN_ADD, LIKE_ID, YKEY, RED, SPRAS, STATUSID,
             MULCOLOUR, PALETTE, CHDATE, PLACEHOLDER2, PLACEHOLDER1, MAGENTA, CRUSER, YELLOW, CYAN)
};

struct HalvekDataSet {
    std::vector<HalvekData> Data;

    // The rows sit under the key "_DATA" in the serialized form, while the member is called Data.
    DESCRIBE(HalvekDataSet, (Data, Key("_DATA")))
};

} // namespace QudaPlatform
