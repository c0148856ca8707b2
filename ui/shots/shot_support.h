#pragma once
// What every screen of the screenshot tool leans on: the program it shows,
// the record of one screen, and the sample walls, drawings and pages the
// screens are made from.

#include <QDialog>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <string>
#include <type_traits>

#include "ui/app/srw_main.h"
#include "ui/dialogs/options/options_form.h"

namespace kelto {
class TProject;
class TWall;
class TWallPanel;
} // namespace kelto

namespace kelto::shots {

using namespace kelto::ui;

struct TShotContext {
    TSRWMain* Main = nullptr;
    TProject* Project = nullptr;
    TStartupObjects* Objects = nullptr;
};

struct TScreen {
    std::string Name;
    std::function<QWidget*(TShotContext&)> Show;
    // Drawings rendered as the report renders them, instead of a grab.
    std::function<QImage(TShotContext&)> Render = {};
};

// Report pictures are the page body (7.5 in) wide at 96 ppi, 3 in high.
inline constexpr int kReportPictureWidth = 720;
inline constexpr int kReportPictureHeight = 288;

inline constexpr const char* kPrecastUnit = "Generic Panel 1500 x 140";

// A wall of the seeded catalogue's first block unit, cut by the real
// panelizer, with markers, loads and a slope for the drawings.
TWall* DrawingWall(TProject& project, int unitType = 0);

// The tallest panel of a wall of that facing family, with its layers laid
// out by hand (the layout engines are not needed for a picture).
QImage Section(TShotContext& c, int unitType);

// The tallest panel of the drawing wall with layers, analysed: by the
// engines when the wall allows, else with results recorded by hand so the
// lists have rows to show.
TWallPanel* AnalysedPanel(TShotContext& c);

// The block wall's tallest panel with its compound-stability circles, static
// and seismic: the search runs once here, before any paint, as the design
// page runs it.
TWallPanel* CircleSearchedPanel(TShotContext& c);

// A precast panel 6 m high of four 1.5 m pieces with a layer at each of
// their attach points, 0.375 m apart: more labels than lines of text fit
// beside them in a report picture.
QImage SectionWithCloseLayers();

QImage SectionWithCircles(TShotContext& c, bool seismic);

// The open wall given four stations along a slope and cut into panels by
// a first visit to the panels page, which stays shown. A precast wall gets
// stations a panel system allows (at most 12.5 % between stations).
TWall* PanelizedSampleWall(TShotContext& c, bool precast = false);

// A wall of the seeded unit under the standard of code, cut by the panels
// page and laid out by the design page's Generate on its third panel,
// which the design page then shows.
TWall* DesignedSampleWall(TShotContext& c, const std::string& code, const std::string& unitName);
// The wall shaken at A 0.72 and the current panel under an endless 20°
// slope, analysed with its calculation lines: past the slope limit of the
// seismic thrust (under BS 8006, its checks without a value).
void PastTheShakingsSlopeLimit(TWall& wall);

// A block wall 12.5 m high cut by the panels page, its first panel given 33
// layers by hand (more labels than lines of text fit beside them), shown
// on the design page. unitName: the facing unit of the seeded catalogue.
TWall* ManyLayersWall(TShotContext& c, const std::string& unitName = "Generic Block 200", int layers = 33);

QImage Elevation(TShotContext& c, bool stationsOnly, bool legend = false);

// One page of a sample report of the drawing wall, through pdftoppm at
// 96 ppi; an empty image when the tool is missing.
QImage SampleReportPage(TShotContext& c, int page);

// A project with one wall: the stub pages show its title.
TProject* OpenSampleProject(TStartupObjects& objects, TSRWMain& main);

// The sample wall's stations: a wall stepping up along a slope, with crest
// and toe points, a bench, a corner and two markers.
TWall* StationWall(TShotContext& c);

QWidget* ShowStationsPage(TShotContext& c, bool imperial);

// A project of the standard of code, in imperial display or not, with one
// wall faced by a block of the seeded catalogue, shown on wall page tab.
QWidget* ShowWallPage(TShotContext& c, const std::string& code, bool imperial, int tab,
                      const std::string& unitName = "Generic Block 200");

// A library or help dialog over the main window; each shot frees the last.
template <class Form>
QWidget* DialogShot(TShotContext& c, int tab = -1) {
    // Owned by the main window, which frees the last one.
    static QPointer<QDialog> dialog;
    delete dialog;
    auto* form = new Form(c.Main);
    if constexpr (std::is_same_v<Form, TOptionsForm>)
        if (tab >= 0) form->Tabs()->setCurrentIndex(tab);
    dialog = form;
    return form;
}

} // namespace kelto::shots
