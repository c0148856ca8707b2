/*
 * Holds four raw-string texts for each of the four standards: a numbered symbol list, the measures
 * keyed by equation number, a table of the checks and a table of the equation groups. Within one
 * standard, all four texts share a single numbering, the equation number, and only that number
 * ties a symbol to its measure, its check row and its groups. The texts have no code of their own,
 * so an edit here changes only what the comparing tests expect. Each literal ends at the glossary
 * delimiter, so quotes, backticks and parentheses inside stand unescaped.
 */
#pragma once
// The equation lists of the four design-code glossaries as the code
// documents print them, parsed by the glossary tests. Kept in their printed
// form so that they are checked against the data tables by separate code.

namespace kelto::glossary_expected {

// Each entry is a number, a space and the symbol. Entries are separated by a semicolon and a
// space, and a full stop follows the last, here 245. Symbols repeat under different numbers (Ww at
// 16, 33 and 245; FSsl at 19 and 69), so the number, not the symbol, picks out an equation. The
// three symbols holding a double quote (38, 42 and 172) are set in backticks, and each is followed
// by a semicolon and a line break rather than a semicolon and a space.
inline constexpr const char* NCMASymbols =
    R"glossary(1 LTDS; 2 αe; 3 KaCon; 4 δc; 5 hmaxcon; 6 βcon; 7 Ps; 8 PsH; 9 PqdH; 10 PqlH; 11 PaH; 12 PsV; 13 PqdV; 14 PqlV; 15 PaV; 16 Ww; 17 Rs; 18 μb; 19 FSsl; 20 Mr; 21 Xw; 22 Mo; 23 Ys; 24 Yq; 25 FSot; 26 Qac; 27 Bc; 28 e; 29 ew; 30 Qult; 31 FSbc; 32 Vu; 33 Ww; 34 FSsc; 35 Kaext; 36 δe; 37 L'; 38 `L"`;
39 h; 40 hmax; 41 hs; 42 `Ls"`;
43 βext; 44 Hext; 45 Lβ; 46 Ps; 47 Pq; 48 PsH; 49 PqdH; 50 PqlH; 51 PaH; 52 Ys; 53 Yq; 54 PsV; 55 PqdV; 56 PqlV; 57 PaV; 58 Xs; 59 Xq; 60 hint; 61 dint; 62 Lβq; 63 Wri; 64 Wrβ1; 65 Wrβ2; 66 Wrβ3; 67 Wrβ; 68 Rs; 69 FSsl; 70 Mr; 71 Xri; 72 Xrβ1; 73 Xrβ2; 74 Xrβ3; 75 Xrβ; 76 Xqβ; 77 Mo; 78 FSot; 79 B; 80 e; 81 Qa; 82 Qult; 83 FSbc; 84 Kaint; 85 δi; 86 hmaxint; 87 βint; 88 αi; 89 Ac(n); 90 D(n); 91 Fg(n); 92 FSto(n); 93 AC(n); 94 La(n); 95 d(n); 96 FSpo(n); 97 PsH(n); 98 PqdH(n); 99 PqlH(n); 100 PsV(n); 101 PqdV(n); 102 PqlV(n); 103 PaH(n); 104 PaV(n); 105 R's(n); 106 W'ri(n); 107 Vu(n); 108 FSsl(n); 109 Fg(n); 110 Tconn(n); 111 FScs(n); 112 Ps(z); 113 Pq(z); 114 PsH(z); 115 PqH(z); 116 PsV(z); 117 PqdV(z); 118 PqlV(z); 119 FSct(z); 120 Mr(z); 121 Xw(z); 122 Mo(z); 123 hinflmax; 124 Eqlinfl; 125 Eqdinfl; 126 E(n); 127 θint; 128 ΔKDyn; 129 KaH; 130 KaV; 131 PsH; 132 PsV; 133 khint; 134 khext; 135 KaEcon; 136 θext; 137 KaEH; 138 ΔKDynH; 139 PaEH; 140 ΔPDynH; 141 PaEHcon; 142 KaEV; 143 ΔKDynV; 144 PaEV; 145 ΔPDynV; 146 Rscdyn; 147 FSsl(seismic); 148 Mr(seismic); 149 Mo(seismic); 150 FSot(seismic); 151 Qa(seismic); 152 B'c; 153 e(seismic); 154 FSbc(seismic); 155 FSsc(seismic)(z); 156 PaEHext(z); 157 Vu(z); 158 KaEext; 159 θext; 160 KaEHext; 161 ΔKDynH; 162 PaEH; 163 ΔPDynH; 164 PaEHext; 165 KaEVext; 166 ΔKDynV; 167 PaEV; 168 ΔPDynV; 169 PaEHext; 170 PIR; 171 W'i; 172 `L"0.5H`;
173 h'; 174 W'β; 175 W'β2; 176 Yβ1; 177 Y'β2; 178 Yβ3; 179 Y'β; 180 Rswdyn; 181 FSsl(seismic); 182 Mr(seismic); 183 Mo(seismic); 184 M'β; 185 hIR; 186 FSot(seismic); 187 e(seismic); 188 B(seismic); 189 Qa(seismic); 190 FSbc(seismic); 191 KaEint; 192 Fin; 193 Finto; 194 Fgstat(n); 195 ΔWw(n); 196 Fdyn(n); 197 FSto(seismic)(n); 198 LTDS(seismic); 199 FSpo(seismic)(n); 200 ΔPDynH(n); 201 ΔPDynV(n); 202 R'swdyn; 203 ΔPIR; 204 ΔWw(n); 205 ΔW'i; 206 FSsl(seismic)(n); 207 FScs(seismic)(n); 208 ΔPDynH; 209 ΔPDynV; 210 Mr(seismic); 211 Mo(seismic); 212 FSct(seismic); 213 OA; 214 OC; 215 OB; 216 AChoriz; 217 aae; 218 OD; 219 AREA; 220 Wextseis; 221 Pae; 222 Wa; 223 Pi; 224 L11; 225 Hef; 226 WLFL; 227 WDLF; 228 XDLF; 229 WβA; 230 WβB; 231 WβC; 232 WβD; 233 XwβA; 234 XwβB; 235 XwβC; 236 XwβD; 237 PqdH; 238 PqlH; 239 PqdV; 240 PqlV; 241 Qa; 242 Qult(seismic); 243 Hgl; 244 Hgd; 245 Ww.)glossary";

// Each bullet gives one measure name in backticks, a colon, then equation numbers and hyphenated
// runs separated by commas. The names stand as the code spells them. mcsqm appears in this
// standard alone among the four, and only for 219. Every check listed in NCMAChecks, for example
// 19, 147 and 212, lies in the mcnop bullet, matching that table's measure column.
inline constexpr const char* NCMAMeasures =
    R"glossary(- `mcnop`: 3, 18-19, 25, 31, 34-35, 69, 78, 83-84, 92, 96, 108, 111, 119, 128-130, 133-135, 137-138, 142-143, 147, 150, 154-155, 158, 160-161, 165-166, 181, 186, 190-191, 197, 199, 206-207, 212
- `mcdeg`: 2, 4, 6, 36, 43, 85, 87-88, 127, 136, 159, 216-217
- `mcmeter`: 5, 21, 23-24, 27-29, 37-42, 44-45, 52-53, 58-62, 71-76, 79-80, 86, 89-90, 94-95, 121, 123-126, 152-153, 172-173, 176-179, 185, 187-188, 213-215, 218, 224-225, 228, 233-236, 243-244
- `mcsqm`: 219
- `mcper`: 1, 7-17, 32-33, 46-51, 54-57, 63-68, 91, 93, 97-107, 109-110, 112-118, 131-132, 139-141, 144-146, 156-157, 162-164, 167-171, 174-175, 180, 192-196, 198, 200-205, 208-209, 220-223, 226-227, 229-232, 237-240, 245
- `mcper2`: 26, 30, 81-82, 151, 189, 241-242
- `mcmo`: 20, 22, 70, 77, 120, 122, 148-149, 182-184, 210-211)glossary";

// A markdown table of 24 checks in rising equation order. Each symbol cell repeats the symbol
// list's entry at the same number; 155, for instance, is FSsc(seismic)(z) in both. The description
// is free text and can differ between rows with the same symbol: 147 and 181 are both
// FSsl(seismic), printed as Base sliding FoS and as Seismic base sliding FoS. Clause cells are
// kept exactly as printed, trailing letters included, as in 9-44X and 9-80X.
inline constexpr const char* NCMAChecks = R"glossary(| no. | symbol | description | measure | clause |
|---|---|---|---|---|
| 19 | FSsl | Base sliding FoS | `mcnop` | 6-20 |
| 25 | FSot | Overturning FoS | `mcnop` | 6-26 |
| 31 | FSbc | Bearing capacity FoS | `mcnop` | 12-6 |
| 34 | FSsc | Shear capacity FoS | `mcnop` | 6-33 |
| 69 | FSsl | Base sliding FoS | `mcnop` | 7-33 |
| 78 | FSot | Overturning FoS | `mcnop` | 7-39 |
| 83 | FSbc | Bearing capacity FoS | `mcnop` | 12-11 |
| 92 | FSto(n) | Tensile overstress FoS | `mcnop` | 7-62 |
| 96 | FSpo(n) | Pullout FoS | `mcnop` | 7-66 |
| 108 | FSsl(n) | Shear capacity FoS | `mcnop` | 7-78 |
| 111 | FScs(n) | Connection strength FoS | `mcnop` | 7-80 |
| 119 | FSct(z) | Crest toppling FoS | `mcnop` | 7-88 |
| 147 | FSsl(seismic) | Base sliding FoS | `mcnop` | 9-38 |
| 150 | FSot(seismic) | Seismic overturning FoS | `mcnop` | 9-41 |
| 154 | FSbc(seismic) | Bearing pressure FoS | `mcnop` | 9-44X |
| 155 | FSsc(seismic)(z) | Shear capacity FoS | `mcnop` | 9-45 |
| 181 | FSsl(seismic) | Seismic base sliding FoS | `mcnop` | 9-72 |
| 186 | FSot(seismic) | Seismic overturning FoS | `mcnop` | 9-77 |
| 190 | FSbc(seismic) | Seismic bearing pressure FoS | `mcnop` | 9-80X |
| 197 | FSto(seismic)(n) | Tensile overstress FoS | `mcnop` | 9-88 |
| 199 | FSpo(seismic)(n) | Pullout FoS | `mcnop` | 9-90 |
| 206 | FSsl(seismic)(n) | Base sliding FoS | `mcnop` | 9-97 |
| 207 | FScs(seismic)(n) | Connection strength FoS | `mcnop` | 9-98 |
| 212 | FSct(seismic) | Overturning FoS | `mcnop` | 9-103 |)glossary";

// Each row gives a group name and its equations, written in the same number-and-run form as the
// measures. Groups overlap. Equation 8 lies in esGeneral (2-16) and esInternalStability. Equation
// 192 lies in esInternalStability, esTensile and esConnection as well as both set groups, and
// every equation from 158 to 223 belongs to both esSeismicSet and esReinforcedSet. This standard
// has no esInternalSliding, esTensileImp or esPulloutImp row.
inline constexpr const char* NCMAGroups = R"glossary(| group | equations |
|---|---|
| `esGeneral` | 2-16, 35-62, 84-88, 124-145, 158-179, 191, 213-221, 224-240, 243-245 |
| `esBaseSliding` | 17-19, 63-69, 146-147, 180-181 |
| `esOverturning` | 20-25, 70-78, 148-150, 182-186 |
| `esBearing` | 26-31, 79-83, 151-154, 187-190, 241-242 |
| `esInternalStability` | 8, 11, 16, 32-34, 97-108, 155-157, 192-196, 200-206 |
| `esTensile` | 1, 89-92, 192-193, 196-198, 222-223 |
| `esPullout` | 93-96, 199 |
| `esConnection` | 109-111, 123, 192, 207 |
| `esCrestToppling` | 112-122, 208-212 |
| `esSeismicSet` | 127-223 |
| `esReinforcedSet` | 35-126, 158-223 |)glossary";

// The list has 185 entries with no quoted symbol, so it stays on one line. Some symbols hold a
// space (3 Ψ external, 55 γ EHmax) or a slash (86 Ka/Kr). The number therefore ends at the first
// space, and the symbol runs on to the semicolon. Repeats again need the number to tell them
// apart: Kab at 38 and 138, CDRsl at 72 and 160, h at 46 and 155.
inline constexpr const char* AASHTOSymbols =
    R"glossary(1 Tal; 2 H; 3 Ψ external; 4 Kabcon; 5 δcon; 6 hmaxcon; 7 βcon; 8 FTcon; 9 F2con; 10 F3con; 11 Pdcon; 12 F1von; 13 F2vcon; 14 F3vcon; 15 V1con; 16 μcon; 17 Rrcon; 18 σvcon; 19 CDRslcon; 20 econ; 21 ebw; 22 VLCecon; 23 ebcon; 24 qrcon; 25 Wu'; 26 Qncon; 27 CDRbccon; 28 Vucon; 29 FT'con; 30 F2'con; 31 FH'con; 32 FV'con; 33 FH2'con; 34 FV2'con; 35 Pd'con; 36 V1'con; 37 CDRiscon; 38 Kab; 39 δe; 40 L; 41 B; 42 Wu; 43 hh; 44 hs; 45 I; 46 h; 47 FT; 48 F2; 49 FH; 50 FH2; 51 FH3; 52 FV; 53 FV2; 54 FV3; 55 γ EHmax; 56 γ EHmin; 57 γ LS; 58 γ DL; 59 Pd; 60 Ys; 61 Yq; 62 Pdv; 63 Xs; 64 Xq; 65 V1; 66 V2; 67 V3; 68 γ EVmax; 69 γ EVmin; 70 Rr; 71 μ; 72 CDRsl; 73 e; 74 emax; 75 VLCe; 76 eb; 77 σv; 78 Φbearing; 79 Qf; 80 Qr; 81 Nc; 82 Nq; 83 Nγ; 84 CDRbc; 85 Ka; 86 Ka/Kr; 87 Kr; 88 δi; 89 hmaxint; 90 βint; 91 heq; 92 Seq; 93 Sv(n); 94 Z(n); 95 Tmax(n); 96 Tal(n); 97 Φtal; 98 Tr(n); 99 CDRto(n); 100 TtotalImp(n); 101 CDRtoImp(n); 102 TmaxPO(n); 103 Pr(n); 104 Le(n); 105 Zp(n); 106 F*; 107 α; 108 Rc; 109 Φpo; 110 Ψ; 111 VLCpo; 112 CDRpo(n); 113 TmaxPOImp(n); 114 Pr(n)Imp; 115 CDRpoImp(n); 116 V1(n); 117 FH(n); 118 FH2(n); 119 FV(n); 120 Φsliding; 121 Pd(n); 122 Rr(min)(n); 123 CDRsl(n); 124 Tultconn(n); 125 Talc(n); 126 Tult(n); 127 Tlot(n); 128 Cru(n); 129 CRcr(n); 130 RFcr(n); 131 CDRconn(n); 132 Hh; 133 FH; 134 FV; 135 Mr; 136 Mo; 137 CDRct; 138 Kab; 139 Kae; 140 Kai; 141 ξ; 142 hint; 143 dint; 144 dintflat; 145 As; 146 Am; 147 khext; 148 khint; 149 d; 150 Pis; 151 Pis2; 152 Pir; 153 PIR; 154 H2; 155 h; 156 PaE; 157 Thf; 158 γ EQmax; 159 Rτ; 160 CDRsl; 161 eseis; 162 eseismax; 163 Qfdyn; 164 SumV; 165 Qrdyn; 166 B'c; 167 CDRbc; 168 phicomb; 169 Wa; 170 Pi; 171 Lei; 172 Ttotal; 173 Srstensile; 174 Srttensile; 175 Tulttensile; 176 Tmd; 177 CDRto(n); 178 σv(n); 179 Leseis(n); 180 CDRpo(n); 181 Srsconn; 182 Srtconn; 183 Tultconn; 184 CDRconult(n); 185 CDRcon(n).)glossary";

// Compared with the NCMA list, this one has mcmm, used only for 149, and no mcsqm; mcmo covers
// just 135 and 136. All 21 checks of AASHTOChecks fall inside the mcnop bullet, from 19 through
// the runs 184-185. That bullet also holds numbers that are not checks, such as the run 55-58 and
// the single 158.
inline constexpr const char* AASHTOMeasures =
    R"glossary(- `mcnop`: 4, 16, 19, 22, 27, 37-38, 55-58, 68-69, 71-72, 75, 78, 81-87, 97, 99, 101, 106-109, 111-112, 115, 120, 123, 128-131, 137-140, 145-148, 158, 160, 167-168, 177, 180, 184-185
- `mcdeg`: 3, 5, 7, 39, 45, 88, 90, 110, 141
- `mcmeter`: 2, 6, 20-21, 23, 25, 40-44, 46, 60-61, 63-64, 73-74, 76, 89, 91-94, 104-105, 132, 142-144, 154-155, 161-162, 166, 171, 179
- `mcmm`: 149
- `mcper`: 1, 8-15, 17, 28-36, 47-54, 59, 62, 65-67, 70, 95-96, 98, 100, 102-103, 113-114, 116-119, 121-122, 124-127, 133-134, 150-153, 156-157, 159, 164, 169-170, 172-176, 181-183
- `mcper2`: 18, 24, 26, 77, 79-80, 163, 165, 178
- `mcmo`: 135-136)glossary";

// A table of 21 checks. The static and seismic checks share symbols, such as CDRsl at 72 and 160,
// CDRbc at 84 and 167, CDRto(n) at 99 and 177 and CDRpo(n) at 112 and 180, and the descriptions
// mark the seismic ones. Clauses repeat as well: 99, 101 and 177 all cite 11.10.6.4.1-1. Crest
// toppling at 137 cites the same clause as the pullout rows.
inline constexpr const char* AASHTOChecks = R"glossary(| no. | symbol | description | measure | clause |
|---|---|---|---|---|
| 19 | CDRslcon | Base sliding factor of safety | `mcnop` | 11.10.5.3V3con |
| 22 | VLCecon | Value Limit Check - Eccentricity - Conventional | `mcnop` | 11.6.3.3V1con |
| 27 | CDRbccon | Capacity Demand Ratio - Bearing Capacity-Conventional | `mcnop` | 10.6.3.1.2a-1V4con |
| 37 | CDRiscon | Capacity Demand Ratio - Internal Sliding - Conventional | `mcnop` | 10.6.3.4-2V5con |
| 72 | CDRsl | Capacity Demand Ratio - Sliding - Reinforced | `mcnop` | 11.10.5.3V3 |
| 75 | VLCe | Value Limit Check - Eccentricity | `mcnop` | 11.6.3.3V3 |
| 84 | CDRbc | Capacity Demand Ratio -Bearing Capacity | `mcnop` | 10.6.3.1.2a-1V4 |
| 99 | CDRto(n) | Capacity Demand Ratio - Tensile Resistance | `mcnop` | 11.10.6.4.1-1 |
| 101 | CDRtoImp(n) | Capacity Demand Ratio - Impact Tensile Resistance | `mcnop` | 11.10.6.4.1-1 |
| 111 | VLCpo | Value Limit Check - Min. Pullout length | `mcnop` | 11.10.6.6.2 |
| 112 | CDRpo(n) | Capacity Demand Ratio - Pullout | `mcnop` | 11.10.6.3.2-1V2 |
| 115 | CDRpoImp(n) | Capacity Demand Ratio - Impact Pullout | `mcnop` | 11.10.6.3.2-1V2 |
| 123 | CDRsl(n) | Capacity Demand Ratio - Shear capacity | `mcnop` | 11.10.5.3V18 |
| 131 | CDRconn(n) | Capacity Demand Ratio - Connection | `mcnop` | 11.10.6.4.4b-1V1 |
| 137 | CDRct | Capacity Demand Ratio - Crest Toppling | `mcnop` | 11.10.6.3.2-1V2 |
| 160 | CDRsl | Capacity Demand Ratio - Sliding - Seismic | `mcnop` | 11.10.5.3V3 |
| 167 | CDRbc | Capacity Demand Ratio - Bearing Capacity - Seismic | `mcnop` | 10.6.3.1.2a-1V4 |
| 177 | CDRto(n) | Capacity Demand Ratio - Tensile Resistance - Seismic | `mcnop` | 11.10.6.4.1-1 |
| 180 | CDRpo(n) | Capacity Demand Ratio - Pullout - Seismic | `mcnop` | 11.10.6.3.2-1V2 |
| 184 | CDRconult(n) | Capacity Demand Ratio - Ultimate Strength - Seismic | `mcnop` | 11.10.7.3-3 |
| 185 | CDRcon(n) | Capacity Demand Ratio - Capacity - Seismic | `mcnop` | 11.10.7.3-3 |)glossary";

// Of the four standards, only this one has esTensileImp and esPulloutImp rows. Both esTensile and
// esTensileImp list 173-177, and 176 is also in esPullout. Other overlaps include 71 in
// esBaseSliding and esInternalSliding, 95 in esTensile and esConnection, and 168-170 in both
// esGeneral and esInternalStability. esSeismicSet (138-185) and esReinforcedSet also share
// 168-185.
inline constexpr const char* AASHTOGroups = R"glossary(| group | equations |
|---|---|
| `esGeneral` | 1-15, 38-69, 85-90, 110, 138-158, 168-170 |
| `esBaseSliding` | 16-19, 70-72, 120, 157, 159-160 |
| `esOverturning` | 20-22, 73-75, 161-162 |
| `esBearing` | 23-27, 76-84, 163-167 |
| `esInternalStability` | 168-172 |
| `esInternalSliding` | 28-37, 71, 116-123 |
| `esTensile` | 91-99, 173-177 |
| `esTensileImp` | 100-101, 173-177 |
| `esPullout` | 102-112, 176, 178-180 |
| `esPulloutImp` | 113-115 |
| `esConnection` | 95, 124-132, 181-185 |
| `esCrestToppling` | 133-137 |
| `esSeismicSet` | 138-185 |
| `esReinforcedSet` | 38-137, 168-185 |)glossary";

// The list has 251 entries ending at Kto, and none is quoted, so it stays on one line. Entry 224
// is dx, the line the worked-example tests expect to be absent from the calculation tables of a
// level top and of a slope without a crest. Its measure and groups are fixed in the texts below.
inline constexpr const char* BS8006Symbols =
    R"glossary(1 αe; 2 αi; 3 L; 4 L1; 5 H1; 6 Ht; 7 Hc; 8 hs; 9 hmaxint; 10 hh; 11 B; 12 I; 13 ql; 14 qd; 15 LLoffset; 16 DLoffset; 17 δe; 18 ρ; 19 Φrf; 20 Φbf; 21 Φff; 22 βext; 23 Kab; 24 Pch; 25 pqlch; 26 pqdch; 27 V1c; 28 PdcA; 29 PdcB; 30 PdcC; 31 RvcA; 32 RvcB; 33 RvcC; 34 Rr1cA; 35 Rr1cB; 36 Rr1cC; 37 CDRsl1cA; 38 CDRsl1cB; 39 CDRsl1cC; 40 MotcA; 41 MotcB; 42 Wwcto; 43 MresotcA; 44 MresotcB; 45 CDRotcA; 46 CDRotcB; 47 qultAstc; 48 qultBstc; 49 CDRbcAstc; 50 CDRbcBstc; 51 qultAltc; 52 qultBltc; 53 CDRbcAltc; 54 CDRbcBltc; 55 Pshci; 56 Pqlhisci; 57 Pqdhisci; 58 PsAci; 59 PsBci; 60 CDRisAci; 61 CDRisBci; 62 Ph; 63 Pqlh; 64 Pqdh; 65 V1; 66 V2; 67 V3; 68 PdA; 69 PdB; 70 PdC; 71 RvA; 72 RvB; 73 RvC; 74 θp; 75 Rr1A; 76 Rr1B; 77 Rr1C; 78 Rr2A; 79 Rr2B; 80 Rr2C; 81 Rr3A; 82 Rr3B; 83 Rr3C; 84 Rr4A; 85 Rr4B; 86 Rr4C; 87 CDRSlding1A; 88 CDRSlding1B; 89 CDRSlding2A; 90 CDRSlding2B; 91 CDRSlding3A; 92 CDRSlding3B; 93 CDRSlding4A; 94 CDRSlding4B; 95 emax; 96 eA; 97 CDRotA; 98 eB; 99 CDRotB; 100 eC; 101 CDRotC; 102 qrA; 103 qrB; 104 qrC; 105 LPA; 106 LPB; 107 Nq; 108 Nc; 109 Nγ; 110 qultAst; 111 CDRbcAst; 112 qultBst; 113 CDRbcBst; 114 qultAlt; 115 CDRbcAlt; 116 qultBlt; 117 CDRbcBlt; 118 E(n); 119 Sv(n); 120 TpA(n); 121 TpB(n); 122 SL; 123 FL; 124 D(n); 125 TsA(n); 126 TsB(n); 127 Q; 128 TfA(n); 129 TfB(n); 130 TcA(n); 131 TcB(n); 132 TA(n); 133 TB(n); 134 LTDS; 135 Tult; 136 CDRtoA(n); 137 CDRtoB(n); 138 Le(n); 139 AA(n); 140 CDRpulloutA(n); 141 AB(n); 142 CDRpulloutB(n); 143 Ww(n); 144 λ(n); 145 acs(n); 146 TconnA(n); 147 TconnB(n); 148 CDRconnA(n); 149 CDRconnB(n); 150 Psh(n); 151 Pqlh(n); 152 Pqdh(n); 153 PsA(n); 154 PsB(n); 155 RvsA(n); 156 RrsA(n); 157 RvsB(n); 158 RrsB(n); 159 CDRintslidA(n); 160 CDRintslidB(n); 161 hto; 162 Pto; 163 qlto; 164 qdto; 165 Pqlto; 166 Pqdto; 167 MotA; 168 MotB; 169 Wwto; 170 MresotA; 171 MresotB; 172 CDRctA; 173 CDRctB; 174 Kai; 175 PIRc; 176 Kaec; 177 PaEc; 178 Thfc; 179 Rr1csA; 180 Rr1csB; 181 CDRsl1csA; 182 CDRsl1csB; 183 Motcs; 184 Mreotcs; 185 CDRotcs; 186 ecseis; 187 qrcseis; 188 qultseiscst; 189 qultseisclt; 190 CDRbccseisst; 191 CDRbccseislt; 192 PaEcsli; 193 Pircsli; 194 THFcsli; 195 Rslseisi; 196 CDRiscseisi; 197 Am; 198 H2; 199 hh2; 200 hseis; 201 PIR; 202 Pis; 203 Pis2; 204 ξ; 205 Kae; 206 PaE; 207 Thf; 208 Rr1eq; 209 Rr2eq; 210 CDRSlding1eq; 211 CDRSlding2eq; 212 Motseis; 213 Mresotseis; 214 eseis; 215 emaxseis; 216 CDRotseis; 217 Qfdyn; 218 Qndyn; 219 Qrdyn; 220 CDRbcseis; 221 hint; 222 dint; 223 dintflat; 224 dx; 225 Wa; 226 Pi; 227 Tmdj; 228 TultseisAj; 229 TultseisBj; 230 CDRtoAseisj; 231 CDRtoBseisj; 232 Aseis; 233 CDRpoAseisj; 234 CDRpoBseisj; 235 TconnAseis; 236 TconnBseis; 237 CDRconnAseis; 238 CDRconnBseis; 239 Pshj; 240 Pqlhisj; 241 Pqdhisj; 242 H2seisj; 243 Pirseisj; 244 Pisseisj; 245 Pis2seisj; 246 THFseisj; 247 RrsAj; 248 RrsBj; 249 CDRintslAseis; 250 CDRintslBseis; 251 Kto.)glossary";

// mcmm here covers only 224 (dx), the one length in this list outside mcmeter. Every one of the 54
// numbers in BS8006Checks lies in the mcnop bullet. That bullet also holds numbers that are no
// check, such as 23, 107-109, 127, 174, 176, 197, 205 and 251.
inline constexpr const char* BS8006Measures =
    R"glossary(- `mcnop`: 23, 37-39, 45-46, 49-50, 53-54, 60-61, 87-94, 97, 99, 101, 107-109, 111, 113, 115, 117, 127, 136-137, 140, 142, 148-149, 159-160, 172-174, 176, 181-182, 185, 190-191, 196-197, 205, 210-211, 216, 220, 230-231, 233-234, 237-238, 249-251
- `mcdeg`: 1-2, 12, 17-22, 74, 144, 204
- `mcmeter`: 3-11, 15-16, 95-96, 98, 100, 105-106, 118-119, 124, 138, 161, 186, 198-200, 214-215, 221-223, 242
- `mcmm`: 224
- `mcper`: 24-36, 42, 55-59, 62-73, 75-86, 120-123, 125-126, 128-135, 139, 141, 143, 145-147, 150-158, 162, 165-166, 169, 175, 177-180, 192-195, 201-203, 206-209, 225-229, 232, 235-236, 239-241, 243-248
- `mcper2`: 13-14, 47-48, 51-52, 102-104, 110, 112, 114, 116, 163-164, 187-189, 217-219
- `mcmo`: 40-41, 43-44, 167-168, 170-171, 183-184, 212-213)glossary";

// A table of 54 checks. Only 87 to 94 carry a clause. Every other row's clause cell holds the
// literal text (empty), and a comparison must match that text as written. Descriptions repeat
// across rows: Factored sliding resistance CDR covers 37-39 and 87-94, and the A and B rows of a
// pair share one description.
inline constexpr const char* BS8006Checks = R"glossary(| no. | symbol | description | measure | clause |
|---|---|---|---|---|
| 37 | CDRsl1cA | Factored sliding resistance CDR | `mcnop` | (empty) |
| 38 | CDRsl1cB | Factored sliding resistance CDR | `mcnop` | (empty) |
| 39 | CDRsl1cC | Factored sliding resistance CDR | `mcnop` | (empty) |
| 45 | CDRotcA | Top Overturning CDR | `mcnop` | (empty) |
| 46 | CDRotcB | Top Overturning CDR | `mcnop` | (empty) |
| 49 | CDRbcAstc | Short-term Bearing Capacity CDR | `mcnop` | (empty) |
| 50 | CDRbcBstc | Short-term Bearing Capacity CDR | `mcnop` | (empty) |
| 53 | CDRbcAltc | Bearing Capacity CDR | `mcnop` | (empty) |
| 54 | CDRbcBltc | Bearing Capacity CDR | `mcnop` | (empty) |
| 60 | CDRisAci | Internal Sliding CDR | `mcnop` | (empty) |
| 61 | CDRisBci | Internal Sliding CDR | `mcnop` | (empty) |
| 87 | CDRSlding1A | Factored sliding resistance CDR | `mcnop` | 6.5.3-14-1A |
| 88 | CDRSlding1B | Factored sliding resistance CDR | `mcnop` | 6.5.3-14-1B |
| 89 | CDRSlding2A | Factored sliding resistance CDR | `mcnop` | 6.5.3-14-2A |
| 90 | CDRSlding2B | Factored sliding resistance CDR | `mcnop` | 6.5.3-14-2B |
| 91 | CDRSlding3A | Factored sliding resistance CDR | `mcnop` | 6.5.3-14-3A |
| 92 | CDRSlding3B | Factored sliding resistance CDR | `mcnop` | 6.5.3-14-3B |
| 93 | CDRSlding4A | Factored sliding resistance CDR | `mcnop` | 6.5.3-14-4A |
| 94 | CDRSlding4B | Factored sliding resistance CDR | `mcnop` | 6.5.3-14-4B |
| 97 | CDRotA | Overturning CDR | `mcnop` | (empty) |
| 99 | CDRotB | Overturning CDR | `mcnop` | (empty) |
| 101 | CDRotC | Overturning CDR | `mcnop` | (empty) |
| 111 | CDRbcAst | Short-term Bearing Capacity CDR | `mcnop` | (empty) |
| 113 | CDRbcBst | Short-term Bearing Capacity CDR | `mcnop` | (empty) |
| 115 | CDRbcAlt | Bearing Capacity CDR | `mcnop` | (empty) |
| 117 | CDRbcBlt | Bearing Capacity CDR | `mcnop` | (empty) |
| 136 | CDRtoA(n) | Tensile Overstress CDR | `mcnop` | (empty) |
| 137 | CDRtoB(n) | Tensile Overstress CDR | `mcnop` | (empty) |
| 140 | CDRpulloutA(n) | Pullout CDR | `mcnop` | (empty) |
| 142 | CDRpulloutB(n) | Pullout CDR | `mcnop` | (empty) |
| 148 | CDRconnA(n) | Connection Strength CDR | `mcnop` | (empty) |
| 149 | CDRconnB(n) | Connection Strength CDR | `mcnop` | (empty) |
| 159 | CDRintslidA(n) | Internal Sliding CDR | `mcnop` | (empty) |
| 160 | CDRintslidB(n) | Internal Sliding CDR | `mcnop` | (empty) |
| 172 | CDRctA | Crest Toppling CDR | `mcnop` | (empty) |
| 173 | CDRctB | Crest Toppling CDR | `mcnop` | (empty) |
| 181 | CDRsl1csA | Factored sliding resistance CDR (interface 1) | `mcnop` | (empty) |
| 182 | CDRsl1csB | Factored sliding resistance CDR (interface 2) | `mcnop` | (empty) |
| 185 | CDRotcs | Overturning CDR - Seismic | `mcnop` | (empty) |
| 190 | CDRbccseisst | Bearing Capacity short term - Seismic CDR | `mcnop` | (empty) |
| 191 | CDRbccseislt | Bearing Capacity long term - Seismic CDR | `mcnop` | (empty) |
| 196 | CDRiscseisi | Internal Sliding CDR | `mcnop` | (empty) |
| 210 | CDRSlding1eq | Factored sliding resistance CDR (interface 1) | `mcnop` | (empty) |
| 211 | CDRSlding2eq | Factored sliding resistance CDR (interface 2) | `mcnop` | (empty) |
| 216 | CDRotseis | Overturning CDR - Seismic | `mcnop` | (empty) |
| 220 | CDRbcseis | Bearing Capacity - Seismic CDR | `mcnop` | (empty) |
| 230 | CDRtoAseisj | Tensile Overstress - Seismic CDR | `mcnop` | (empty) |
| 231 | CDRtoBseisj | Tensile Overstress - Seismic CDR | `mcnop` | (empty) |
| 233 | CDRpoAseisj | Pullout CDR | `mcnop` | (empty) |
| 234 | CDRpoBseisj | Pullout CDR | `mcnop` | (empty) |
| 237 | CDRconnAseis | Connection Strength - Seismic CDR | `mcnop` | (empty) |
| 238 | CDRconnBseis | Connection Strength - Seismic CDR | `mcnop` | (empty) |
| 249 | CDRintslAseis | Internal Sliding CDR | `mcnop` | (empty) |
| 250 | CDRintslBseis | Internal Sliding CDR | `mcnop` | (empty) |)glossary";

// esReinforcedSet (17-251) runs from 17 to the last symbol, while esSeismicSet stops at 250. Five
// groups (esInternalStability, esInternalSliding, esTensile, esPullout and esConnection) all
// repeat 118-121 and 124-133. Equations 122 and 123 sit in esGeneral instead. Equation 174 lies in
// esGeneral, esBearing and esSeismicSet, and 227 lies in both esTensile and esPullout.
inline constexpr const char* BS8006Groups = R"glossary(| group | equations |
|---|---|
| `esGeneral` | 1-23, 122-123, 174-178, 197-207, 221-226 |
| `esBaseSliding` | 24-39, 62-94, 175-182, 208-211 |
| `esOverturning` | 40-46, 95-101, 183-185, 212-216 |
| `esBearing` | 47-54, 102-117, 174, 186-191, 217-220 |
| `esInternalStability` | 118-121, 124-133 |
| `esInternalSliding` | 55-61, 118-121, 124-133, 150-160, 192-196, 239-250 |
| `esTensile` | 118-121, 124-137, 227-231 |
| `esPullout` | 118-121, 124-133, 138-142, 227, 232-234 |
| `esConnection` | 118-121, 124-133, 143-149, 235-238 |
| `esCrestToppling` | 161-173, 251 |
| `esSeismicSet` | 174-250 |
| `esReinforcedSet` | 17-251 |)glossary";

// The list has 138 entries. The two quoted symbols, 53 and 116, are set in backticks, and each is
// followed by a line break in place of the space. Repeats include CDRot at 31 and 88, hs at 5 and
// 55, B1 at 3 and 93, and ζqi1 at 45 and 95, so only the number marks which equation is meant.
inline constexpr const char* AS4678Symbols =
    R"glossary(1 Karc; 2 WQM; 3 B1; 4 H1; 5 hs; 6 hmaxcon; 7 βcon; 8 γcomp; 9 X'; 10 PbH; 11 PqV; 12 PsV; 13 PVa; 14 PsH; 15 PqH; 16 PuV; 17 PV; 18 Pfr; 19 Pba; 20 Kpf; 21 PsR; 22 CDRbsc; 23 XuV; 24 MuvR; 25 XsV; 26 XqV; 27 Mr; 28 YqH; 29 YsH; 30 Mo; 31 CDRot; 32 B; 33 Rhv; 34 econ; 35 LB1; 36 LB; 37 PVcap; 38 CDRbc; 39 XuVbc; 40 MuvRbc; 41 XsVbc; 42 XqVbc; 43 Mrbc; 44 Echeck; 45 ζqi1; 46 ζci1; 47 ζγi1; 48 Kar; 49 Kaint; 50 δr; 51 δi; 52 L'; 53 `L"`;
54 h; 55 hs; 56 βint; 57 Lβ; 58 I; 59 PsH; 60 PqH; 61 PH; 62 Wrβ1; 63 Wrβ2; 64 Wrβ3; 65 PqVmin; 66 PqVmax; 67 Ps1Vmin; 68 Ps1Vmax; 69 Ps2Vmin; 70 Ps2Vmax; 71 hmaxint; 72 αi; 73 αr; 74 Ej; 75 Rsi; 76 Rsf; 77 CDRsl; 78 YqH; 79 YsH; 80 Mo; 81 YqV; 82 Ys1V; 83 Ys2V1; 84 Ys2V2; 85 Ys2V3; 86 MrMin; 87 MrMax; 88 CDRot; 89 PvMin; 90 PvMax; 91 e1; 92 e2; 93 B1; 94 B2; 95 ζqi1; 96 ζqi2; 97 ζci1; 98 ζci2; 99 ζγi1; 100 ζγi2; 101 pvcap1; 102 pvcap2; 103 CDRbc1; 104 CDRbc2; 105 Td; 106 Acj; 107 Dj; 108 Fgj; 109 CDRtoj; 110 Laj; 111 dj; 112 ACj; 113 CDRpo; 114 ΔL; 115 L's; 116 `L"s`;
117 Lβ1; 118 h1; 119 W'r; 120 W'rβ; 121 Q'rβ; 122 R's; 123 Ww1; 124 Vv1; 125 RT1; 126 PqH1; 127 PsH1; 128 PaH1; 129 CDRis; 130 Wwj; 131 Tultconnj; 132 Pconj; 133 CDRconnj; 134 PqHj; 135 PsHj; 136 PaHTj; 137 PaHj; 138 CDRbulg.)glossary";

// This standard uses no mcper2, mcmm or mcsqm. mcper3 appears for 8 alone. All 13 checks of
// AS4678Checks lie in the mcnop bullet, among them 44 inside the run 44-49, which also holds five
// numbers that are not checks.
inline constexpr const char* AS4678Measures =
    R"glossary(- `mcnop`: 1, 20, 22, 31, 33, 38, 44-49, 77, 88, 95-100, 103-104, 109, 113, 129, 133, 138
- `mcdeg`: 7, 50-51, 56, 58, 72-73
- `mcmeter`: 2-6, 9, 23, 25-26, 28-29, 32, 34-36, 39, 41-42, 52-55, 57, 71, 74, 78-79, 81-85, 91-94, 106-107, 110-111, 114-118
- `mcper`: 10-19, 21, 37, 59-70, 75-76, 89-90, 101-102, 105, 108, 112, 119-128, 130-132, 134-137
- `mcmo`: 24, 27, 30, 40, 43, 80, 86-87
- `mcper3`: 8)glossary";

// A table of 13 checks. Row 44 uses Echeck as its symbol, its description and its clause. CDRot
// appears at both 31 and 88 with one description, and only the number and the clause (A.19 or
// B.19) tell the two apart. Rows 103 and 104 share clause B.20.
inline constexpr const char* AS4678Checks = R"glossary(| no. | symbol | description | measure | clause |
|---|---|---|---|---|
| 22 | CDRbsc | CDR Base Sliding | `mcnop` | A.18 |
| 31 | CDRot | Capacity Demand Ratio - Overturning | `mcnop` | A.19 |
| 38 | CDRbc | Capacity Demand Ratio - Bearing Capacity | `mcnop` | A.20 |
| 44 | Echeck | Echeck | `mcnop` | Echeck |
| 77 | CDRsl | Capacity Demand Ratio - Sliding | `mcnop` | B.18 |
| 88 | CDRot | Capacity Demand Ratio - Overturning | `mcnop` | B.19 |
| 103 | CDRbc1 | Capacity Demand Ratio - Bearing Capacity | `mcnop` | B.20 |
| 104 | CDRbc2 | Capacity Demand Ratio - Bearing Capacity | `mcnop` | B.20 |
| 109 | CDRtoj | Capacity Demand Ratio - Tensile Overstress | `mcnop` | B.23 |
| 113 | CDRpo | Capacity Demand Ratio - Pullout | `mcnop` | B.24 |
| 129 | CDRis | Capacity Demand Ratio - Internal Sliding | `mcnop` | 4.7.17 |
| 133 | CDRconnj | Capacity Demand Ratio - Connection Strength | `mcnop` | B.26 |
| 138 | CDRbulg | Capacity Demand Ratio - Bulging | `mcnop` | 4.9.1 |)glossary";

// Ten groups cover every number from 1 to 138. 1-47 fall in esGeneral, esBaseSliding,
// esOverturning and esBearing, and 48-138 in esReinforcedSet. esBulging (134-138) exists only for
// this standard. There is no esSeismicSet, esInternalStability or esCrestToppling row, and
// esGeneral's run 48-74 also lies inside esReinforcedSet.
inline constexpr const char* AS4678Groups = R"glossary(| group | equations |
|---|---|
| `esGeneral` | 1-15, 48-74 |
| `esBaseSliding` | 16-22, 75-77 |
| `esOverturning` | 23-31, 78-88 |
| `esBearing` | 32-47, 89-104 |
| `esInternalSliding` | 114-129 |
| `esTensile` | 105-109 |
| `esPullout` | 110-113 |
| `esConnection` | 130-133 |
| `esReinforcedSet` | 48-138 |
| `esBulging` | 134-138 |)glossary";

} // namespace kelto::glossary_expected
