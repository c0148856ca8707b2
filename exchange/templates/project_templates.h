#pragma once
// Project templates: a project's standard, unit system, facing unit,
// reinforcement products and seismic flag under a name, as a small XML text
// (root "template") in a stored row, applied to a new wall later.

#include <cstdint>
#include <string>
#include <vector>

#include "domain/catalogue/project_template.h"
#include "exchange/xml/io_xml.h"

namespace kelto {

class TProject;
class TWallSRWUnit;
class TWallReinforcement;

class TTemplateManager {
public:
    enum TTemplateEnum : int { Methodology, Measure, WallUnit, Reinforcement, Seismic };
    // A set of TTemplateEnum, bit 2^ordinal each: the stored ItemMask.
    using TTemplateItems = std::uint8_t;
    static constexpr TTemplateItems AllItems = 31;
    static constexpr TTemplateItems Bit(TTemplateEnum item) { return static_cast<TTemplateItems>(1u << item); }

    struct TTemplateRecord {
        std::string Name;
        TTemplateItems Mask = 0;
        std::string MethodologyID;
        std::string WallUnitID;
        bool Imperial = false;
        bool Seismic = false;
        std::vector<std::string> Reinforcements;
    };

    // Loads every stored template, by name.
    TTemplateManager();

    TProjectTemplateList& Templates() { return FTemplates; }
    TTemplateItems Items() const { return FItems; }
    void SetItems(TTemplateItems items) { FItems = items; }

    // Stores the choices of prj and its first wall under name (a template
    // of that name in any letter case is replaced). One manager per save.
    void SaveTemplate(const std::string& name, const TProject& prj);
    TTemplateRecord ParseTemplate(const std::string& name);
    // Applies the parts chosen in Items to prj and its last wall; nothing is stored.
    void ApplyTemplate(const std::string& name, TProject& prj);

private:
    std::string FindCatalogueUnitOID(const TWallSRWUnit& unit) const;
    std::string FindCatalogueReinforcementOID(const TWallReinforcement& rein) const;
    TProjectTemplate* Find(const std::string& name);

    TProjectTemplateList FTemplates;
    TTemplateItems FItems = 0;
    TIOXml FXML{"template"};
};

} // namespace kelto
