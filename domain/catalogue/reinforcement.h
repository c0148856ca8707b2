/*
 * Describes one catalogue product as a row of the TReinforcement table. TBaseReinforcement names
 * each column by number and reads or writes it through TLmDomain's typed getters and setters,
 * grouped by design code, with a run of creep and durability factors at the end. TReinforcement
 * adds storing, loading and copying. The column numbers must match the order of the column list in
 * the table definition; compile-time checks in reinforcement.cpp enforce the count and the float
 * run that the copy walks.
 */
#pragma once
// The reinforcement catalogue of the material library: geosynthetic products
// with their strengths and reduction factors, one set per design code.

#include <string>
#include <string_view>

#include "domain/catalogue/connection.h"
#include "domain/support/date_time.h"
#include "domain/persistence/lm_io_mgr.h"
#include "domain/persistence/object_list.h"

namespace kelto {

// Only declared: this header names TSRWUnit only in CopyFrom's list parameter, and
// reinforcement.cpp includes the full type where the list is walked.
class TSRWUnit;

// Suffixes 1 to 4 of the per-soil factors name the class of the reinforced
// fill: clays and silts, sands, well-graded/sandy gravels, poorly graded
// gravels. Strengths (the Tult columns and aaTlot) are kN/m; every other
// factor is a pure number.
class TBaseReinforcement : public TLmDomain {
public:
    // Numbers start at 1 and follow kColumns in reinforcement.cpp entry for entry, so colncTult is
    // 7 and reads kColumns[6]; a column is inserted at the same place in both lists, and the build
    // checks the count against colRFd120Y.
    enum : int {
        // Columns 1 to 6 hold the product's identity and notes; CopyFrom takes Code and Name from
        // the source and gives Supplier, VersionDate and ReadOnly values of its own.
        colCode = 1,
        colName,
        colSupplier,
        colVersionDate,
        colReadOnly,
        colComments,
        // Columns 7 (colncTult) to 79 (colaukpull4) are all floats; CopyFrom copies this run by
        // number in one loop, and a static_assert stops the build if a column of another type
        // lands inside it.
        colncTult,
        colncRFcr,
        colncRFd,
        // In the NCMA and AASHTO sets the per-soil runs come in this order: RFid, then Cds, then
        // Ci.
        colncRFid1,
        colncRFid2,
        colncRFid3,
        colncRFid4,
        colncCds1,
        colncCds2,
        colncCds3,
        colncCds4,
        colncCi1,
        colncCi2,
        colncCi3,
        colncCi4,
        // The AASHTO set begins at column 22 and repeats the NCMA layout, then adds aaTlot and
        // aaAlphaCorrection as columns 37 and 38.
        colaaTult,
        colaaRFcr,
        colaaRFd,
        colaaRFid1,
        colaaRFid2,
        colaaRFid3,
        colaaRFid4,
        colaaCds1,
        colaaCds2,
        colaaCds3,
        colaaCds4,
        colaaCi1,
        colaaCi2,
        colaaCi3,
        colaaCi4,
        colaaTlot,
        colaaAlphaCorrection,
        // The BS 8006 set, columns 39 to 55, lists Cds and Ci straight after Tult, before its
        // reduction factors.
        colbsTult,
        colbsCds1,
        colbsCds2,
        colbsCds3,
        colbsCds4,
        colbsCi1,
        colbsCi2,
        colbsCi3,
        colbsCi4,
        colbsRFw,
        colbsRFch,
        colbsRFid1,
        colbsRFid2,
        colbsRFid3,
        colbsRFid4,
        colbsRFcr,
        colbsfs,
        // The AS 4678 set, columns 56 to 79, ends the float run CopyFrom copies; its last twelve
        // columns are the per-soil phiri, kslide and kpull runs.
        colauTult,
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
        colauphiri1,
        colauphiri2,
        colauphiri3,
        colauphiri4,
        colaukslide1,
        colaukslide2,
        colaukslide3,
        colaukslide4,
        colaukpull1,
        colaukpull2,
        colaukpull3,
        colaukpull4,
        // Column 80, a boolean between the two float runs, which is why CopyFrom copies it by
        // itself between its two loops.
        colUseMultiRFcrd,
        // Columns 81 to 86 form the second float run CopyFrom copies by number; colRFd120Y, 86, is
        // also the entry count of kColumns that the build checks.
        colRFcr60Y20C,
        colRFcr60Y30C,
        colRFcr120Y20C,
        colRFcr120Y30C,
        colRFd60Y,
        colRFd120Y
    };
    // Defined in reinforcement.cpp with the table name TReinforcement and
    // CreateObject<TReinforcement> as its factory.
    static const TTableDef TableDef;
    // Every instance, base or derived, is bound to this one table definition.
    TBaseReinforcement() : TLmDomain(TableDef) {}

    // Identity
    const std::string& Code() const { return GetString(colCode); }
    // CopyFrom takes the source's code unchanged, so a copy shares the code of its source.
    void SetCode(std::string_view v) { SetString(colCode, v); }
    const std::string& Name() const { return GetString(colName); }
    void SetName(std::string_view v) { SetString(colName, v); }
    const std::string& Supplier() const { return GetString(colSupplier); }
    // CopyFrom sets every copy's supplier to "User defined", which also groups copies together in
    // LoadList's supplier order.
    void SetSupplier(std::string_view v) { SetString(colSupplier, v); }
    // The date column is read and written as TDateTime; CopyFrom stamps a copy with Date().
    TDateTime VersionDate() const { return GetDateTime(colVersionDate); }
    void SetVersionDate(TDateTime v) { SetDateTime(colVersionDate, v); }
    // CopyFrom sets this to false on every copy, whatever the source held.
    bool ReadOnly() const { return GetBoolean(colReadOnly); }
    void SetReadOnly(bool v) { SetBoolean(colReadOnly, v); }
    // A memo column; CopyFrom does not touch it, so the source's comments are not copied.
    const std::string& Comments() const { return GetString(colComments); }
    void SetComments(std::string_view v) { SetString(colComments, v); }
    // NCMA 3rd edition (strengths kN/m, factors pure numbers)
    double ncTult() const { return GetFloat(colncTult); }
    // Each getter and its setter share one column number; a new pair must use a column from the
    // enum above that also has an entry in kColumns.
    void SetncTult(double v) { SetFloat(colncTult, v); }
    double ncRFcr() const { return GetFloat(colncRFcr); }
    void SetncRFcr(double v) { SetFloat(colncRFcr, v); }
    double ncRFd() const { return GetFloat(colncRFd); }
    void SetncRFd(double v) { SetFloat(colncRFd, v); }
    // RFid1 to RFid4 follow the fill classes of the class comment, one factor per class, as Cds
    // and Ci below do.
    double ncRFid1() const { return GetFloat(colncRFid1); }
    void SetncRFid1(double v) { SetFloat(colncRFid1, v); }
    double ncRFid2() const { return GetFloat(colncRFid2); }
    void SetncRFid2(double v) { SetFloat(colncRFid2, v); }
    double ncRFid3() const { return GetFloat(colncRFid3); }
    void SetncRFid3(double v) { SetFloat(colncRFid3, v); }
    double ncRFid4() const { return GetFloat(colncRFid4); }
    void SetncRFid4(double v) { SetFloat(colncRFid4, v); }
    // Cds and Ci are among the coefficients that input_ranges.h caps at kMaxInteractionCoeff, 1.5.
    double ncCds1() const { return GetFloat(colncCds1); }
    void SetncCds1(double v) { SetFloat(colncCds1, v); }
    double ncCds2() const { return GetFloat(colncCds2); }
    void SetncCds2(double v) { SetFloat(colncCds2, v); }
    double ncCds3() const { return GetFloat(colncCds3); }
    void SetncCds3(double v) { SetFloat(colncCds3, v); }
    double ncCds4() const { return GetFloat(colncCds4); }
    void SetncCds4(double v) { SetFloat(colncCds4, v); }
    double ncCi1() const { return GetFloat(colncCi1); }
    void SetncCi1(double v) { SetFloat(colncCi1, v); }
    double ncCi2() const { return GetFloat(colncCi2); }
    void SetncCi2(double v) { SetFloat(colncCi2, v); }
    double ncCi3() const { return GetFloat(colncCi3); }
    void SetncCi3(double v) { SetFloat(colncCi3, v); }
    double ncCi4() const { return GetFloat(colncCi4); }
    void SetncCi4(double v) { SetFloat(colncCi4, v); }
    // AASHTO 2010 LRFD
    double aaTult() const { return GetFloat(colaaTult); }
    void SetaaTult(double v) { SetFloat(colaaTult, v); }
    double aaRFcr() const { return GetFloat(colaaRFcr); }
    void SetaaRFcr(double v) { SetFloat(colaaRFcr, v); }
    double aaRFd() const { return GetFloat(colaaRFd); }
    void SetaaRFd(double v) { SetFloat(colaaRFd, v); }
    double aaRFid1() const { return GetFloat(colaaRFid1); }
    void SetaaRFid1(double v) { SetFloat(colaaRFid1, v); }
    double aaRFid2() const { return GetFloat(colaaRFid2); }
    void SetaaRFid2(double v) { SetFloat(colaaRFid2, v); }
    double aaRFid3() const { return GetFloat(colaaRFid3); }
    void SetaaRFid3(double v) { SetFloat(colaaRFid3, v); }
    double aaRFid4() const { return GetFloat(colaaRFid4); }
    void SetaaRFid4(double v) { SetFloat(colaaRFid4, v); }
    double aaCds1() const { return GetFloat(colaaCds1); }
    void SetaaCds1(double v) { SetFloat(colaaCds1, v); }
    double aaCds2() const { return GetFloat(colaaCds2); }
    void SetaaCds2(double v) { SetFloat(colaaCds2, v); }
    double aaCds3() const { return GetFloat(colaaCds3); }
    void SetaaCds3(double v) { SetFloat(colaaCds3, v); }
    double aaCds4() const { return GetFloat(colaaCds4); }
    void SetaaCds4(double v) { SetFloat(colaaCds4, v); }
    double aaCi1() const { return GetFloat(colaaCi1); }
    void SetaaCi1(double v) { SetFloat(colaaCi1, v); }
    double aaCi2() const { return GetFloat(colaaCi2); }
    void SetaaCi2(double v) { SetFloat(colaaCi2, v); }
    double aaCi3() const { return GetFloat(colaaCi3); }
    void SetaaCi3(double v) { SetFloat(colaaCi3, v); }
    double aaCi4() const { return GetFloat(colaaCi4); }
    void SetaaCi4(double v) { SetFloat(colaaCi4, v); }
    double aaTlot() const { return GetFloat(colaaTlot); }
    void SetaaTlot(double v) { SetFloat(colaaTlot, v); }
    // Column 38; it is copied by CopyFrom's first loop like any other factor, although it is the
    // only column declared with a value, 0.8, in kColumns.
    double aaAlphaCorrection() const { return GetFloat(colaaAlphaCorrection); }
    void SetaaAlphaCorrection(double v) { SetFloat(colaaAlphaCorrection, v); }
    // BS 8006-1:2010
    double bsTult() const { return GetFloat(colbsTult); }
    void SetbsTult(double v) { SetFloat(colbsTult, v); }
    double bsCds1() const { return GetFloat(colbsCds1); }
    void SetbsCds1(double v) { SetFloat(colbsCds1, v); }
    double bsCds2() const { return GetFloat(colbsCds2); }
    void SetbsCds2(double v) { SetFloat(colbsCds2, v); }
    double bsCds3() const { return GetFloat(colbsCds3); }
    void SetbsCds3(double v) { SetFloat(colbsCds3, v); }
    double bsCds4() const { return GetFloat(colbsCds4); }
    void SetbsCds4(double v) { SetFloat(colbsCds4, v); }
    double bsCi1() const { return GetFloat(colbsCi1); }
    void SetbsCi1(double v) { SetFloat(colbsCi1, v); }
    double bsCi2() const { return GetFloat(colbsCi2); }
    void SetbsCi2(double v) { SetFloat(colbsCi2, v); }
    double bsCi3() const { return GetFloat(colbsCi3); }
    void SetbsCi3(double v) { SetFloat(colbsCi3, v); }
    double bsCi4() const { return GetFloat(colbsCi4); }
    void SetbsCi4(double v) { SetFloat(colbsCi4, v); }
    // bsRFw and bsRFch sit between the per-soil Ci and RFid runs, inside the float run CopyFrom
    // copies.
    double bsRFw() const { return GetFloat(colbsRFw); }
    void SetbsRFw(double v) { SetFloat(colbsRFw, v); }
    double bsRFch() const { return GetFloat(colbsRFch); }
    void SetbsRFch(double v) { SetFloat(colbsRFch, v); }
    double bsRFid1() const { return GetFloat(colbsRFid1); }
    void SetbsRFid1(double v) { SetFloat(colbsRFid1, v); }
    double bsRFid2() const { return GetFloat(colbsRFid2); }
    void SetbsRFid2(double v) { SetFloat(colbsRFid2, v); }
    double bsRFid3() const { return GetFloat(colbsRFid3); }
    void SetbsRFid3(double v) { SetFloat(colbsRFid3, v); }
    double bsRFid4() const { return GetFloat(colbsRFid4); }
    void SetbsRFid4(double v) { SetFloat(colbsRFid4, v); }
    double bsRFcr() const { return GetFloat(colbsRFcr); }
    void SetbsRFcr(double v) { SetFloat(colbsRFcr, v); }
    double bsfs() const { return GetFloat(colbsfs); }
    void Setbsfs(double v) { SetFloat(colbsfs, v); }
    // AS 4678
    double auTult() const { return GetFloat(colauTult); }
    void SetauTult(double v) { SetFloat(colauTult, v); }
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
    double auphiri1() const { return GetFloat(colauphiri1); }
    void Setauphiri1(double v) { SetFloat(colauphiri1, v); }
    double auphiri2() const { return GetFloat(colauphiri2); }
    void Setauphiri2(double v) { SetFloat(colauphiri2, v); }
    double auphiri3() const { return GetFloat(colauphiri3); }
    void Setauphiri3(double v) { SetFloat(colauphiri3, v); }
    double auphiri4() const { return GetFloat(colauphiri4); }
    void Setauphiri4(double v) { SetFloat(colauphiri4, v); }
    // kslide and kpull are sliding and interaction coefficients, which input_ranges.h caps at
    // kMaxInteractionCoeff, 1.5.
    double aukslide1() const { return GetFloat(colaukslide1); }
    void Setaukslide1(double v) { SetFloat(colaukslide1, v); }
    double aukslide2() const { return GetFloat(colaukslide2); }
    void Setaukslide2(double v) { SetFloat(colaukslide2, v); }
    double aukslide3() const { return GetFloat(colaukslide3); }
    void Setaukslide3(double v) { SetFloat(colaukslide3, v); }
    double aukslide4() const { return GetFloat(colaukslide4); }
    void Setaukslide4(double v) { SetFloat(colaukslide4, v); }
    double aukpull1() const { return GetFloat(colaukpull1); }
    void Setaukpull1(double v) { SetFloat(colaukpull1, v); }
    double aukpull2() const { return GetFloat(colaukpull2); }
    void Setaukpull2(double v) { SetFloat(colaukpull2, v); }
    double aukpull3() const { return GetFloat(colaukpull3); }
    void Setaukpull3(double v) { SetFloat(colaukpull3, v); }
    double aukpull4() const { return GetFloat(colaukpull4); }
    void Setaukpull4(double v) { SetFloat(colaukpull4, v); }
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
    // The last column of the table; a column added after it must become the new last enum value,
    // since the static_assert compares the entry count with colRFd120Y.
    double RFd120Y() const { return GetFloat(colRFd120Y); }
    void SetRFd120Y(double v) { SetFloat(colRFd120Y, v); }

    // Filled by nothing in the catalogue: a product's connections are read
    // pair by pair with TConnection::GetConnection.
    TObjectList<TBaseConnection>& Connections() { return FConnections; }
    const TObjectList<TBaseConnection>& Connections() const { return FConnections; }

private:
    // Owned by each product object and empty until a caller fills it; it is not one of the
    // columns, and CopyFrom never touches it.
    TObjectList<TBaseConnection> FConnections;
};

// Adds storing, loading and copying to the column accessors; the table definition's factory makes
// objects of this type.
class TReinforcement : public TBaseReinforcement {
public:
    // Stores the product's own row; connections are stored on their own.
    void Save() override;

    // Makes this product the user's own editable copy of rein and stores it,
    // then stores a copy of each connection row rein has with one of units.
    // A database error part-way leaves this product and the connections
    // copied so far stored, and reaches the caller.
    void CopyFrom(TBaseReinforcement& rein, const TObjectList<TSRWUnit>& units);

    // The whole catalogue, by supplier then name.
    static void LoadList(TObjectList<TReinforcement>& list);
};

} // namespace kelto
