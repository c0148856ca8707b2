// The BS 8006 reinforced-soil wall: empirical limits, external stability,
// the checks of each layer, crest toppling and the seismic pass.

#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>
#include <string>

#include "analysis/bs8006/bs8006_analysis.h"
#include "analysis/nan_safe.h"
#include "domain/project/layer.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"
#include "domain/project/wall_srw_unit.h"

namespace kelto {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDeg = 57.295779513082320877;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

double Sq(double x) { return x * x; }

// Capacity over demand of a bearing check. A foundation width of zero or
// less puts the resultant outside the base: that is a failure, whatever
// the signs of the pressures would make of the ratio.
double BearingRatio(double capacityOverDemand, double effectiveWidth) {
    if (effectiveWidth <= 0) return 0.0;
    return capacityOverDemand;
}

} // namespace

void TBS8006Analysis::DoAnalyzeReinforced(TWallPanel& apnl) {
    Initialize(apnl);
    TWallPanel& panel = *Panel();
    TWall& wall = *Wall();
    const auto& layers = panel.Layers();
    const int n = static_cast<int>(layers.size());

    // Empirical limits.
    const double hemb = panel.Hemb();
    const double heightBelowCoping = wall.CopingInHeight() ? panel.Height() : panel.Height() - Hcu;
    AddTestResult(atCommon, "", "Hemb", hemb / (heightBelowCoping - hemb), false, -1, 0);
    AddTestResult(atReinforced, "", "L/H Ratio", panel.BaseHeightRatio(), false, -1, 0);
    TRunningMin shortest(kInfinity);
    for (const auto& layer : layers) shortest.Add(layer->Width());
    AddTestResult(atReinforced, "", "L", shortest.Value(), false, -1, 0);

    const double alphaI = CriticalFailurePlane(cfpInternal, panel);
    AddCalc(2, "", alphaI * kDeg, false, -1, 0);
    // A NaN plane (slope steeper than φ) must fail "La", not leave the start.
    TRunningMin la(999);
    for (const auto& layer : layers) {
        const double e = layer->Elevation();
        la.Add(layer->Width() - (e * std::tan(kPi / 2 - alphaI) - e * std::tan(omegaface) + Wu));
    }
    AddTestResult(atReinforced, "", "La", la.Value(), false, -1, 0);

    if (n > 1) {
        TRunningMax s(LargestOf(layers[0]->Elevation(), panel.Height() - Hcu - layers[n - 1]->Elevation()));
        for (int j = 1; j < n; ++j) s.Add(layers[j]->Elevation() - layers[j - 1]->Elevation());
        AddTestResult(atReinforced, "", "Rs", s.Value(), false, -1, 0);
    }

    // External forces.
    ph = 0.5 * Kab_ * gamma_b * Sq(Ht) * std::cos(betaI);
    pv = 0.5 * Kab_ * gamma_b * Sq(Ht) * std::sin(betaI);
    pqlh = Kab_ * ql * Ht * std::cos(betaI);
    pqdh = Kab_ * qd * Ht * std::cos(betaI);
    pqlv = Kab_ * ql * Ht * std::sin(betaI);
    pqdv = Kab_ * qd * Ht * std::sin(betaI);
    V1 = gamma_r * H1 * B;
    if (hs > hh) {
        V2 = gamma_r * L * hs;
        V3 = 0;
    } else {
        V2 = gamma_r * boffset * hs;
        V3 = gamma_r * (L - boffset) * hs;
    }
    phi_p = SmallestOf(phi_r, phi_f);
    cP = SmallestOf(cPr, cPf);
    cu = SmallestOf(cur, cuf);

    struct TCombination {
        const char* letter;
        double ffse, fqb, ffsr, ffsb, fqo, fmsPhi, fmsc, fmsbc;
        double Pd = 0, Rv = 0, Rr[4] = {}, ratio[4] = {}, e = 0, ot = 0, qr = 0;
    };
    TCombination comb[3] = {
        {"A", FffseA, FfqbA, FffsrA, FffsbA, FfqoA, FfmsPhiA, FfmscA, FfmsbcA},
        {"B", FffseB, FfqbB, FffsrB, FffsbB, FfqoB, FfmsPhiB, FfmscB, FfmsbcB},
        {"C", FffseC, FfqbC, FffsrC, FffsbC, FfqoC, FfmsPhiC, FfmscC, 0.0},
    };
    const auto term = [](const char* stem, const TCombination& c) { return std::string(stem) + c.letter; };

    // Base reinforcement: the last product marked for the base wins.
    aPBase = 0;
    for (const auto& rein : wall.WallReinforcements())
        if (rein->bsUseAtBase()) aPBase = rein->SlidingCoeff();
    const double aP = aPBase;
    const double aPbc = 1.0;
    const bool shortTerm = wall.BSShortterm();

    for (TCombination& c : comb) {
        c.Pd = ph * c.ffse + pqlh * c.fqb;
        c.Rv = V1 * c.ffsr + (V2 + V3) * c.ffsb + ql * c.fqo * L1;
        // Cohesion acts over the whole base length.
        c.Rr[0] = std::tan(phi_p) / c.fmsPhi * c.Rv + cP * L / c.fmsc;
        c.Rr[1] = std::tan(phi_p) * aP / c.fmsPhi * c.Rv + aPbc * cP * L / c.fmsc;
        c.Rr[2] = cu / c.fmsPhi * L;
        c.Rr[3] = aP * aPbc * cu / c.fmsPhi * L;
        for (int i = 0; i < 4; ++i) c.ratio[i] = c.Rr[i] / c.Pd;
    }
    AddTestResult(atReinforced, "External", "CDRsl1A", comb[0].ratio[0], false, -1, 0);
    AddTestResult(atReinforced, "External", "CDRsl1B", comb[1].ratio[0], false, -1, 0);
    if (aP != 0) {
        AddTestResult(atReinforced, "External", "CDRsl2A", comb[0].ratio[1], false, -1, 0);
        AddTestResult(atReinforced, "External", "CDRsl2B", comb[1].ratio[1], false, -1, 0);
    }
    if (shortTerm) {
        AddTestResult(atReinforced, "External", "CDRsl3A", comb[0].ratio[2], false, -1, 0);
        AddTestResult(atReinforced, "External", "CDRsl3B", comb[1].ratio[2], false, -1, 0);
        if (aP != 0) {
            AddTestResult(atReinforced, "External", "CDRsl4A", comb[0].ratio[3], false, -1, 0);
            AddTestResult(atReinforced, "External", "CDRsl4B", comb[1].ratio[3], false, -1, 0);
        }
    }

    // Sliding lines.
    AddCalc(62, "", ph, false, -1, 0);
    AddCalc(63, "", pqlh, false, -1, 0);
    AddCalc(64, "", pqdh, false, -1, 0);
    AddCalc(65, "", V1, false, -1, 0);
    AddCalc(66, "", V2, false, -1, 0);
    AddCalc(67, "", V3, false, -1, 0);
    const auto loadLines = [&](const char* stem) {
        for (int i = 0; i < 3; ++i) AddCalc(68 + i, term(stem, comb[i]), comb[i].Pd, false, -1, 0);
        for (int i = 0; i < 3; ++i) AddCalc(71 + i, term(stem, comb[i]), comb[i].Rv, false, -1, 0);
    };
    // Resistances of interface k (0-based) on lines firstRr.., ratios on firstRatio..
    const auto resistanceLines = [&](int k, const char* stem, int firstRr, int firstRatio) {
        AddCalc(firstRr, term(stem, comb[0]), comb[0].Rr[k], false, -1, 0);
        AddCalc(firstRatio, term(stem, comb[0]), comb[0].ratio[k], false, -1, 0);
        AddCalc(firstRr + 1, term(stem, comb[1]), comb[1].Rr[k], false, -1, 0);
        AddCalc(firstRatio + 1, term(stem, comb[1]), comb[1].ratio[k], false, -1, 0);
        AddCalc(firstRr + 2, term(stem, comb[2]), comb[2].Rr[k], false, -1, 0);
    };
    loadLines("CDRsl1");
    if (aP != 0) loadLines("CDRsl2");
    resistanceLines(0, "CDRsl1", 75, 87);
    if (aP != 0) resistanceLines(1, "CDRsl2", 78, 89);
    if (shortTerm) {
        loadLines("CDRsl3");
        if (aP != 0) loadLines("CDRsl4");
        resistanceLines(2, "CDRsl3", 81, 91);
        if (aP != 0) resistanceLines(3, "CDRsl4", 84, 93);
    }

    // Overturning as the eccentricity of the resultant.
    V2ofs = boffset > 0 ? boffset : L;
    const double a = L / 2 > V2ofs ? 2.0 / 3.0 * V2ofs - L / 2 : L / 2 - 2.0 / 3.0 * V2ofs;
    for (TCombination& c : comb) {
        c.e = (ph * c.ffse * H1 / 3 + pqlh * c.fqb * H1 / 2 - V2 * c.ffsb * a -
               V3 * c.ffsb * (L / 2 - (L - boffset) / 2)) /
              ((V1 + V2 + V3) * c.ffsr + c.fqo * L1 * ql);
        c.ot = (L / 4) / c.e;
    }
    AddCalc(95, "", L / 4, false, -1, 0);
    for (int i = 0; i < 3; ++i) {
        AddCalc(96 + 2 * i, term("CDRot", comb[i]), comb[i].e, false, -1, 0);
        AddCalc(97 + 2 * i, term("CDRot", comb[i]), comb[i].ot, false, -1, 0);
    }
    for (const TCombination& c : comb) AddTestResult(atReinforced, "External", term("CDRot", c), c.ot, false, -1, 0);

    // Bearing on the effective width L - 2e.
    for (TCombination& c : comb) c.qr = c.Rv / (L - 2 * c.e);
    const double LPA = L - 2 * comb[0].e;
    const double LPB = L - 2 * comb[1].e;
    const double qultAlt = cPf * Nc + 0.5 * LPA * gamma_f * Ngamma;
    const double qultBlt = cPf * Nc + 0.5 * LPB * gamma_f * Ngamma;
    const double bcAlt = BearingRatio(qultAlt / (comb[0].qr * FfmsbcA), LPA);
    const double bcBlt = BearingRatio(qultBlt / (comb[1].qr * FfmsbcB), LPB);
    AddCalc(105, "CDRbcltA", LPA, false, -1, 0);
    AddCalc(106, "CDRbcltB", LPB, false, -1, 0);
    AddCalc(114, "CDRbcltA", qultAlt, false, -1, 0);
    AddCalc(115, "CDRbcltA", bcAlt, false, -1, 0);
    AddCalc(116, "CDRbcltB", qultBlt, false, -1, 0);
    AddCalc(117, "CDRbcltB", bcBlt, false, -1, 0);
    AddTestResult(atReinforced, "External", "CDRbcltA", bcAlt, false, -1, 0);
    AddTestResult(atReinforced, "External", "CDRbcltB", bcBlt, false, -1, 0);
    if (shortTerm) {
        AddCalc(105, "CDRbcstA", LPA, false, -1, 0);
        AddCalc(106, "CDRbcstB", LPB, false, -1, 0);
        const double qultAst = cuf * Nc + 0.5 * LPA * gamma_f * Ngamma;
        const double qultBst = cuf * Nc + 0.5 * LPB * gamma_f * Ngamma;
        const double bcAst = BearingRatio(qultAst / (comb[0].qr * FfmsbcA), LPA);
        const double bcBst = BearingRatio(qultBst / (comb[1].qr * FfmsbcB), LPB);
        AddCalc(110, "CDRbcstA", qultAst, false, -1, 0);
        AddCalc(111, "CDRbcstA", bcAst, false, -1, 0);
        AddCalc(112, "CDRbcstB", qultBst, false, -1, 0);
        AddCalc(113, "CDRbcstB", bcBst, false, -1, 0);
        AddTestResult(atReinforced, "External", "CDRbcstA", bcAst, false, -1, 0);
        AddTestResult(atReinforced, "External", "CDRbcstB", bcBst, false, -1, 0);
    }

    CalcKaRein();
    AddCalc(174, "", Kaint_, false, -1, 0);

    // Layer checks.
    const auto nlayers = static_cast<std::size_t>(n);
    Lej.assign(nlayers, 0.0);
    TAj.assign(nlayers, 0.0);
    TBj.assign(nlayers, 0.0);
    tconnAj.assign(nlayers, 0.0);
    tconnBj.assign(nlayers, 0.0);
    SumLej = 0;
    for (int j = 0; j < n; ++j) {
        const auto uj = static_cast<std::size_t>(j);
        TLayer& layer = *layers[j];
        const TWallReinforcement& rein = *layer.WallReinforcement();
        const double e = layer.Elevation();
        const double z = H1 - e;
        double sv;
        if (n == 1)
            sv = H1; // the only layer carries the whole height
        else if (j == 0)
            sv = (e + layers[1]->Elevation()) / 2;
        else if (j == n - 1)
            sv = (e - layers[j - 1]->Elevation()) / 2 + z;
        else
            sv = (layers[j + 1]->Elevation() - layers[j - 1]->Elevation()) / 2;
        AddCalc(118, "", e, false, j, 0);
        AddCalc(119, "", sv, false, j, 0);

        const double aPj = rein.SlidingCoeff();
        const double qll = layer.Width() > panel.LiveOffset() ? ql : 0.0;
        const double qdl = layer.Width() > panel.DeadOffset() ? qd : 0.0;

        struct TLayerComb {
            double ffsr, fqo, fdo, ffse, fqb, fdb, fbr1, fmsc, fmsPhi, fp, fs;
            double Tp = 0, Ts = 0, Tf = 0, Tc = 0, T = 0, to = 0;
        };
        TLayerComb lc[2] = {
            {FffsrA, FfqoA, FfdoA, FffseA, FfqbA, FfdbA, Fffbr1A, FfmscA, FfmsPhiA, FfpA, FfsA},
            {FffsrB, FfqoB, FfdoB, FffseB, FfqbB, FfdbB, Fffbr1B, FfmscB, FfmsPhiB, FfpB, FfsB},
        };
        for (TLayerComb& c : lc) {
            const double sigma = c.ffsr * gamma_r * z + c.fqo * qll + c.fdo * qdl;
            const double h = c.ffse * gamma_b * z + 3 * (c.fqb * ql + c.fdb * qd);
            c.Tp = Kaint_ * sv * sigma / (1 - Sq(z / L) * Kab_ * h / (3 * sigma));
        }
        AddCalc(120, "CDRtoA", lc[0].Tp, false, j, 0);
        AddCalc(121, "CDRtoB", lc[1].Tp, false, j, 0);
        if (panel.BSAbutment()) {
            const double b = panel.BSAbutmentWidth();
            const double d = panel.BSAbutmentOffset();
            const double depth = z <= 2 * b - d ? z + d : (z + d) / 2 + b;
            AddCalc(124, "", depth, false, j, 0);
            for (TLayerComb& c : lc) c.Ts = Kaint_ * sv * c.fqo * panel.BSStripLoad() / depth;
            AddCalc(125, "CDRtoA", lc[0].Ts, false, j, 0);
            AddCalc(126, "CDRtoB", lc[1].Ts, false, j, 0);
            const double q = std::tan(kPi / 4 - phi_r / 2) / (d / 2 + b);
            AddCalc(127, "", q, false, j, 0);
            for (TLayerComb& c : lc) c.Tf = ZeroWhenNegative(2 * sv * c.fbr1 * panel.BSHorzShear() * q * (1 - z * q));
            AddCalc(128, "CDRtoA", lc[0].Tf, false, j, 0);
            AddCalc(129, "CDRtoB", lc[1].Tf, false, j, 0);
        }
        for (TLayerComb& c : lc) c.Tc = std::sqrt(Kaint_) * 2 * sv * cPr / c.fmsc;
        AddCalc(130, "CDRtoA", lc[0].Tc, false, j, 0);
        AddCalc(131, "CDRtoB", lc[1].Tc, false, j, 0);
        for (TLayerComb& c : lc) c.T = (c.Tp + c.Ts + c.Tf + c.Tc) / DFRc;
        TAj[uj] = lc[0].T;
        TBj[uj] = lc[1].T;
        AddCalc(132, "CDRtoA", TAj[uj], false, j, 0);
        AddCalc(133, "CDRtoB", TBj[uj], false, j, 0);

        const double td = CalculateLTDS(rein, false);
        for (TLayerComb& c : lc) c.to = td / (c.T * Ffn3);
        AddCalc(135, "", rein.Tult(), false, j, 0);
        AddCalc(134, "", td, false, j, 0);
        AddCalc(136, "CDRtoA", lc[0].to, false, j, 0);
        AddCalc(137, "CDRtoB", lc[1].to, false, j, 0);
        AddTestResult(atReinforced, "Internal", "CDRtoA", lc[0].to, false, j, 0);
        AddTestResult(atReinforced, "Internal", "CDRtoB", lc[1].to, false, j, 0);

        Lej[uj] = layer.Width() - e * std::tan(kPi / 4 - phi_r / 2) + e * std::tan(omega);
        AddCalc(138, "", Lej[uj], false, j, 0);
        SumLej += Lej[uj];

        // Pullout: the friction coefficient is the product's pullout
        // interaction coefficient on tan φ, under the A material factor.
        const double cpo = 2;
        const double mu = std::tan(phi_r) * rein.PulloutCoeff() / FfmsPhiA;
        double po[2], poRatio[2];
        for (int i = 0; i < 2; ++i) {
            po[i] = mu * Lej[uj] * (lc[i].ffsr * gamma_r * z + lc[i].fdo * qdl) / (lc[i].fp * Ffn3) * cpo;
            poRatio[i] = po[i] / lc[i].T;
        }
        AddCalc(132, "CDRpoA", TAj[uj], false, j, 0);
        AddCalc(133, "CDRpoB", TBj[uj], false, j, 0);
        AddCalc(139, "CDRpoA", po[0], false, j, 0);
        AddCalc(141, "CDRpoB", po[1], false, j, 0);
        AddCalc(140, "CDRpoA", poRatio[0], false, j, 0);
        AddCalc(142, "CDRpoB", poRatio[1], false, j, 0);
        AddTestResult(atReinforced, "Internal", "CDRpoA", poRatio[0], false, j, 0);
        AddTestResult(atReinforced, "Internal", "CDRpoB", poRatio[1], false, j, 0);

        if (BlockUnit) {
            const double a1 = rein.MinConnectCapacity(), n1 = rein.LoadIP1(), n2 = rein.LoadIP2();
            const double c = rein.ConnectCapacity(), cmax = rein.MaxConnectCapacity();
            const double lambda1 = std::atan((c - a1) / n1);
            const double lambda2 = n1 != n2 ? std::atan((cmax - c) / (n2 - n1)) : 0.0;
            const double a2 = c - std::tan(lambda2) * n1;
            const double wwj = z * Wu * gamma_c;
            const bool lower = wwj <= n1;
            const double lambda = lower ? lambda1 : lambda2;
            const double acsj = lower ? a1 : a2;
            const double capacity = std::tan(lambda) * wwj + acsj;
            tconnAj[uj] = capacity / FfsA;
            tconnBj[uj] = capacity / FfsB;
            const double csA = tconnAj[uj] / TAj[uj];
            const double csB = tconnBj[uj] / TBj[uj];
            AddCalc(143, "", wwj, false, j, 0);
            AddCalc(145, "", acsj, false, j, 0);
            AddCalc(146, "CDRcsA", tconnAj[uj], false, j, 0);
            AddCalc(147, "CDRcsB", tconnBj[uj], false, j, 0);
            AddCalc(148, "CDRcsA", csA, false, j, 0);
            AddCalc(149, "CDRcsB", csB, false, j, 0);
            AddTestResult(atReinforced, "Local", "CDRcsA", csA, false, j, 0);
            AddTestResult(atReinforced, "Local", "CDRcsB", csB, false, j, 0);
        }

        // Internal sliding along the layer.
        const double hj = Ht - e;
        const double psh = 0.5 * Kab_ * gamma_b * Sq(hj) * std::cos(betaI);
        const double pqlhj = Kab_ * ql * hj * std::cos(betaI);
        const double pqdhj = Kab_ * qd * hj * std::cos(betaI);
        double ps[2], rvs[2], rrs[2], isl[2];
        for (int i = 0; i < 2; ++i) {
            ps[i] = psh * lc[i].ffse + pqlhj * lc[i].fqb + pqdhj * lc[i].fbr1;
            rvs[i] = gamma_r * z * B * lc[i].ffsr + (V2 + V3) * (i == 0 ? FffsbA : FffsbB) + qd * lc[i].fqo * L1;
            rrs[i] = std::tan(phi_p) * rvs[i] * aPj / lc[i].fmsPhi + aPbc * cP / lc[i].fmsc * L;
            isl[i] = rrs[i] / ps[i];
        }
        AddCalc(150, "", psh, false, j, 0);
        AddCalc(151, "", pqlhj, false, j, 0);
        AddCalc(152, "", pqdhj, false, j, 0);
        AddCalc(153, "CDRintslA", ps[0], false, j, 0);
        AddCalc(154, "CDRintslB", ps[1], false, j, 0);
        AddCalc(155, "CDRintslA", rvs[0], false, j, 0);
        AddCalc(157, "CDRintslB", rvs[1], false, j, 0);
        AddCalc(156, "CDRintslA", rrs[0], false, j, 0);
        AddCalc(158, "CDRintslB", rrs[1], false, j, 0);
        AddCalc(159, "CDRintslA", isl[0], false, j, 0);
        AddCalc(160, "CDRintslB", isl[1], false, j, 0);
        AddTestResult(atReinforced, "Internal", "CDRintslA", isl[0], false, j, 0);
        AddTestResult(atReinforced, "Internal", "CDRintslB", isl[1], false, j, 0);
    }

    if (BlockUnit) CalcCrestToppling(false);
}

bool TBS8006Analysis::CalcCrestToppling(bool noreport) {
    if (!Panel()) throw std::logic_error("Crest toppling needs an initialised panel");
    TWallPanel& panel = *Panel();
    if (panel.Layers().empty()) return false;
    TLayer& top = *panel.Layers()[panel.Layers().size() - 1];
    const double hto = ZeroWhenRounding(H1 - top.Elevation());
    const double pto = 0.5 * Kaint_ * gamma_r * Sq(hto) * std::cos(beta);
    const double qlto = panel.LiveOffset() < hto ? ql : 0.0;
    const double qdto = panel.DeadOffset() < hto ? qd : 0.0;
    const double pqlto = Kaint_ * qlto * hto * std::cos(beta);
    const double pqdto = Kaint_ * qdto * hto * std::cos(beta);
    const double motA = pto * FffseA * hto / 3 + pqlto * FfqbA * hto / 2 + pqdto * Fffbr1A * hto / 2;
    const double motB = pto * FffseB * hto / 3 + pqlto * FfqbB * hto / 2 + pqdto * Fffbr1B * hto / 2;
    const double wwto = hto * Wu * gamma_c;
    const double mresA = wwto * Wu / 2 * FffsrA;
    const double mresB = wwto * Wu / 2 * FffsrB;
    const double ratioA = mresA / motA;
    const double ratioB = mresB / motB;
    if (noreport) {
        // Evaluated for the layout engines, which read the criteria only.
        (void)TestCriteria(atReinforced, "External", "CDRctA", ratioA);
        (void)TestCriteria(atReinforced, "External", "CDRctB", ratioB);
        return false;
    }
    const int course = top.Course();
    AddCalc(169, "", wwto, false, -1, course);
    AddCalc(163, "", qlto, false, -1, course);
    AddCalc(164, "", qdto, false, -1, course);
    AddCalc(165, "", pqlto, false, -1, course);
    AddCalc(166, "", pqdto, false, -1, course);
    AddCalc(167, "CDRctA", motA, false, -1, course);
    AddCalc(168, "CDRctB", motB, false, -1, course);
    AddCalc(170, "CDRctA", mresA, false, -1, course);
    AddCalc(171, "CDRctB", mresB, false, -1, course);
    AddCalc(172, "CDRctA", ratioA, false, -1, course);
    AddCalc(173, "CDRctB", ratioB, false, -1, course);
    AddTestResult(atReinforced, "External", "CDRctA", ratioA, false, -1, course);
    AddTestResult(atReinforced, "External", "CDRctB", ratioB, false, -1, course);
    return false;
}

double TBS8006Analysis::MononobeOkabe() const {
    const double xi = std::atan(Khext_);
    const double psi = kPi / 2 - theta;
    return Sq(std::cos(phi_b - xi - psi)) /
           (std::cos(xi) * Sq(std::cos(psi)) * std::cos(xi + delta_e + psi) *
            Sq(1 + std::sqrt(std::sin(phi_b + delta_e) * std::sin(phi_b - xi - betaI) /
                             (std::cos(xi + delta_e + psi) * std::cos(betaI - psi)))));
}

void TBS8006Analysis::AnalyzeSeismic() {
    TWallPanel& panel = *Panel();
    const auto& layers = panel.Layers();
    const int n = static_cast<int>(layers.size());
    const double aPbc = 1.0;

    const double hh2 = std::tan(beta) * H1 / 2;
    const double H2 = H1 + hh2;
    AddCalc(198, "", H2, true, -1, 0);
    AddCalc(199, "", hh2, true, -1, 0);
    const double pir = 0.5 * H1 * H2 * gamma_r * Khext_ * FffEQ;
    AddCalc(201, "", pir, true, -1, 0);
    const double w = hs > hh2 ? hh2 * H2 / 4 : hs * boffset / 2;
    const double pis = FffEQ * Khext_ * gamma_b * w;
    AddCalc(202, "", pis, true, -1, 0);
    const double pis2 = H1 / 2 > boffset ? FffEQ * Khext_ * gamma_b * hs * (H1 / 2 - boffset) : 0.0;
    AddCalc(203, "", pis2, true, -1, 0);
    const double xi = std::atan(Khext_);
    AddCalc(204, "", xi * kDeg, true, -1, 0);
    const double kae = MononobeOkabe();
    AddCalc(205, "", kae, true, -1, 0);
    const double pae = 0.5 * kae * gamma_b * Sq(H2) * FffEQ;
    AddCalc(206, "", pae, true, -1, 0);
    const double thf = 0.5 * pae * std::cos(betaI) + ph + pqdh + pir + pis + pis2;
    AddCalc(207, "", thf, true, -1, 0);

    // Sliding, unfactored; interface 2 only with a base reinforcement, as in
    // the static pass.
    const double v = V1 + V2 + V3;
    const double rr1 = std::tan(phi_p) * v + cP * L;
    const double rr2 = std::tan(phi_p) * v * aPBase + aPbc * cP * L;
    AddCalc(208, "CDRslAseis", rr1, true, -1, 0);
    if (aPBase != 0) AddCalc(209, "CDRslBseis", rr2, true, -1, 0);
    AddCalc(210, "CDRslAseis", rr1 / thf, true, -1, 0);
    if (aPBase != 0) AddCalc(211, "CDRslBseis", rr2 / thf, true, -1, 0);
    AddTestResult(atReinforced, "External", "CDRslAseis", rr1 / thf, true, -1, 0);
    if (aPBase != 0) AddTestResult(atReinforced, "External", "CDRslBseis", rr2 / thf, true, -1, 0);

    // Overturning.
    const double hseis = H2 / 2 * std::tan(beta) > hs ? hs : H2 - H1;
    AddCalc(200, "", hseis, true, -1, 0);
    const double mot = 0.5 * pae * std::cos(betaI) * 0.6 * H1 + ph * H1 / 3 + pir * H1 / 2 + pis * (hseis / 3 + H1) +
                       pis2 * (hseis / 2 + H1);
    AddCalc(212, "", mot, true, -1, 0);
    const double mres = (2.0 / 3.0 * V2ofs - L / 2) * V2 + (L / 2 - (L - V2ofs) / 2) * V3;
    AddCalc(213, "", mres, true, -1, 0);
    const double eseis = (mot - mres) / v;
    AddCalc(214, "", eseis, true, -1, 0);
    const double emax = L / 4;
    AddCalc(215, "", emax, true, -1, 0);
    AddCalc(216, "", emax / eseis, true, -1, 0);
    AddTestResult(atReinforced, "External", "CDRotseis", emax / eseis, true, -1, 0);

    // Bearing over the width B.
    const double width = B - 2 * eseis;
    const double qf = v / width;
    const double qn = 0.5 * Ngamma * gamma_f * width + cPf * Nc;
    const double qr = qn / FfmsbcEQ;
    const double bc = BearingRatio(qr / qf, width);
    AddCalc(217, "", qf, true, -1, 0);
    AddCalc(218, "", qn, true, -1, 0);
    AddCalc(219, "", qr, true, -1, 0);
    AddCalc(220, "", bc, true, -1, 0);
    AddTestResult(atReinforced, "External", "CDRbcseis", bc, true, -1, 0);

    // Weight of the active wedge behind the facing.
    const double k = std::tan(kPi / 4 + phi_r / 2);
    const double hint = (1 - k * std::tan(omega)) * H1 / (k - std::tan(beta)) * std::tan(beta);
    const double dint = (H1 + hint) / k - std::tan(omega) * H1;
    const double dintflat = H1 / k - std::tan(omega) * H1;
    const double dx = boffset - dintflat;
    AddCalc(221, "", hint, true, -1, 0);
    AddCalc(222, "", dint, true, -1, 0);
    AddCalc(223, "", dintflat, true, -1, 0);
    AddCalc(224, "", dx, true, -1, 0);
    const double t = std::tan(kPi / 4 - phi_r / 2);
    const double w0 = (t - std::tan(omega)) * gamma_r * Sq(H1) / 2 + H1 * Wu * gamma_c;
    double wa;
    if (beta == 0)
        wa = w0;
    else if (hs > hint)
        wa = w0 + (t - std::tan(omega)) * H1 * gamma_b * hint / 2;
    else if (hs == hint && boffset >= dintflat)
        wa = w0 + gamma_b * (Sq(dintflat) / 2 * std::tan(beta) + std::tan(beta) * dintflat * dx +
                             Sq(dx) / (2 * std::tan(beta)) - Sq(dx) / (2 * k) - Sq(hs - dx / k) / 2 * t);
    else
        wa = w0 + gamma_b * hs * ((dint - dintflat - (hint - hs) / k) / 2 + boffset / 2 + (dintflat - boffset));
    AddCalc(225, "", wa, true, -1, 0);
    const double am = (1.45 - Khext_) * Khext_;
    AddCalc(197, "", am, true, -1, 0);
    const double pi = wa * am;
    AddCalc(226, "", pi, true, -1, 0);

    // With the anchored lengths summing to zero or less the share of the
    // inertia force has no meaning: the checks built on it fail.
    const bool tmdShared = SumLej > 0;
    const auto shared = [tmdShared](double ratio) { return tmdShared ? ratio : 0.0; };
    for (int j = 0; j < n; ++j) {
        const auto uj = static_cast<std::size_t>(j);
        TLayer& layer = *layers[j];
        // Every per-layer value afresh for this layer.
        const TWallReinforcement& rein = *layer.WallReinforcement();
        const double e = layer.Elevation();
        const double z = H1 - e;
        const double rfw = rein.bsRFw(), rfd = rein.Durability(), rfid = rein.InstallDamage(), rfcr = rein.Creep();
        const double fmfactor = rein.bsfs() * rfw * rfd * rfid * rfcr;
        const double mu = std::tan(phi_r) * rein.PulloutCoeff() / FfmsPhiA;
        const double qdl = layer.Width() > panel.DeadOffset() ? qd : 0.0;
        const double slidingCoeff = rein.SlidingCoeff();
        const double cpo = 2;

        const double tmd = FffEQ * pi * Lej[uj] / SumLej;
        AddCalc(227, "", tmd, true, j, 0);
        const double fmseis = rein.bsfs() * rfw * rfid * rfcr;
        const double ta = TAj[uj] * fmfactor / FffscombEQ + tmd * fmseis / FffscombEQ;
        const double tb = TBj[uj] * fmfactor / FffscombEQ + tmd * fmseis / FffscombEQ;
        AddCalc(228, "CDRtoAseis", ta, true, j, 0);
        AddCalc(229, "CDRtoBseis", tb, true, j, 0);
        // A product missing one of its factors would lose the static part of
        // the demand, or all of it into a passing infinity: the check fails
        // (the static strength falls back on Tult).
        const double toA = fmfactor != 0 ? rein.Tult() / ta : 0.0;
        const double toB = fmfactor != 0 ? rein.Tult() / tb : 0.0;
        AddCalc(230, "CDRtoAseis", toA, true, j, 0);
        AddCalc(231, "CDRtoBseis", toB, true, j, 0);
        AddTestResult(atReinforced, "Internal", "CDRtoAseis", shared(toA), true, j, 0);
        AddTestResult(atReinforced, "Internal", "CDRtoBseis", shared(toB), true, j, 0);

        const double aseis = FffscombEQ * cpo * mu * Lej[uj] * (gamma_r * z + qdl);
        AddCalc(232, "", aseis, true, j, 0);
        AddCalc(233, "CDRpoAseis", aseis / (tmd + TAj[uj]), true, j, 0);
        AddCalc(234, "CDRpoBseis", aseis / (tmd + TBj[uj]), true, j, 0);
        AddTestResult(atReinforced, "Internal", "CDRpoAseis", shared(aseis / (tmd + TAj[uj])), true, j, 0);
        AddTestResult(atReinforced, "Internal", "CDRpoBseis", shared(aseis / (tmd + TBj[uj])), true, j, 0);

        if (BlockUnit) {
            const double ca = tconnAj[uj] * FffscombEQ;
            const double cb = tconnBj[uj] * FffscombEQ;
            AddCalc(235, "CDRcsAseis", ca, true, j, 0);
            AddCalc(236, "CDRcsBseis", cb, true, j, 0);
            AddCalc(237, "CDRcsAseis", ca / (tmd + TAj[uj]), true, j, 0);
            AddCalc(238, "CDRcsBseis", cb / (tmd + TBj[uj]), true, j, 0);
            AddTestResult(atReinforced, "Local", "CDRcsAseis", shared(ca / (tmd + TAj[uj])), true, j, 0);
            AddTestResult(atReinforced, "Local", "CDRcsBseis", shared(cb / (tmd + TBj[uj])), true, j, 0);
        }

        const double hj = Ht - e;
        const double psh = 0.5 * Kab_ * gamma_b * Sq(hj) * std::cos(betaI);
        const double pqlhj = Kab_ * ql * hj * std::cos(betaI);
        const double pqdhj = Kab_ * qd * hj * std::cos(betaI);
        const double h2j = hh2 + H1 - e;
        const double pirj = 0.5 * H1 * h2j * gamma_r * Khext_ * FffEQ;
        const double paej = 0.5 * kae * gamma_b * Sq(H2 - e) * FffEQ;
        const double thfj = 0.5 * paej * std::cos(betaI) + psh + pqdhj + pis2 + pirj + pis;
        AddCalc(239, "", psh, true, j, 0);
        AddCalc(240, "", pqlhj, true, j, 0);
        AddCalc(241, "", pqdhj, true, j, 0);
        AddCalc(242, "", h2j, true, j, 0);
        AddCalc(244, "", pis, true, j, 0);
        AddCalc(245, "", pis2, true, j, 0);
        AddCalc(246, "", thfj, true, j, 0);
        const double rrsA = std::tan(phi_p) * (gamma_r * z * B * FffsrA + (V2 + V3) * FffsbA + qd * FfqoA * L1) *
                                slidingCoeff / FfmsPhiA +
                            aPbc * cP / FfmscA * L;
        const double rrsB = std::tan(phi_p) * (gamma_r * z * B * FffsrB + (V2 + V3) * FffsbB + qd * FfqoB * L1) *
                                slidingCoeff / FfmsPhiB +
                            aPbc * cP / FfmscB * L;
        AddCalc(247, "CDRintslAseis", rrsA, true, j, 0);
        AddCalc(248, "CDRintslBseis", rrsB, true, j, 0);
        AddCalc(249, "CDRintslAseis", rrsA / thfj, true, j, 0);
        AddCalc(250, "CDRintslBseis", rrsB / thfj, true, j, 0);
        AddTestResult(atReinforced, "Internal", "CDRintslAseis", rrsA / thfj, true, j, 0);
        AddTestResult(atReinforced, "Internal", "CDRintslBseis", rrsB / thfj, true, j, 0);
    }
}

} // namespace kelto
