#pragma once
// A wall's own copy of one catalogue reinforcement product: the values the
// engines read, taken for the project's standard and the chosen fill class.

#include <string>
#include <string_view>

#include "domain/support/date_time.h"
#include "domain/persistence/lm_io_mgr.h"
#include "domain/persistence/object_list.h"

namespace kelto {

class TWall;
class TBaseReinforcement;
class TSRWUnit;
class TWallReinforcement;

using TWallReinforcementList = TObjectList<TWallReinforcement>;

// Standard codes the copy knows; any other code leaves the code-dependent
// values as they are.
inline constexpr std::string_view StandardNCMA = "NCMA3";
inline constexpr std::string_view StandardAASHTO = "AASHTO";
inline constexpr std::string_view StandardBS = "BS8006";
inline constexpr std::string_view StandardAS = "AS4678";

// The Code of the current project's standard, "" while it has none. Raises
// TKeltoException when there is no current project (or no global data).
std::string CurrentStandardCode();

class TBaseWallReinforcement : public TLmDomain {
public:
    enum : int {
        colCode = 1,
        colName,
        colSupplier,
        colVersionDate,
        colReadOnly,
        colSoilIndex,
        colaaTlot,
        colaaTlotReduction,
        colaaAlphaCorrection,
        colaaCreepReduction,
        colbsRFw,
        colbsfs,
        colauphiup,
        colauphirc,
        colauphiue,
        colauphirt,
        colauphirs,
        colauphirst,
        colauphiud,
        colauphislide,
        colauphiupull1,
        colauphiupull2,
        colauphiuconn,
        colMinConnectCapacity,
        colMaxConnectCapacity,
        colConnectCapacity,
        colLoadIP1,
        colLoadIP2,
        colShearCapacity,
        colShearAngle,
        colMaxShearCapacity,
        colUserModified,
        colbsUseAtBase,
        colTult,
        colCreep,
        colDurability,
        colInstallDamage,
        colSlidingCoeff,
        colPulloutCoeff,
        colUseMultiRFcrd,
        colRFcr60Y20C,
        colRFcr60Y30C,
        colRFcr120Y20C,
        colRFcr120Y30C,
        colRFd60Y,
        colRFd120Y,
        colWallRef
    };
    static const TTableDef TableDef;
    TBaseWallReinforcement() : TLmDomain(TableDef) {}

    // Identity of the product
    const std::string& Code() const { return GetString(colCode); }
    void SetCode(std::string_view v) { SetString(colCode, v); }
    const std::string& Name() const { return GetString(colName); }
    void SetName(std::string_view v) { SetString(colName, v); }
    const std::string& Supplier() const { return GetString(colSupplier); }
    void SetSupplier(std::string_view v) { SetString(colSupplier, v); }
    TDateTime VersionDate() const { return GetDateTime(colVersionDate); }
    void SetVersionDate(TDateTime v) { SetDateTime(colVersionDate, v); }
    bool ReadOnly() const { return GetBoolean(colReadOnly); }
    void SetReadOnly(bool v) { SetBoolean(colReadOnly, v); }
    // Fill class whose per-class factors were taken: 0 clays and silts,
    // 1 sands, 2 well-graded/sandy gravels, 3 poorly graded gravels.
    std::int32_t SoilIndex() const { return GetInteger(colSoilIndex); }
    void SetSoilIndex(std::int32_t v) { SetInteger(colSoilIndex, v); }
    // AASHTO (kN/m for aaTlot)
    double aaTlot() const { return GetFloat(colaaTlot); }
    void SetaaTlot(double v) { SetFloat(colaaTlot, v); }
    double aaTlotReduction() const { return GetFloat(colaaTlotReduction); }
    void SetaaTlotReduction(double v) { SetFloat(colaaTlotReduction, v); }
    double aaAlphaCorrection() const { return GetFloat(colaaAlphaCorrection); }
    void SetaaAlphaCorrection(double v) { SetFloat(colaaAlphaCorrection, v); }
    // Taken from the connection row with the wall's facing unit.
    double aaCreepReduction() const { return GetFloat(colaaCreepReduction); }
    void SetaaCreepReduction(double v) { SetFloat(colaaCreepReduction, v); }
    // BS 8006
    double bsRFw() const { return GetFloat(colbsRFw); }
    void SetbsRFw(double v) { SetFloat(colbsRFw, v); }
    double bsfs() const { return GetFloat(colbsfs); }
    void Setbsfs(double v) { SetFloat(colbsfs, v); }
    // AS 4678 capacity reduction factors
    double auphiup() const { return GetFloat(colauphiup); }
    void Setauphiup(double v) { SetFloat(colauphiup, v); }
    double auphirc() const { return GetFloat(colauphirc); }
    void Setauphirc(double v) { SetFloat(colauphirc, v); }
    double auphiue() const { return GetFloat(colauphiue); }
    void Setauphiue(double v) { SetFloat(colauphiue, v); }
    double auphirt() const { return GetFloat(colauphirt); }
    void Setauphirt(double v) { SetFloat(colauphirt, v); }
    double auphirs() const { return GetFloat(colauphirs); }
    void Setauphirs(double v) { SetFloat(colauphirs, v); }
    double auphirst() const { return GetFloat(colauphirst); }
    void Setauphirst(double v) { SetFloat(colauphirst, v); }
    double auphiud() const { return GetFloat(colauphiud); }
    void Setauphiud(double v) { SetFloat(colauphiud, v); }
    double auphislide() const { return GetFloat(colauphislide); }
    void Setauphislide(double v) { SetFloat(colauphislide, v); }
    double auphiupull1() const { return GetFloat(colauphiupull1); }
    void Setauphiupull1(double v) { SetFloat(colauphiupull1, v); }
    double auphiupull2() const { return GetFloat(colauphiupull2); }
    void Setauphiupull2(double v) { SetFloat(colauphiupull2, v); }
    double auphiuconn() const { return GetFloat(colauphiuconn); }
    void Setauphiuconn(double v) { SetFloat(colauphiuconn, v); }
    // Connection with the wall's facing unit: the capacity envelope (kN/m)
    // and the interface shear.
    double MinConnectCapacity() const { return GetFloat(colMinConnectCapacity); }
    void SetMinConnectCapacity(double v) { SetFloat(colMinConnectCapacity, v); }
    double MaxConnectCapacity() const { return GetFloat(colMaxConnectCapacity); }
    void SetMaxConnectCapacity(double v) { SetFloat(colMaxConnectCapacity, v); }
    double ConnectCapacity() const { return GetFloat(colConnectCapacity); }
    void SetConnectCapacity(double v) { SetFloat(colConnectCapacity, v); }
    double LoadIP1() const { return GetFloat(colLoadIP1); }
    void SetLoadIP1(double v) { SetFloat(colLoadIP1, v); }
    double LoadIP2() const { return GetFloat(colLoadIP2); }
    void SetLoadIP2(double v) { SetFloat(colLoadIP2, v); }
    double ShearCapacity() const { return GetFloat(colShearCapacity); }
    void SetShearCapacity(double v) { SetFloat(colShearCapacity, v); }
    double ShearAngle() const { return GetFloat(colShearAngle); }
    void SetShearAngle(double v) { SetFloat(colShearAngle, v); }
    double MaxShearCapacity() const { return GetFloat(colMaxShearCapacity); }
    void SetMaxShearCapacity(double v) { SetFloat(colMaxShearCapacity, v); }
    // The user edited this copy on the wall reinforcement page.
    bool UserModified() const { return GetBoolean(colUserModified); }
    void SetUserModified(bool v) { SetBoolean(colUserModified, v); }
    // BS 8006: the product lies at the base of the wall.
    bool bsUseAtBase() const { return GetBoolean(colbsUseAtBase); }
    void SetbsUseAtBase(bool v) { SetBoolean(colbsUseAtBase, v); }
    // For the standard in force when copied (and the fill class for the last three).
    double Tult() const { return GetFloat(colTult); }
    void SetTult(double v) { SetFloat(colTult, v); }
    double Creep() const { return GetFloat(colCreep); }
    void SetCreep(double v) { SetFloat(colCreep, v); }
    double Durability() const { return GetFloat(colDurability); }
    void SetDurability(double v) { SetFloat(colDurability, v); }
    double InstallDamage() const { return GetFloat(colInstallDamage); }
    void SetInstallDamage(double v) { SetFloat(colInstallDamage, v); }
    double SlidingCoeff() const { return GetFloat(colSlidingCoeff); }
    void SetSlidingCoeff(double v) { SetFloat(colSlidingCoeff, v); }
    double PulloutCoeff() const { return GetFloat(colPulloutCoeff); }
    void SetPulloutCoeff(double v) { SetFloat(colPulloutCoeff, v); }
    // Creep and durability factors per design life and temperature
    bool UseMultiRFcrd() const { return GetBoolean(colUseMultiRFcrd); }
    void SetUseMultiRFcrd(bool v) { SetBoolean(colUseMultiRFcrd, v); }
    double RFcr60Y20C() const { return GetFloat(colRFcr60Y20C); }
    void SetRFcr60Y20C(double v) { SetFloat(colRFcr60Y20C, v); }
    double RFcr60Y30C() const { return GetFloat(colRFcr60Y30C); }
    void SetRFcr60Y30C(double v) { SetFloat(colRFcr60Y30C, v); }
    double RFcr120Y20C() const { return GetFloat(colRFcr120Y20C); }
    void SetRFcr120Y20C(double v) { SetFloat(colRFcr120Y20C, v); }
    double RFcr120Y30C() const { return GetFloat(colRFcr120Y30C); }
    void SetRFcr120Y30C(double v) { SetFloat(colRFcr120Y30C, v); }
    double RFd60Y() const { return GetFloat(colRFd60Y); }
    void SetRFd60Y(double v) { SetFloat(colRFd60Y, v); }
    double RFd120Y() const { return GetFloat(colRFd120Y); }
    void SetRFd120Y(double v) { SetFloat(colRFd120Y, v); }

    const std::string& WallRef() const { return GetGuid(colWallRef); }
    TWall* Wall() const { return FWall; }
    void SetWall(TWall* v);

protected:
    // Copies one column of another object of the same table through the
    // setter of its kind, so a changed value marks this object modified.
    void CopyColumn(const TLmDomain& source, int sourceCol, int col);

private:
    TWall* FWall = nullptr;
};

class TWallReinforcement : public TBaseWallReinforcement {
public:
    // A scratch copy with no wall (for a template or a preview).
    TWallReinforcement() = default;
    explicit TWallReinforcement(TWall* awall);

    void Save() override;

    // Fills this copy from a catalogue product for the current project's
    // standard and fill class 0, with the connection values from the
    // catalogue's facing units (SRWGlobalData). Raises TKeltoException,
    // changing nothing, when there is no current project or it has no
    // standard: a copy under no standard would leave Tult and the factors 0.
    void CopyFrom(TBaseReinforcement& rein);
    // The same under the given standard code and catalogue units. An unknown
    // code leaves Tult, Creep, Durability and the three per-class values
    // as they are. aaTlotReduction, bsUseAtBase and UserModified are kept.
    void CopyFrom(TBaseReinforcement& rein, const std::string& code, const TObjectList<TSRWUnit>& units);

    // Takes the installation damage, sliding and pullout factors of fill
    // class asoilindex (0 to 3) of rein under the current project's standard,
    // and clears UserModified. Raises as CopyFrom does.
    void CopyFromForSoil(int asoilindex, const TBaseReinforcement& rein);
    // The same under the given code. An index outside 0 to 3 or an unknown
    // code changes only SoilIndex and UserModified.
    void CopyFromForSoil(int asoilindex, const TBaseReinforcement& rein, const std::string& code);

    // Takes the connection values of rein with the catalogue facing unit of
    // this supplier and name: every matching unit is looked up, and the last
    // one with a connection row wins. With no row the nine values stay.
    // Database errors reach the caller; values copied before stay.
    void CopyConnectionValues(TBaseReinforcement& rein, const std::string& supplier, const std::string& name,
                              const TObjectList<TSRWUnit>& units);

    // Copies another wall's copy: every column but "oid", aaTlotReduction
    // and "WallRef"; this copy keeps its own AASHTO lot reduction.
    void CopyFrom(const TBaseWallReinforcement& rein);
    // Copying a whole wall: CopyFrom and aaTlotReduction too, so that the
    // copied wall analyses exactly as its source. The wall copy calls this.
    void CopyForWallCopy(const TBaseWallReinforcement& rein);

    // The wall's reinforcements, in the database's order. Each one's Wall is
    // set through the setter, so every loaded row is modified.
    static void LoadList(TWall* awall, TWallReinforcementList& list);
};

} // namespace kelto
