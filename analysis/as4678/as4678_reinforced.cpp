// The AS 4678 analysis of a reinforced soil wall: geometric limits, the
// external stability of the reinforced block as a gravity mass, then each
// layer from the bottom, then bulging of the facing.

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "analysis/as4678/as4678_analysis.h"
#include "analysis/as4678/as4678_formulas.h"
#include "analysis/nan_safe.h"
#include "analysis/surcharge_cover.h"
#include "domain/project/layer.h"
#include "domain/support/srw_const.h"
#include "domain/project/wall.h"
#include "domain/project/wall_panel.h"
#include "domain/project/wall_reinforcement.h"

namespace kelto {

namespace {

double Degrees(double radians) { return radians * 180 / std::numbers::pi; }

} // namespace

TAS4678Analysis::TCover TAS4678Analysis::Cover(double zone, double dead, double live) const {
    // A load of nothing stands nowhere: it takes the other load's part, so
    // that one load alone is weighed and levered as a single load, and no
    // load at all as a load over the whole zone.
    if (dead == 0 && live == 0) return {zone, zone};
    TCover c{CoveredLength(zone, W.DeadOffset), CoveredLength(zone, W.LiveOffset)};
    if (dead == 0)
        c.Dead = c.Live;
    else if (live == 0)
        c.Live = c.Dead;
    return c;
}

double TAS4678Analysis::SurchargeWeight(double fd, double fl, const TCover& c) {
    return c.Dead == c.Live ? (fd + fl) * c.Dead : fd * c.Dead + fl * c.Live;
}

void TAS4678Analysis::DoAnalyzeReinforced(TWallPanel& apnl) {
    if (apnl.Layers().empty()) throw TInputRefused("A reinforced analysis needs at least one reinforcement layer");
    Initialize(apnl);
    TWallPanel& panel = *Panel();
    const TLayerList& layers = panel.Layers();
    const double tanw = std::tan(W.omega);

    W.Alpha_e = CriticalFailurePlane(cfpExternal, panel);
    AddCalc(73, Degrees(W.Alpha_e));
    W.Alpha_i = CriticalFailurePlane(cfpInternal, panel);
    AddCalc(72, Degrees(W.Alpha_i));
    AddCalc(50, Degrees(W.delta_r));
    AddCalc(51, Degrees(W.delta_i));
    AddCalc(52, W.LPrime);
    AddCalc(53, W.LDPrime);
    AddCalc(54, W.hh);
    AddCalc(55, W.hs);
    AddCalc(116, W.LsDP);
    AddCalc(57, W.Lbeta);
    AddCalc(58, Degrees(W.bint));

    AddTestResult(atCommon, "", "Hemb", RatioOverLength(W.He, ZeroWhenRounding(W.Ht - W.He)), false, -1, 0);
    AddTestResult(atReinforced, "", "L/H Ratio", panel.BaseHeightRatio(), false, -1, 0);
    AddTestResult(atReinforced, "", "L", panel.ShortestLayerWidth(), false, -1, 0);

    const double cotAlphaI = 1 / std::tan(W.Alpha_i);
    TRunningMin anchorage(999);
    for (const auto& layer : layers) {
        const double e = layer->Elevation();
        anchorage.Add(layer->Width() - (e * cotAlphaI - e * tanw + W.Wu));
    }
    AddTestResult(atReinforced, "", "La", anchorage.Value(), false, -1, 0);
    if (!layers.empty()) {
        // The bottom layer's height above the base counts as a spacing too.
        TRunningMax spacing(layers[0]->Elevation());
        for (std::size_t j = 0; j + 1 < layers.size(); ++j)
            spacing.Add(layers[j + 1]->Elevation() - layers[j]->Elevation());
        AddTestResult(atReinforced, "", "Rs", spacing.Value(), false, -1, 0);
    }

    CalcKaRein();
    AddCalc(48, W.Kaext);
    AddCalc(49, W.Kaint);
    CalcForces();

    const double L0 = layers[0]->Width();
    BaseSliding(L0);
    Overturning(L0);
    Bearing(L0);
    LayerChecks();
    EndAnalysis();
}

void TAS4678Analysis::BaseSliding(double L0) {
    if (W.hs > W.hbeta) {
        // The slope rises past the back of the block: one triangle of soil.
        W.Wrbeta = W.hbeta * W.LPrime * W.gamma_i / 2;
        W.Wrb1 = W.Wrbeta;
        W.Wrb2 = W.Wrb3 = 0;
    } else {
        W.Wrb1 = W.gamma_i * W.hs * W.boffset / 2;
        W.Wrb2 = W.gamma_i * W.hs * (W.LPrime - W.boffset);
        W.Wrb3 = W.hs * W.hs * std::tan(W.omega) / 2 * W.gamma_i;
        AddCalc(62, W.Wrb1);
        AddCalc(63, W.Wrb2);
        AddCalc(64, W.Wrb3);
        W.Wrbeta = W.Wrb1 + W.Wrb2 + W.Wrb3;
    }
    // A surcharge weighs on the block only over the part of Lbeta it covers;
    // its thrust behind the block counts wherever it starts.
    const TCover cover = Cover(W.Lbeta, W.qd, W.ql);
    W.PqvMin = SurchargeWeight(W.FacGdr * W.qd, W.FacGlr * W.ql, cover);
    W.PqvMax = SurchargeWeight(W.FacGdo * W.qd, W.FacGlo * W.ql, cover);
    W.Ps1vMin = L0 * W.FacGdr * W.gamma_i * W.Ht;
    W.Ps1vMax = L0 * W.FacGdo * W.gamma_i * W.Ht;
    W.Ps2vMin = W.FacGdr * W.Wrbeta;
    W.Ps2vMax = W.FacGdo * W.Wrbeta;
    const double cds = 1.0;
    const double resisting = W.PqvMin + W.Ps1vMin + W.Ps2vMin;
    const double rsi = (L0 * W.cid + std::tan(W.phi_id) * resisting * cds) * W.phieta;
    const double rsf = (L0 * W.cfdsl + std::tan(W.phi_fd) * resisting * cds) * W.phieta;
    const double ratio = CapacityOverDemand(SmallestOf(rsi, rsf), W.PH);
    AddCalc(65, W.PqvMin);
    AddCalc(66, W.PqvMax);
    AddCalc(67, W.Ps1vMin);
    AddCalc(68, W.Ps1vMax);
    AddCalc(69, W.Ps2vMin);
    AddCalc(70, W.Ps2vMax);
    AddCalc(75, rsi);
    AddCalc(76, rsf);
    AddCalc(77, ratio);
    AddTestResult(atReinforced, "External", "CDRsl", ratio, false, -1, 0);
}

void TAS4678Analysis::Overturning(double L0) {
    const double tanw = std::tan(W.omega);
    const double ysh = W.hext / 3;
    const double yqh = W.hext / 2;
    W.Mo = W.pqh * yqh + W.psh * ysh;
    // Each surcharge bears at the middle of the part of Lbeta it covers, the
    // back part.
    const TCover cover = Cover(W.Lbeta, W.qd, W.ql);
    const auto lever = [&](double covered) { return tanw * W.Ht + W.Wu + (W.Lbeta - covered / 2); };
    const auto moment = [&](double fd, double fl, double weight) {
        return cover.Dead == cover.Live ? weight * lever(cover.Dead)
                                        : fd * cover.Dead * lever(cover.Dead) + fl * cover.Live * lever(cover.Live);
    };
    const double mqMin = moment(W.FacGdr * W.qd, W.FacGlr * W.ql, W.PqvMin);
    const double mqMax = moment(W.FacGdo * W.qd, W.FacGlo * W.ql, W.PqvMax);
    // The lever recorded is that of the surcharges' resultant at the larger
    // vertical load, whose factors are never 0.
    const double yqv = cover.Dead == cover.Live ? lever(cover.Dead) : mqMax / W.PqvMax;
    const double ys1v = L0 / 2 + tanw * W.Ht / 2;
    double ys2v1, ys2v2 = 0, ys2v3 = 0;
    if (W.hs > W.hh || W.boffset <= 0) {
        ys2v1 = tanw * W.Ht + W.Wu + 2.0 / 3.0 * W.LPrime;
    } else {
        ys2v1 = tanw * W.Ht + W.Wu + 2.0 / 3.0 * W.boffset;
        ys2v2 = tanw * W.Ht + W.Wu + W.boffset + (W.LPrime - W.boffset) / 2;
        ys2v3 = tanw * W.Ht + W.Wu + W.LPrime + tanw * W.hs / 3;
    }
    W.Mr = W.Wrb1 * ys2v1 + W.Wrb2 * ys2v2 + W.Wrb3 * ys2v3;
    W.MrMin = (mqMin + W.Ps1vMin * ys1v + W.Mr * W.FacGdr) * W.phieta;
    W.MrMax = (mqMax + W.Ps1vMax * ys1v + W.Mr * W.FacGdo) * W.phieta;
    const double ratio = CapacityOverDemand(W.MrMin, W.Mo);
    AddCalc(78, yqh);
    AddCalc(79, ysh);
    AddCalc(80, W.Mo);
    AddCalc(81, yqv);
    AddCalc(82, ys1v);
    AddCalc(83, ys2v1);
    AddCalc(84, ys2v2);
    AddCalc(85, ys2v3);
    AddCalc(86, W.MrMin);
    AddCalc(87, W.MrMax);
    AddCalc(88, ratio);
    AddTestResult(atReinforced, "External", "CDRot", ratio, false, -1, 0);
}

void TAS4678Analysis::Bearing(double L0) {
    struct TCase {
        double pv, e, b, zq, zc, zg, cap;
        bool noLoad;
    } cases[2];
    const double pvs[2] = {W.PqvMin + W.Ps1vMin + W.Ps2vMin, W.PqvMax + W.Ps1vMax + W.Ps2vMax};
    const double mrs[2] = {W.MrMin, W.MrMax};
    const double tanf = std::tan(W.phi_fd);
    for (int k = 0; k < 2; ++k) {
        TCase& c = cases[k];
        c.pv = pvs[k];
        // Nothing pushing and nothing bearing is no load at all: no
        // resultant, so nothing eccentric and nothing inclined.
        c.noLoad = c.pv <= 0 && W.PH <= 0;
        c.e = c.noLoad ? 0.0 : ZeroWhenNegative(L0 / 2 - (mrs[k] - W.Mo) / c.pv);
        // A resultant outside the base leaves no width: no capacity (nor
        // factors of one), rather than a capacity and a load that both
        // change sign.
        c.b = ZeroWhenNegative(L0 - 2 * c.e);
        const as4678::TInclination i = c.noLoad   ? as4678::TInclination{1, 1, 1, false}
                                       : c.b <= 0 ? as4678::TInclination{0, 0, 0, true}
                                                  : as4678::Inclination(W.PH, c.pv, c.b, W.cfdb, tanf, W.Nc);
        c.zq = i.zq;
        c.zc = i.zc;
        c.zg = i.zg;
        // A capacity is never below 0. The foundation's own weight resists
        // over the width that bears, as under a gravity wall.
        if (i.NoStrength || c.b <= 0)
            c.cap = 0;
        else
            c.cap = ZeroWhenNegative(
                (W.gamma_f * c.b * W.Ngamma * c.zg / 2 + W.cfdb * W.Nc * c.zc + W.gamma_f * W.He * W.Nq * c.zq) * c.b *
                W.phieta);
    }
    AddCalc(89, cases[0].pv);
    AddCalc(90, cases[1].pv);
    AddCalc(91, cases[0].e);
    AddCalc(92, cases[1].e);
    AddCalc(93, cases[0].b);
    AddCalc(94, cases[1].b);
    AddCalc(95, cases[0].zq);
    AddCalc(96, cases[1].zq);
    AddCalc(97, cases[0].zc);
    AddCalc(98, cases[1].zc);
    AddCalc(99, cases[0].zg);
    AddCalc(100, cases[1].zg);
    AddCalc(101, cases[0].cap);
    AddCalc(102, cases[1].cap);
    const char* const terms[2] = {"CDRbc1", "CDRbc2"};
    for (int k = 0; k < 2; ++k) {
        const double ratio = cases[k].noLoad   ? std::numeric_limits<double>::infinity()
                             : cases[k].b <= 0 ? 0.0
                                               : cases[k].cap / cases[k].pv;
        AddCalc(103 + k, ratio);
        AddTestResult(atReinforced, "External", terms[k], ratio, false, -1, 0);
    }
}

void TAS4678Analysis::LayerChecks() {
    TWallPanel& panel = *Panel();
    const TLayerList& layers = panel.Layers();
    const int n = static_cast<int>(layers.size());
    const auto elevation = [&](int j) { return layers[static_cast<std::size_t>(j)]->Elevation(); };
    const double tanw = std::tan(W.omega);
    const double tanAlphaI = std::tan(W.Alpha_i);
    const double tanAlphaE = std::tan(W.Alpha_e);
    const double tanb = std::tan(W.beta);
    const double tanbint = std::tan(W.bint);
    const double tanphiid = std::tan(W.phi_id);
    const double cosi = std::cos(W.delta_i - W.omega);
    const double cosr = std::cos(W.delta_r - W.omega);
    const double L0 = layers[0]->Width();

    // What each layer takes of the face pressure, per metre of wall; its
    // force Fg per metre of reinforcement is that over the coverage.
    std::vector<double> carriedBy(static_cast<std::size_t>(n), 0.0);
    double taCn = 0;
    for (int j = 0; j < n; ++j) {
        TLayer& layer = *layers[static_cast<std::size_t>(j)];
        const TWallReinforcement& rein = RequireWallReinforcement(panel, j);
        const double e = elevation(j);

        // Tensile overstress over the layer's contributory height (a
        // difference of elevations).
        double ac, d;
        if (n == 1) {
            ac = W.Ht;
            d = ac / 2;
        } else if (j == 0) {
            ac = ZeroWhenRounding((elevation(1) + e) / 2);
            d = W.Ht - ac / 2;
        } else if (j == n - 1) {
            ac = ZeroWhenRounding(W.Ht - (elevation(j - 1) + e) / 2);
            d = ac / 2;
        } else {
            ac = ZeroWhenRounding((elevation(j + 1) + e) / 2 - (elevation(j - 1) + e) / 2);
            d = W.Ht - (ac / 2 + taCn);
        }
        const double td = CalculateLTDS(rein, false);
        const double share = cosi * (W.FacGdo * W.gamma_i * d + W.FacGlo * W.ql + W.FacGdo * W.qd) * W.Kaint * ac;
        carriedBy[static_cast<std::size_t>(j)] = share;
        const double force = share / W.DFRc;
        const double fsTo = CapacityOverDemand(td, force);
        AddCalc(106, ac, j);
        AddCalc(107, d, j);
        AddCalc(74, e, j);
        AddCalc(105, td, j);
        AddCalc(108, force, j);
        AddCalc(109, fsTo, j);
        AddTestResult(atReinforced, "Internal", "CDRto", fsTo, false, j, 0);
        taCn += ac;

        // Pullout beyond the internal failure plane. A layer that ends in
        // front of it has no anchorage: no length, no capacity, and the check
        // fails. The dead load holds the layer down only where it loads it
        // (qd): one too far behind to pull on the layer (beyond twice the
        // height) does not hold it down either, nor one that starts beyond
        // the layer's end; otherwise it holds down only the anchored part it
        // covers. The layer's reach is counted from the back of the facing
        // units at the top, where the load's offset is counted from: a
        // battered face leaves open air, not the load, above the front of a
        // low layer.
        const double la = ZeroWhenNegative(layer.Width() - W.Wu - e / tanAlphaI + e * tanw);
        const double x = (e / tanAlphaI - tanw * W.Ht + la / 2) * tanb;
        const double overburden = W.Ht - e + SmallestOf(x, W.hs);
        const double f = W.ReinforcedClass > 1 ? rein.auphiupull2() : rein.auphiupull1();
        const double reach = layer.Width() + e * tanw - W.Ht * tanw - W.Wu;
        const double held = SmallestOf(la, CoveredLength(reach, W.DeadOffset));
        const double capacity = la <= 0 ? 0.0
                                        : W.phieta * tanphiid * rein.PulloutCoeff() * 2 * la * W.FacGdr * f *
                                              ((held >= la ? W.qd : W.qd * held / la) + W.gamma_i * overburden);
        const double fsPo = CapacityOverDemand(capacity, force);
        AddCalc(112, capacity, j);
        AddCalc(110, la, j);
        AddCalc(111, overburden, j);
        AddCalc(113, fsPo, j);
        AddTestResult(atReinforced, "Internal", "CDRpo", fsPo, false, j, 0);

        // Internal sliding along the layer; the top layer has nothing above
        // it to slide.
        if (j < n - 1) {
            const double dl = (elevation(j + 1) - e) / tanAlphaE;
            // A layer too short to reach the wedge above it has no length
            // to slide on, not a negative one.
            const double ls = ZeroWhenNegative(L0 - W.Wu - dl);
            const double increment = tanbint * ls * tanw / (1 - tanw * tanbint);
            const double lb1 = ls + increment;
            const double h1 = tanbint * lb1;
            // A dead load beyond twice the height drives nothing (qd); one
            // that stands on the sliding block holds it down, but only over
            // the part it covers.
            const double pqh1 = cosi * (W.FacGdo * W.qd + W.FacGlo * W.ql) * W.Kaext * (W.Ht - e + h1);
            const double psh1 = cosr * (h1 + W.Ht - e) * (h1 + W.Ht - e) * W.Kaext / 2 * W.FacGdo * W.gamma_r;
            const double pah1 = pqh1 + psh1;
            const double wr = ls * W.FacGdr * W.gamma_i * (W.Ht - e);
            const double qr = SurchargeWeight(W.FacGdr * W.qdr, W.FacGlr * W.ql, Cover(lb1, W.qdr, W.ql));
            const double rs =
                rein.SlidingCoeff() * rein.auphislide() * (W.Wrbeta * W.FacGdr + wr + qr) * tanphiid * W.phieta;
            const double ww1 = (W.Ht - e) * W.gamma_u * W.Wu;
            const double vv1 = (std::tan(W.lamda_u) * ww1 + W.au) * rein.auphislide() * W.phieta;
            const double rt1 = rs + vv1;
            const double fsSl = CapacityOverDemand(rt1, pah1);
            AddCalc(114, dl, j);
            AddCalc(115, ls, j);
            AddCalc(116, increment, j);
            AddCalc(117, lb1, j);
            AddCalc(118, h1, j);
            AddCalc(119, wr, j);
            AddCalc(121, qr, j);
            AddCalc(122, rs, j);
            AddCalc(123, ww1, j);
            AddCalc(124, vv1, j);
            AddCalc(125, rt1, j);
            AddCalc(126, pqh1, j);
            AddCalc(127, psh1, j);
            AddCalc(128, pah1, j);
            AddCalc(129, fsSl, j);
            AddTestResult(atReinforced, "Internal", "CDRis", fsSl, false, j, 0);
        }

        if (W.BlockFacing) {
            const double tconn = CalcTConn(layer);
            const double pcon = ((W.Ht - e) / W.Ht * 0.25 + 0.75) * force;
            const double fsCs = CapacityOverDemand(tconn, pcon);
            AddCalc(130, (W.Ht - e) * W.gamma_u * W.Wu, j);
            AddCalc(131, tconn, j);
            AddCalc(132, pcon, j);
            AddCalc(133, fsCs, j);
            AddTestResult(atReinforced, "Local", "CDRconn", fsCs, false, j, 0);
        }
    }

    // Bulging of the facing below the bottom layer: the earth pressure on
    // the face less what every layer above the bottom one carries, both per
    // metre of wall (the layers' share is RC x Fg, not Fg, so the coverage
    // does not change the verdict). Layers that carry the whole face
    // pressure leave no demand on the face.
    const double e0 = elevation(0);
    const double pqhb = cosi * (W.FacGdo * W.qd + W.FacGlo * W.ql) * W.Kaint * (W.Ht - e0);
    const double pshb = cosi * (W.Ht - e0) * (W.Ht - e0) * W.Kaint / 2 * W.FacGdo * W.gamma_i;
    double carried = 0;
    for (int j = 1; j < n; ++j) carried += carriedBy[static_cast<std::size_t>(j)];
    const double pahb = ZeroWhenNegative(pqhb + pshb - carried);
    const double fsBulg = CapacityOverDemand((std::tan(W.lamda_u) * (W.Ht - e0) * W.gamma_u * W.Wu + W.au) *
                                                 RequireWallReinforcement(panel, 0).auphislide() * W.phieta,
                                             pahb);
    AddCalc(134, pqhb, 0);
    AddCalc(135, pshb, 0);
    AddCalc(136, pahb, 0);
    AddCalc(138, fsBulg, 0);
    AddTestResult(atReinforced, "Local", "CDRbulg", fsBulg, false, 0, 0);
}

} // namespace kelto
