// The seismic pass of a reinforced panel. It starts from what the static
// checks left: the restoring moment, the static bearing capacity, the slope
// weight over the reinforced zone and the surcharges as crest toppling left
// them.

#include <cmath>
#include <numbers>

#include "analysis/nan_safe.h"
#include "analysis/ncma/ncma3.h"
#include "domain/project/layer.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"

namespace kelto {

namespace {
constexpr double kHalfPi = std::numbers::pi / 2.0;
} // namespace

void TNCMA3Analysis::CalcSeismicForces() {
    const double H = V.hext;
    const double c = std::cos(V.delta_e - V.omega);
    const double s = std::sin(V.delta_e - V.omega);
    const double ci = std::cos(V.delta_i - V.omega);
    const double si = std::sin(V.delta_i - V.omega);
    V.Kdyn = V.KaEseis - V.Kaext;
    V.KaH = c * V.Kaext;
    V.KaV = s * V.Kaext;
    V.pqdh = c * V.qd * V.Kaext * H;
    V.pqlh = c * V.ql * V.Kaext * H;
    V.pqdv = s * V.qd * V.Kaext * H;
    V.pqlv = s * V.ql * V.Kaext * H;
    V.psh = 0.5 * V.KaH * V.gamma_r * H * H;
    V.psv = 0.5 * V.KaV * V.gamma_r * H * H;
    V.KaEHext = c * V.KaEseis;
    V.KdynHext = c * (V.KaEseis - V.Kaext);
    V.KdynHint = ci * (V.KaEint - V.Kaint);
    V.PaEH = 0.5 * V.KaEHext * V.gamma_r * H * H;
    V.PdynH = 0.5 * V.KdynHext * V.gamma_r * H * H;
    V.PaEHext = V.psh + V.pqdh + 0.5 * V.PdynH;
    V.KaEV = s * V.KaEseis;
    V.KdynVext = s * (V.KaEseis - V.Kaext);
    V.KdynVint = si * (V.KaEint - V.Kaint);
    V.PaEV = 0.5 * V.KaEV * V.gamma_r * H * H;
    V.PDynV = V.vertical ? 0.5 * V.KdynVext * V.gamma_r * H * H : 0.0;
    V.PaEVext = V.psv + V.pqdv + 0.5 * V.PDynV;
    V.Pah = V.psh + V.pqdh + 0.5 * V.PdynH;
    V.Pav = V.PaEVext;
    AddCalc(128, true, V.Kdyn);
    AddCalc(129, true, V.KaH);
    AddCalc(130, true, V.KaV);
    AddCalc(131, true, V.psh);
    AddCalc(132, true, V.psv);
    const double lines[] = {V.KaEHext, V.KdynHext, V.PaEH, V.PdynH, V.PaEHext,
                            V.KaEV,    V.KdynVext, V.PaEV, V.PDynV, V.PaEVext};
    int eq = 160;
    for (double v : lines) AddCalc(eq++, true, v);
}

void TNCMA3Analysis::AnalyzeSeismic() {
    CalcSeismicForces();
    const double tb = std::tan(V.beta);
    const double tw = std::tan(V.omega);
    // The reduced mass is 0.5 Ht wide with the facing: a facing deeper than
    // that leaves it no soil, never a negative width and weight.
    const double half = ZeroWhenNegative(0.5 * V.Ht - V.Wu);
    V.WiPrime = V.Ht * half * V.gamma_i;
    V.LDPrime5 = tb * half * tw / (1 - tw * tb);
    V.HPrime = tb * (half + V.LDPrime5);
    AddCalc(171, true, V.WiPrime);
    AddCalc(172, true, V.LDPrime5);
    AddCalc(173, true, V.HPrime);

    const bool single = V.hs >= V.HPrime;
    if (single) {
        V.WbetaP = V.HPrime * half / 2 * V.gamma_i;
        V.Yb1 = V.HPrime / 3 + V.Ht;
        AddCalc(174, true, V.WbetaP);
        AddCalc(179, true, V.Yb1);
    } else {
        // The crest's triangle, the level piece behind it to the mass's
        // back and the batter's wedge over it. A crest behind the mass's
        // base (still in front of its battered back at the crest's height)
        // makes the middle piece negative: it takes off the part of the
        // triangle beyond the mass, so the weight and its moment are the
        // soil's over the mass and meet the single triangle where the crest
        // reaches h'.
        V.Wrb1 = V.gamma_i * V.hs * V.boffset / 2;
        V.wrb2P = V.gamma_i * V.hs * (half - V.boffset);
        V.Wrb3 = V.hs * V.hs * tw / 2 * V.gamma_i;
        V.WbetaP = V.Wrb1 + V.wrb2P + V.Wrb3;
        V.Yb1 = V.Ht + V.hs / 3;
        V.Yb2 = V.Ht + V.hs / 2;
        V.Yb3 = V.Ht + 2.0 / 3.0 * V.hs;
        AddCalc(175, true, V.wrb2P);
        AddCalc(174, true, V.WbetaP);
        AddCalc(176, true, V.Yb1);
        AddCalc(177, true, V.Yb2);
        AddCalc(178, true, V.Yb3);
    }
    V.Pir = (V.Ww + V.WiPrime + V.WbetaP) * V.Khext;
    AddCalc(170, true, V.Pir);

    // Base sliding: the full weight of the reinforced mass resists; the
    // base interface is taken as fully rough here.
    V.wri = V.W0 * V.gamma_i * V.Ht;
    const double vert = V.vertical ? V.psv + V.pqdv : 0.0;
    // The dead load on the zone, as the static check counts it: none when
    // it lies beyond the zone and the wedge.
    const double N = V.qdr * V.Lbetaq + V.wri + V.Wrbeta + vert + 0.5 * V.PDynV;
    const double Rs = SmallestOf({std::tan(V.phi_i) * N, std::tan(V.phi_d) * N, V.cf * V.W0 + std::tan(V.phi_f) * N});
    const double fsl = CapacityOverDemand(Rs, V.Pir + V.psh + V.pqdh + 0.5 * V.PdynH);
    AddCalc(180, true, Rs);
    AddCalc(181, true, fsl);
    AddTestResult(atReinforced, "External", "FSslseismic", fsl, true, -1, 0);

    if (V.vertical) V.Mr += (tw * V.hext / 2 + V.W0) * 0.5 * V.PDynV;
    V.ys = V.hext / 3;
    V.yq = V.hext / 2;
    // The moment of the very weights whose inertia Pir is.
    if (single)
        V.Mbeta = V.WbetaP * V.Yb1;
    else
        V.Mbeta = V.Wrb1 * V.Yb1 + V.wrb2P * V.Yb2 + V.Wrb3 * V.Yb3;
    V.hir = (V.Khext != 0 && V.Pir != 0)
                ? (V.Khext * V.Ww * V.Ht / 2 + V.Khext * V.WiPrime * V.Ht / 2 + V.Khext * V.Mbeta) / V.Pir
                : 0.0;
    V.Mo = V.psh * V.ys + V.pqdh * V.yq + 0.5 * V.PdynH * V.yq + V.Pir * V.hir;
    const double fot = CapacityOverDemand(V.Mr, V.Mo);
    AddCalc(184, true, V.Mbeta);
    AddCalc(185, true, V.hir);
    AddCalc(182, true, V.Mr);
    AddCalc(183, true, V.Mo);
    AddCalc(186, true, fot);
    AddTestResult(atReinforced, "External", "FSotseismic", fot, true, -1, 0);

    // The dead load on the base as the static bearing check counts it.
    double ex = V.wri + V.Wrbeta + V.qdr * V.Lbetaq;
    if (V.vertical) ex += V.psv + V.pqdv + 0.5 * V.PDynV;
    const double ec = ex > 0 ? ZeroWhenNegative(V.W0 / 2 - (V.Mr - V.Mo) / ex) : 0.0;
    double bf = NotMoreThan(V.W0 - 2 * ec, V.W0);
    const bool noWidth = bf <= 0;
    if (noWidth) bf = 0;
    const double Qseismic = noWidth ? 0.0 : ex / bf;
    // The capacity of the width the seismic load bears on, as the gravity
    // wall takes it, not that of the wider static width.
    const double Qult = noWidth ? 0.0 : V.cf * V.Nc + 0.5 * V.gamma_f * bf * V.Ngamma + V.Hemb * V.gamma_f * V.Nq;
    AddCalc(187, true, ec);
    AddCalc(188, true, bf);
    AddCalc(82, true, Qult);
    AddCalc(189, true, Qseismic);
    AddTestResult(atReinforced, "External", "FSbcseismic", noWidth ? 0.0 : CapacityOverDemand(Qult, Qseismic), true, -1,
                  0);

    const int count = static_cast<int>(FLayers.size());
    V.TA_cn = 0;
    for (int n = 0; n < count; ++n) {
        V.E_n = LayerElevation(n);
        CheckSeismicTensileOverstress(n);
        V.TA_cn += V.A_cn;
        CheckSeismicPullout(n);
        if (V.unitType == utBlock) CheckSeismicConnection(n);
        CheckSeismicInternalSliding(n);
    }
    if (V.unitType == utBlock) CalcSeismicCrestToppling(false);
}

void TNCMA3Analysis::CheckSeismicTensileOverstress(int n) {
    const TWallReinforcement& wr = RequireWallReinforcement(*Panel(), n);
    ContributoryHeight(n);
    const double RFcr = wr.Creep();
    V.T_an = CalculateLTDS(wr, true);
    const double Fgstat =
        std::cos(V.delta_i - V.omega) * (V.gamma_i * V.D_n * V.Kaint * V.A_cn + V.qd * V.Kaint * V.A_cn) / V.DFRc;
    V.F_gn = Fgstat;
    const double dWw = V.A_cn * V.Wu * V.gamma_u;
    // The inertia forces are per metre of wall; the layer's strength and
    // Fgstat are per metre of reinforcement: they spread over the coverage.
    double Fdyn = 0.5 * V.KdynHint * V.A_cn * V.gamma_i * V.Ht / V.DFRc;
    if (V.bint > V.bintmax) {
        // Beyond the Mononobe-Okabe limit each layer carries its share of
        // the inertia of the whole internal wedge, by anchorage length.
        const double ta = std::tan(V.Alpha_i);
        const double tb = std::tan(V.beta);
        const double cotA = std::tan(kHalfPi - V.Alpha_i);
        const double tw = std::tan(V.omega);
        V.dint = (V.Ht + V.hs) / ta;
        double Wa = 0.5 * V.gamma_i * V.Ht * V.Ht * (cotA - tw) + V.Ww;
        if (V.beta != 0) {
            // An endless slope covers the whole wedge, as a crest beyond
            // it does: it never weighs less than a crest past 2 Ht.
            if (V.crest == 0 || V.hs >= V.hint) {
                Wa += (cotA - tw) * V.Ht * 0.5 * V.hint * V.gamma_r;
            } else {
                const double h2 = V.hint * V.hint;
                const double r2 = (V.hint - V.hs) * (V.hint - V.hs);
                Wa += V.gamma_r * (h2 / (2 * tb) - h2 / (2 * ta) - (r2 / (2 * tb) - r2 / (2 * ta)));
            }
        }
        const double Pi = GetkhInt(*Wall()) * Wa;
        // Shared by anchorage length: a layer that ends in front of the
        // plane has none and takes no share. With none anchored at all the
        // layers share the inertia equally rather than lose it.
        const int count = static_cast<int>(FLayers.size());
        double S = 0;
        for (int j = 0; j < count; ++j) S += ZeroWhenNegative(AnchorageLength(j));
        const double share = S > 0 ? ZeroWhenNegative(AnchorageLength(n)) / S : 1.0 / count;
        // Steeper than the limit, the wedge's inertia alone can fall below
        // the increment at the limit, and then falls as the shaking grows:
        // the layer never carries less than at the limit.
        Fdyn = LargestOf(Pi * share / V.DFRc, 0.5 * V.KdynHintLimit * V.A_cn * V.gamma_i * V.Ht / V.DFRc);
        AddCalc(222, true, Wa, n);
        AddCalc(223, true, Pi, n);
    }
    // Creep enters the demand as well as the strength here, as the method
    // has it.
    const double finto = V.Khint * dWw / V.DFRc + Fgstat * RFcr + Fdyn;
    V.Fin = V.Khint * dWw / V.DFRc + Fgstat + Fdyn;
    // Without a creep factor the demand loses its static part (all of it
    // under no acceleration): the check fails rather than passing on that.
    const double fs = RFcr != 0 ? CapacityOverDemand(V.T_an, finto) : 0.0;
    AddCalc(192, true, V.Fin, n);
    AddCalc(193, true, finto, n);
    AddCalc(194, true, Fgstat, n);
    AddCalc(195, true, dWw, n);
    AddCalc(196, true, Fdyn, n);
    AddCalc(198, true, V.T_an, n);
    AddCalc(197, true, fs, n);
    AddTestResult(atReinforced, "Internal", "FStoseismic", fs, true, n, 0);
}

void TNCMA3Analysis::CheckSeismicPullout(int n) {
    const TWallReinforcement& wr = RequireWallReinforcement(*Panel(), n);
    const double E = LayerElevation(n);
    // No anchorage beyond the failure plane, no pullout capacity: as in the
    // static check.
    const double Le = ZeroWhenNegative(AnchorageLength(n));
    const double hsP = SlopeOverAnchorage(E, Le);
    // The dead load over the anchorage as the static check takes it.
    const double AC = Le <= 0
                          ? 0.0
                          : 2 * Le * wr.PulloutCoeff() *
                                ((V.Ht - E + hsP) * V.gamma_i + AnchorageHoldDown(n, Le, V.qdr)) * std::tan(V.phi_i);
    const double fs = CapacityOverDemand(AC, V.Fin);
    AddCalc(199, true, fs, n);
    AddTestResult(atReinforced, "Internal", "FSposeismic", fs, true, n, 0);
}

void TNCMA3Analysis::CheckSeismicConnection(int n) {
    const double fs = CapacityOverDemand(CalcTConn(*FLayers[static_cast<std::size_t>(n)]), V.Fin);
    AddCalc(207, true, fs, n);
    AddTestResult(atReinforced, "Local", "FScsseismic", fs, true, n, 0);
}

void TNCMA3Analysis::CheckSeismicInternalSliding(int n) {
    const TWallReinforcement& wr = RequireWallReinforcement(*Panel(), n);
    const double E = LayerElevation(n);
    const double h = ZeroWhenRounding(V.hext - E);
    const double c = std::cos(V.delta_e - V.omega);
    const double s = std::sin(V.delta_e - V.omega);
    V.psh = c * 0.5 * V.Kaext * V.gamma_r * h * h;
    V.pqdh = c * V.qd * V.Kaext * h;
    V.psv = s * 0.5 * V.Kaext * V.gamma_r * h * h;
    V.pqdv = s * V.qd * V.Kaext * h;
    const double dPdynH = 0.5 * V.KdynHext * V.gamma_r * h * h;
    const double dPdynV = 0.5 * V.KdynVext * V.gamma_r * h * h;
    const double Wri = (V.Ht - E) * V.LPrime * V.gamma_i;
    double N = Wri + V.qdr * V.Lbetaq + V.Wrbeta;
    if (V.vertical) N += V.psv + V.pqdv + 0.5 * dPdynV;
    const double Rs = std::tan(V.phi_i) * wr.SlidingCoeff() * N;
    const double dWw = h * V.gamma_u * V.Wu;
    // The reduced mass behind the units is no wider than nothing, as in the
    // external checks.
    const double dWi = ZeroWhenNegative(0.5 * V.Ht - V.Wu) * h * V.gamma_i;
    // The slope over the reduced mass is the one the external seismic
    // checks of this panel used.
    const double dPIR = (dWw + dWi + V.WbetaP) * V.Khext;
    V.Pah = V.psh + V.pqdh + 0.5 * dPdynH + dPIR;
    // The shear between units takes the weight of the facing above the
    // layer, Ht - E high as in the static check: the slope over the zone
    // (in h) is soil, not facing.
    const double Vu = NotMoreThan(std::tan(V.lamda_u) * (V.Ht - E) * V.gamma_u * V.Wu + V.au, wr.MaxShearCapacity());
    const double fs = CapacityOverDemand(Rs + Vu, V.Pah);
    AddCalc(200, true, dPdynH, n);
    AddCalc(201, true, dPdynV, n);
    AddCalc(202, true, Rs, n);
    AddCalc(203, true, dPIR, n);
    AddCalc(204, true, dWw, n);
    AddCalc(205, true, dWi, n);
    AddCalc(157, true, Vu, n);
    AddCalc(206, true, fs, n);
    AddTestResult(atReinforced, "Internal", "FSslseismic", fs, true, n, 0);
}

bool TNCMA3Analysis::CalcSeismicCrestToppling(bool noreport) {
    if (!V.seismic) return true;
    const int crs = FLayers.empty() ? 0 : FLayers.back()->Course();
    const double e = Panel()->ElevationAt(crs);
    const double z = ZeroWhenRounding(V.Ht - e);
    // The static check's own surcharge rule (the live load does not enter).
    const double qd = e >= V.eqdinf ? 0.0 : V.qd;
    const double ci = std::cos(V.delta_i - V.omega);
    const double si = std::sin(V.delta_i - V.omega);
    const double tw = std::tan(V.omega);
    V.pqdh = ci * z * qd * V.Kaint;
    V.pqdv = si * z * qd * V.Kaint;
    V.psh = ci * 0.5 * z * z * V.Kaint * V.gamma_i;
    V.psv = si * 0.5 * z * z * V.Kaint * V.gamma_i;
    // Past the internal limit the units carry the increment at the limit,
    // as the layers do: the static thrust rising there never hands its
    // share of the shaking to the vertical part that holds them.
    const double dPdynH = 0.5 * LargestOf(V.KdynHint, V.KdynHintLimit) * V.gamma_i * z * z;
    const double dPdynV = 0.5 * V.KdynVint * V.gamma_i * z * z;
    const double W = z * V.gamma_u * V.Wu;
    const double Xw = tw * z / 2 + V.Gu - V.delta_u / 2;
    double Mr = W * Xw + (tw * z / 3 + V.Wu) * V.psv;
    if (V.vertical) Mr += (tw * z / 2 + V.Wu) * (0.5 * dPdynV + V.pqdv);
    const double Mo = W * V.Khint * z / 2 + z / 3 * V.psh + z / 2 * V.pqdh + z / 2 * 0.5 * dPdynH;
    // Nothing above the top layer, or nothing pushing on it: no demand.
    const double fs = CapacityOverDemand(Mr, Mo);
    if (noreport) return TestCriteria(atReinforced, "External", "FSctseismic", fs);
    AddCalc(208, true, dPdynH, -1, crs);
    AddCalc(209, true, dPdynV, -1, crs);
    AddCalc(210, true, Mr, -1, crs);
    AddCalc(211, true, Mo, -1, crs);
    AddCalc(212, true, fs, -1, crs);
    return AddTestResult(atReinforced, "External", "FSctseismic", fs, true, -1, crs);
}

} // namespace kelto
