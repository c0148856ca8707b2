#pragma once
// The starter catalogue as read from the source folder: one list per table,
// each object with the line it came from, and the gates every row must pass
// before anything is written.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "domain/catalogue/analysis_type.h"
#include "domain/catalogue/connection.h"
#include "domain/catalogue/criteria.h"
#include "domain/catalogue/default_soil.h"
#include "domain/catalogue/option.h"
#include "domain/catalogue/reinforcement.h"
#include "domain/catalogue/soil.h"
#include "domain/catalogue/srw_panel.h"
#include "domain/catalogue/srw_unit.h"
#include "tools/seed/tsv_reader.h"

namespace kelto::seed {

template <class T>
struct TSourceRow {
    std::unique_ptr<T> Obj;
    int Line = 0;
};

template <class T>
struct TSourceTable {
    std::string File;
    int HeaderLine = 0;
    std::vector<TSourceRow<T>> Rows;

    std::vector<T*> Objects() const {
        std::vector<T*> out;
        for (const auto& row : Rows) out.push_back(row.Obj.get());
        return out;
    }
};

// The file names inside the source folder.
inline constexpr const char* kSoilsFile = "soils.tsv";
inline constexpr const char* kDefaultSoilsFile = "default_soils.tsv";
inline constexpr const char* kFacingUnitsFile = "facing_units.tsv";
inline constexpr const char* kPanelTypesFile = "panel_types.tsv";
inline constexpr const char* kProductsFile = "products.tsv";
inline constexpr const char* kConnectionsFile = "connections.tsv";
inline constexpr const char* kAnalysisTypesFile = "analysis_types.tsv";
inline constexpr const char* kCriteriaFile = "criteria.tsv";
inline constexpr const char* kOptionsFile = "options.tsv";

struct TCatalogue {
    TSourceTable<TSoil> Soils;
    TSourceTable<TDefaultSoil> DefaultSoils;
    TSourceTable<TSRWUnit> Units;
    TSourceTable<TSRWPanel> PanelTypes;
    TSourceTable<TReinforcement> Products;
    TSourceTable<TConnection> Connections;
    // Read into plain objects; the rows that reach the database are made with
    // the registration constructors once their standard is known.
    TSourceTable<TAnalysisType> AnalysisTypes;
    TSourceTable<TCriteria> Criteria;
    TSourceTable<TOption> Options;
};

// Reads every source file of folder. Unknown columns, malformed values and
// non-canonical or repeated identifiers are reported to errors.
TCatalogue ReadCatalogue(const std::string& folder, TSeedErrors& errors);

// The plausibility gates: value ranges, references, unique names per
// supplier, the five soil uses, the panel-type set of every panel unit and a
// connection for every block unit and product.
void CheckCatalogue(const TCatalogue& catalogue, TSeedErrors& errors);

} // namespace kelto::seed
