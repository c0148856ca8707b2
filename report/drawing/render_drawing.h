#pragma once
// A drawing rendered off-screen for the report: a white 96-ppi image.

#include <QImage>

#include "report/drawing/virtual_image.h"

namespace kelto::report {

// A new white image of w x h pixels at 96 ppi; the drawing is given its
// canvas, fitted to the image in the mode given and drawn; a drawing whose
// fixed parts need a larger window (TVirtualImage::MinimumWindow) is drawn
// smaller as a whole, so it shows whole. The drawing's
// previous canvas is restored afterwards. Exceptions propagate.
QImage RenderDrawing(TVirtualImage& drawing, TVirtualFit fit, int w, int h, const std::string& patternFolder = {});

} // namespace kelto::report
