/*
 * Implements the band geometry, the 96-ppi text and image metrics, and the parts of TPdfDoc that
 * rest only on its virtual calls. Metrics round to whole pixels as a 96-ppi canvas would, so
 * layouts measured here match the canvas. WriteParagraph splits text into lines, wraps them by
 * TextWidth and writes them with Text, calling NewPage when a page fills. DrawImageInRect fits and
 * resamples before DrawImage, and PackedRgb prepares pixels for an implementation's image
 * embedding.
 */
#include "report/pdf/pdf_doc.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kelto::report {

// Header top 0.25 in, body 0.5, footer 0.25 + 0.25 + 10.0 = 10.5; a value outside the enum gives
// 0.
double PdfBandTop(TPdfBand band) {
    switch (band) {
    case TPdfBand::Header: return PdfMarginTop;
    case TPdfBand::Body: return PdfMarginTop + PdfHeaderHeight;
    case TPdfBand::Footer: return PdfMarginTop + PdfHeaderHeight + PdfBodyHeight;
    }
    return 0;
}

// Points to pixels at 96 ppi, rounded: 8 pt is round(10.667) = 11 px.
int PdfEmPixels(double size) { return static_cast<int>(std::lround(size * 96.0 / 72.0)); }

int PdfAscentPixels(double size, double ascent) { return static_cast<int>(std::lround(PdfEmPixels(size) * ascent)); }

double PdfTextHeightInches(double size, double ascent, double descent) {
    const int em = PdfEmPixels(size);
    // Ascent and descent are each rounded to pixels before adding: with an em of 11, 0.9 and 0.2
    // give 10 + 2 = 12 px, 0.125 in.
    return static_cast<double>(std::lround(em * ascent) + std::lround(em * std::fabs(descent))) / 96.0;
}

double PdfWidthInches(double size, double advanceThousandths) {
    // Rounded once for the whole text: 5000/1000 em at 8 pt is 5 × 11 = 55 px, 55/96 in.
    return static_cast<double>(std::lround(advanceThousandths * PdfEmPixels(size) / 1000.0)) / 96.0;
}

TPdfRect FitImageRect(const TPdfRect& box, int pixelWidth, int pixelHeight) {
    // An image without pixels gets an empty rectangle at the box corner.
    if (pixelWidth <= 0 || pixelHeight <= 0) return {box.x, box.y, 0, 0};
    const double w = pixelWidth / 96.0;
    const double h = pixelHeight / 96.0;
    // The scale never exceeds 1, so an image is never enlarged: 960×480 px (10×5 in) in a 5×5 in
    // box gives 0.5 and 5×2.5 in; a negative box size is clamped to 0.
    const double scale = std::min({1.0, box.w / w, box.h / h});
    return {box.x, box.y, w * std::max(scale, 0.0), h * std::max(scale, 0.0)};
}

void TPdfDoc::DrawImageInRect(const TPdfRect& rect, const QImage& image, TPdfBand band) {
    const TPdfRect r = FitImageRect(rect, image.width(), image.height());
    if (r.w <= 0 || r.h <= 0) return;
    // At scale 1 the width equals the image's own at 96 ppi, and the image is drawn without
    // resampling.
    if (std::fabs(r.w - image.width() / 96.0) < 1e-9) {
        DrawImage(r.x, r.y, image, band);
        return;
    }
    // Scaled down: resample to the rectangle's size at 96 ppi, so every
    // report picture lands at the same resolution.
    const QImage scaled = image.scaled(std::max(1, static_cast<int>(std::lround(r.w * 96))),
                                       std::max(1, static_cast<int>(std::lround(r.h * 96))), Qt::IgnoreAspectRatio,
                                       Qt::SmoothTransformation);
    DrawImage(r.x, r.y, scaled, band);
}

namespace {

// Splits UTF-8 text into code-point sized pieces (for breaking long words).
std::vector<std::string> Utf8Chars(std::string_view s) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < s.size();) {
        std::size_t n = 1;
        const auto c = static_cast<unsigned char>(s[i]);
        // Piece length from the lead byte; a lone continuation byte is a piece of one, and a
        // sequence cut off at the end keeps only the bytes left.
        if (c >= 0xF0)
            n = 4;
        else if (c >= 0xE0)
            n = 3;
        else if (c >= 0xC0)
            n = 2;
        n = std::min(n, s.size() - i);
        out.emplace_back(s.substr(i, n));
        i += n;
    }
    return out;
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::string cur;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The CR of a CRLF is skipped so its LF alone ends the line; a lone CR also ends one.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        if (text[i] == '\n' || text[i] == '\r') {
            lines.push_back(cur);
            cur.clear();
        } else {
            cur += text[i];
        }
    }
    // The last line is always added, so "a" and a newline give "a" and an empty line.
    lines.push_back(cur);
    return lines;
}

} // namespace

double TPdfDoc::WriteParagraph(std::string_view utf8, double beforeSpace, double indent) {
    const double h = TextHeight();
    const double width = PdfBodyWidth - indent;
    // Empty text writes nothing and begins no page.
    if (utf8.empty()) return PdfBodyHeight - beforeSpace;

    // Wrap every source line into output lines.
    std::vector<std::string> out;
    for (const std::string& src : SplitLines(utf8)) {
        std::vector<std::string> words;
        std::string w;
        for (char c : src) {
            // Runs of spaces and tabs separate words and are dropped; a line rejoins its words
            // with one space.
            if (c == ' ' || c == '\t') {
                if (!w.empty()) words.push_back(w);
                w.clear();
            } else {
                w += c;
            }
        }
        if (!w.empty()) words.push_back(w);
        std::string line;
        auto flush = [&] {
            out.push_back(line);
            line.clear();
        };
        for (const std::string& word : words) {
            const std::string candidate = line.empty() ? word : line + " " + word;
            if (TextWidth(candidate) <= width) {
                line = candidate;
                continue;
            }
            if (!line.empty()) flush();
            // A word that misses the current line starts a new one; only a word wider than a whole
            // line is broken.
            if (TextWidth(word) <= width) {
                line = word;
                continue;
            }
            for (const std::string& ch : Utf8Chars(word)) {
                // Each piece joins the line while it fits; a piece starts a line even when it
                // alone is wider.
                if (!line.empty() && TextWidth(line + ch) > width) flush();
                line += ch;
            }
        }
        // Each source line closes its last output line, so an empty source line yields an empty
        // output line that advances y without writing.
        flush();
    }

    double y = beforeSpace;
    for (const std::string& line : out) {
        // y > 0 keeps a line at the body top there even when it is taller than the body. Example:
        // y = 9.9 with h = 0.125 would end at 10.025 > 10, so the line goes to y = 0 on a new
        // page.
        if (y + h > PdfBodyHeight && y > 0) {
            NewPage();
            y = 0;
        }
        if (!line.empty()) Text(indent, y, line);
        y += h;
    }
    // y is now the bottom of the last line on the last page.
    return PdfBodyHeight - y;
}

void TPdfDoc::PackedRgb(const QImage& image, std::string& out) {
    // Read as 32-bit pixels, alpha in the top byte: the report's pictures
    // are RGB32 already (alpha 255 throughout) and are read in place.
    QImage src = image;
    // ARGB32 holds alpha unpremultiplied, so the mix below reads plain colour values.
    if (src.format() != QImage::Format_RGB32 && src.format() != QImage::Format_ARGB32)
        src = src.convertToFormat(QImage::Format_ARGB32);
    const int w = src.width();
    const int h = src.height();
    // Every byte is written below: a buffer of the same size as the last
    // one is reused as it is.
    out.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    for (int y = 0; y < h; ++y) {
        // A row at a time: QImage rows are padded, the packed copy is not.
        const auto* row = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        for (int x = 0; x < w; ++x, o += 3) {
            const QRgb p = row[x];
            const int a = qAlpha(p);
            if (a == 255) {
                o[0] = static_cast<unsigned char>(qRed(p));
                o[1] = static_cast<unsigned char>(qGreen(p));
                o[2] = static_cast<unsigned char>(qBlue(p));
                continue;
            }
            // Alpha is composed over white.
            const auto mix = [a](int c) { return static_cast<unsigned char>((c * a + 255 * (255 - a) + 127) / 255); };
            o[0] = mix(qRed(p));
            o[1] = mix(qGreen(p));
            o[2] = mix(qBlue(p));
        }
    }
}

} // namespace kelto::report
