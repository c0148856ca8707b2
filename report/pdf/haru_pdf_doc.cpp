/*
 * Implements the PDF document over libharu, with fontconfig finding the font files. The
 * constructor creates the libharu document with an error handler that only records a failure into
 * Impl::error, and each step then calls Impl::Check, which turns a recorded failure into a
 * TKeltoException and clears it. Pages begin lazily through Impl::Page, and NewPage and Save
 * finish the current page by running the frame handler before the next page or the file is made.
 * Text records each character it shows per face, and Save rewrites each face's ToUnicode map from
 * those sets before building the whole file in memory and handing it to ReplaceFile.
 */
#include "report/pdf/haru_pdf_doc.h"

#include <fontconfig/fontconfig.h>
#include <hpdf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <unordered_map>
#include <vector>

#include "domain/support/replace_file.h"
#include "domain/support/srw_const.h"

namespace kelto::report {

namespace {

// The first libharu failure since the last Check; a code of 0 means none is recorded.
struct THaruError {
    HPDF_STATUS code = 0;
    HPDF_STATUS detail = 0;
};

// libharu is C: the handler only records, and the adapter raises after the
// call returns. Throwing through the library's frames would leave it in an
// undefined state.
void HPDF_STDCALL RecordError(HPDF_STATUS code, HPDF_STATUS detail, void* user) {
    auto* e = static_cast<THaruError*>(user);
    // A later failure does not overwrite the recorded one, so Check reports the earliest failure
    // of the calls it covers.
    if (e->code == 0) {
        e->code = code;
        e->detail = detail;
    }
}

// Decodes UTF-8; malformed bytes read as U+FFFD.
std::vector<char32_t> DecodeUtf8(std::string_view s) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        // n is the count of continuation bytes the lead byte announces: 0xC0–0xDF one, 0xE0–0xEF
        // two, 0xF0 and above three; a byte 0x80–0xBF cannot start a character.
        const int n = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
        if (n < 0) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The lead byte keeps its low 6 − n bits. For "é" (C3 A9), n = 1 gives 0xC3 & 0x1F = 0x03,
        // and the loop makes (0x03 << 6) | 0x29 = 0xE9.
        char32_t cp = c & (0x3F >> n);
        bool ok = true;
        for (int k = 1; k <= n; ++k) {
            // A cut-off or broken sequence yields one U+FFFD and resumes at the next byte, so the
            // bytes after a bad lead are read again on their own.
            if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(n) + 1;
    }
    return out;
}

// Index of a face in the four-entry arrays: regular 0, bold 1, italic 2, bold italic 3.
int FaceIndex(bool bold, bool italic) { return (bold ? 1 : 0) + (italic ? 2 : 0); }

// The ToUnicode map of a UTF-8 font for the characters it shows. libharu
// shows each character by its own UTF-16 value as the character code
// (Identity-H, with a map from those codes to the font's glyphs), so every
// code reads back as itself. Readers differ on ranges: Ghostscript reads the
// start of a range's value wrongly once its high byte is not 0 (φ read as
// É), so a range is written only among codes below 0x100 and every other
// character has an entry of its own, at most 100 entries to a block. The
// surrogates are never characters.
std::string ToUnicodeCMap(const std::set<char32_t>& codes) {
    struct TEntry {
        unsigned first, last;
    };
    std::vector<TEntry> ranges, chars;
    // codes is a std::set, so they arrive in ascending order and a run below 0x100 grows only by
    // the code right after its last.
    for (const char32_t code : codes) {
        // Code points above 0xFFFF have no 16-bit code, so they get no entry.
        if (code > 0xFFFF || (code >= 0xD800 && code <= 0xDFFF)) continue;
        const auto c = static_cast<unsigned>(code);
        if (c < 0x100 && !ranges.empty() && ranges.back().last + 1 == c)
            ranges.back().last = c;
        else if (c < 0x100)
            ranges.push_back({c, c});
        else
            chars.push_back({c, c});
    }
    // The code space 0000–FFFF is two bytes wide, matching the UTF-16 codes the text is shown
    // with.
    std::string cmap = "/CIDInit /ProcSet findresource begin\n"
                       "12 dict begin\n"
                       "begincmap\n"
                       "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                       "/CMapName /Adobe-Identity-UCS def\n"
                       "/CMapType 2 def\n"
                       "1 begincodespacerange\n"
                       "<0000> <FFFF>\n"
                       "endcodespacerange\n";
    constexpr std::size_t kBlock = 100;
    // Entries go out in blocks of at most kBlock, each headed by its count: 250 characters give
    // blocks of 100, 100 and 50; an empty list writes nothing.
    const auto write = [&](const std::vector<TEntry>& entries, const char* kind) {
        for (std::size_t first = 0; first < entries.size(); first += kBlock) {
            const std::size_t last = std::min(entries.size(), first + kBlock);
            cmap += std::to_string(last - first);
            cmap += " begin";
            cmap += kind;
            cmap += "\n";
            for (std::size_t i = first; i < last; ++i) {
                char line[32];
                // A character maps its code to itself; a range maps first..last onto the values
                // starting at first.
                if (entries[i].first == entries[i].last)
                    std::snprintf(line, sizeof line, "<%04X> <%04X>\n", entries[i].first, entries[i].first);
                else
                    std::snprintf(line, sizeof line, "<%04X> <%04X> <%04X>\n", entries[i].first, entries[i].last,
                                  entries[i].first);
                cmap += line;
            }
            cmap += "end";
            cmap += kind;
            cmap += "\n";
        }
    };
    // A single code is written as a character, never as a range of one.
    std::vector<TEntry> spans;
    // Example: codes A, B, C, x and φ (0x3C6) leave ranges 41–43 and 78 and chars 3C6; the lone 78
    // moves to chars.
    for (const TEntry& e : ranges) (e.first == e.last ? chars : spans).push_back(e);
    // The moved low codes were appended after the high ones, so chars is sorted again: in the
    // example 78 comes before 3C6.
    std::sort(chars.begin(), chars.end(), [](const TEntry& a, const TEntry& b) { return a.first < b.first; });
    write(chars, "bfchar");
    write(spans, "bfrange");
    cmap += "endcmap\n"
            "CMapName currentdict /CMap defineresource pop\n"
            "end\n"
            "end\n";
    return cmap;
}

// libharu writes the ToUnicode map of a UTF-8 font with the operators of an
// encoding CMap (begincidrange), which a ToUnicode map may not hold: readers
// then drop it, and one without a fallback of its own copies garbage. Its
// stream is rewritten in place, so the font keeps its one map.
bool ReplaceToUnicode(HPDF_Font font, const std::set<char32_t>& codes) {
    // Without the ToUnicode dictionary or its stream there is nothing to rewrite, and the caller
    // raises on false.
    auto* map = static_cast<HPDF_Dict>(HPDF_Dict_GetItem(font, "ToUnicode", HPDF_OCLASS_DICT));
    if (!map || !map->stream) return false;
    const std::string cmap = ToUnicodeCMap(codes);
    // The stream's old bytes are dropped first, so afterwards it holds only the new map.
    HPDF_MemStream_FreeData(map->stream);
    return HPDF_Stream_Write(map->stream, reinterpret_cast<const HPDF_BYTE*>(cmap.data()),
                             static_cast<HPDF_UINT>(cmap.size())) == HPDF_OK;
}

} // namespace

std::string ArialFontFile(bool bold, bool italic) {
    // Each call builds and destroys its own fontconfig configuration; the constructor calls it
    // once per face.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) throw TKeltoException("PDF error: fontconfig could not be initialised");
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("Arial"));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // The configuration's and the default substitutions are applied before matching; an alias
    // among them can turn "Arial" into another family, which the check below reads from the match.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    std::string file;
    std::string family;
    // No match leaves file and family empty, which fails the checks below.
    if (match) {
        FcChar8* value = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &value) == FcResultMatch) file = reinterpret_cast<char*>(value);
        if (FcPatternGetString(match, FC_FAMILY, 0, &value) == FcResultMatch) family = reinterpret_cast<char*>(value);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    // Only a Liberation Sans or Arial match in a .ttf file passes; any other family or file type
    // raises with the family and file found.
    const bool known = family == "Liberation Sans" || family == "Arial";
    const bool ttf = file.size() > 4 && (file.ends_with(".ttf") || file.ends_with(".TTF"));
    if (!known || !ttf)
        throw TKeltoException("PDF error: the report font \"Arial\" resolves to \"" + family + "\" (" + file +
                              "); install Liberation Sans (fonts-liberation2)");
    return file;
}

struct THaruPdfDoc::Impl {
    // Filled by RecordError, whose user pointer points here; Check reads and clears it.
    THaruError error;
    HPDF_Doc pdf = nullptr;
    // fonts, shown, ascent and descent are indexed by FaceIndex.
    std::array<HPDF_Font, 4> fonts{};
    // The characters each face has shown, for its ToUnicode map.
    std::array<std::set<char32_t>, 4> shown;
    // Ascent and descent as fractions of the em, descent stored positive.
    std::array<double, 4> ascent{};
    std::array<double, 4> descent{};
    // pages and suppressed run in parallel, one entry per page; output and the suppress flag
    // always go to the last page.
    std::vector<HPDF_Page> pages;
    std::vector<bool> suppressed;
    // Entries by the index AddOutline returned, so a later entry can name one as its parent.
    std::vector<HPDF_Outline> outlines;
    // Images embedded so far by the QImage they came from: one drawn again
    // (the footer's icon on every page) is placed by reference. A QImage's
    // cache key names its pixels and changes when they change.
    std::unordered_map<qint64, HPDF_Image> images;
    std::string rgb; // the packed pixels of the image being embedded
    std::function<void()> frameHandler;
    // True while the frame handler runs, so output the handler writes cannot start another frame
    // run.
    bool inFrame = false;
    // Cleared by AddPage and set by output in the body band.
    bool bodyOutput = false;
    // The current font; each measurement and output picks face, size and colour from it.
    TPdfFont font;

    void Check(const char* what) {
        // With no recorded failure Check does nothing, so it can follow every libharu step.
        if (error.code == 0) return;
        char buf[160];
        std::snprintf(buf, sizeof buf, "PDF error 0x%04X (detail %u) in %s", static_cast<unsigned>(error.code),
                      static_cast<unsigned>(error.detail), what);
        // Both the record and libharu's own error state are cleared before raising, so a later
        // Check does not report the same failure again.
        error = {};
        if (pdf) HPDF_ResetError(pdf);
        throw TKeltoException(buf);
    }

    HPDF_Page Page() {
        // The first page begins on first use, so output before any NewPage lands on page 1.
        if (pages.empty()) AddPage();
        return pages.back();
    }

    void AddPage() {
        HPDF_Page page = HPDF_AddPage(pdf);
        Check("AddPage");
        // libharu starts pages at A4; the report is Letter on every page.
        HPDF_Page_SetSize(page, HPDF_PAGE_SIZE_LETTER, HPDF_PAGE_PORTRAIT);
        // Line width is page state in libharu, so each new page sets the 0.75 pt width its rules
        // are stroked with.
        HPDF_Page_SetLineWidth(page, 0.75);
        Check("page set-up");
        pages.push_back(page);
        suppressed.push_back(false);
        bodyOutput = false;
    }

    void FinishPage() {
        // Nothing runs without a page, on a suppressed page, without a handler, or from within the
        // handler itself.
        if (pages.empty() || suppressed.back() || !frameHandler || inFrame) return;
        // The handler may set fonts of its own; the body's font is restored afterwards, also when
        // the handler raises, so writing continues in the font it had.
        const TPdfFont keep = font;
        inFrame = true;
        try {
            frameHandler();
        } catch (...) {
            inFrame = false;
            font = keep;
            throw;
        }
        inFrame = false;
        font = keep;
    }

    double Points(double inches) const { return inches * 72.0; }
    double PageX(double x) const { return Points(PdfMarginLeft + x); }
    // PDF y runs up from the page bottom: a y measured down from the top becomes (11 − y) × 72, so
    // the body top at 0.5 in is 756 pt; PageX(0) is the 36 pt margin.
    double PageY(double yFromTop) const { return Points(PdfPageHeight - yFromTop); }
};

THaruPdfDoc::THaruPdfDoc() : d(std::make_unique<Impl>()) {
    // The error record is the handler's user data, so each failure of this document lands in
    // d->error.
    d->pdf = HPDF_New(RecordError, &d->error);
    if (!d->pdf) throw TKeltoException("PDF error: the document could not be created");
    HPDF_SetCompressionMode(d->pdf, HPDF_COMP_ALL);
    // UTF-8 first, so fonts, outline titles and the document information
    // are all encoded from UTF-8.
    HPDF_UseUTFEncodings(d->pdf);
    HPDF_SetCurrentEncoder(d->pdf, "UTF-8");
    d->Check("UTF-8 set-up");
    // Four faces in turn, each embedded in the file (HPDF_TRUE).
    for (int bold = 0; bold < 2; ++bold)
        for (int italic = 0; italic < 2; ++italic) {
            const std::string file = ArialFontFile(bold != 0, italic != 0);
            const char* name = HPDF_LoadTTFontFromFile(d->pdf, file.c_str(), HPDF_TRUE);
            d->Check("font load");
            const int i = FaceIndex(bold != 0, italic != 0);
            // Taking the font with the UTF-8 encoder makes text written in it read as UTF-8.
            d->fonts[i] = HPDF_GetFont(d->pdf, name, "UTF-8");
            d->Check("font");
            // Replacing the map now with an empty set checks, before any page is written, that the
            // font has a map to replace; Save writes it again with the characters shown.
            if (!ReplaceToUnicode(d->fonts[i], {}))
                throw TKeltoException("PDF error: the font \"" + file + "\" has no ToUnicode map to replace");
            d->Check("font ToUnicode map");
            // libharu gives the metrics in 1/1000 em; descent comes negative and is kept as its
            // magnitude.
            d->ascent[i] = HPDF_Font_GetAscent(d->fonts[i]) / 1000.0;
            d->descent[i] = std::fabs(HPDF_Font_GetDescent(d->fonts[i]) / 1000.0);
        }
}

THaruPdfDoc::~THaruPdfDoc() {
    // Freeing the libharu document releases its pages, fonts, images and outlines with it.
    if (d->pdf) HPDF_Free(d->pdf);
}

// Read as UTF-8 through the current encoder; the creator is a fixed name.
void THaruPdfDoc::SetInfo(const std::string& title, const std::string& author, const std::string& subject) {
    HPDF_SetInfoAttr(d->pdf, HPDF_INFO_TITLE, title.c_str());
    HPDF_SetInfoAttr(d->pdf, HPDF_INFO_AUTHOR, author.c_str());
    HPDF_SetInfoAttr(d->pdf, HPDF_INFO_SUBJECT, subject.c_str());
    HPDF_SetInfoAttr(d->pdf, HPDF_INFO_CREATOR, "Kelto Wall Designer");
    d->Check("document information");
}

void THaruPdfDoc::NewPage() {
    // Without a page there is nothing to finish: the first NewPage only begins page 1, with no
    // frame run.
    if (d->pages.empty()) {
        d->AddPage();
        return;
    }
    // The frame runs on the old page before AddPage makes a new one last, since output always goes
    // to pages.back().
    d->FinishPage();
    d->AddPage();
}

int THaruPdfDoc::PageNumber() {
    // Begins page 1 if none exists, so the number is at least 1.
    d->Page();
    return static_cast<int>(d->pages.size());
}

void THaruPdfDoc::SuppressPageFrame() {
    d->Page();
    d->suppressed.back() = true;
}

// Also false before the first page, as bodyOutput starts false.
bool THaruPdfDoc::PageHasBodyOutput() const { return d->bodyOutput; }

void THaruPdfDoc::SetPageFrameHandler(std::function<void()> handler) { d->frameHandler = std::move(handler); }

void THaruPdfDoc::SetFont(const TPdfFont& font) { d->font = font; }

TPdfFont THaruPdfDoc::Font() const { return d->font; }

double THaruPdfDoc::TextWidth(std::string_view utf8) {
    // The width is the sum of the face's advance widths in 1/1000 em; characters above 0xFFFF are
    // measured as U+FFFD because libharu takes 16-bit codes.
    HPDF_Font font = d->fonts[FaceIndex(d->font.bold, d->font.italic)];
    double sum = 0;
    for (char32_t cp : DecodeUtf8(utf8))
        sum += HPDF_Font_GetUnicodeWidth(font, static_cast<HPDF_UNICODE>(cp > 0xFFFF ? 0xFFFD : cp));
    // One Check after the loop: RecordError keeps the first failure of any call in it.
    d->Check("text width");
    // The sum is rounded to whole 96-ppi pixels, as on the canvas.
    return PdfWidthInches(d->font.size, sum);
}

double THaruPdfDoc::TextHeight() {
    const int i = FaceIndex(d->font.bold, d->font.italic);
    return PdfTextHeightInches(d->font.size, d->ascent[i], d->descent[i]);
}

void THaruPdfDoc::Text(double x, double y, std::string_view utf8, TPdfBand band) {
    // Empty text writes nothing and begins no page.
    if (utf8.empty()) return;
    HPDF_Page page = d->Page();
    const int i = FaceIndex(d->font.bold, d->font.italic);
    // y is the text's top, but libharu places text by its baseline. Example: 8 pt is 11 px to the
    // em, and an ascent of 0.9 gives round(9.9) = 10 px, so the baseline lies 10/96 in below y.
    const double baseline = PdfBandTop(band) + y + PdfAscentPixels(d->font.size, d->ascent[i]) / 96.0;
    // A null-terminated copy for libharu, as a string_view need not end in a null.
    const std::string text(utf8);
    // Each character shown is recorded for this face's ToUnicode map, written in Save.
    for (char32_t cp : DecodeUtf8(utf8)) d->shown[i].insert(cp);
    HPDF_Page_BeginText(page);
    HPDF_Page_SetFontAndSize(page, d->fonts[i], static_cast<HPDF_REAL>(d->font.size));
    // 0xRRGGBB split into 0–1 components: PdfNavy 0x000080 gives (0, 0, 128/255).
    HPDF_Page_SetRGBFill(page, ((d->font.color >> 16) & 0xFF) / 255.0f, ((d->font.color >> 8) & 0xFF) / 255.0f,
                         (d->font.color & 0xFF) / 255.0f);
    HPDF_Page_TextOut(page, static_cast<HPDF_REAL>(d->PageX(x)), static_cast<HPDF_REAL>(d->PageY(baseline)),
                      text.c_str());
    HPDF_Page_EndText(page);
    d->Check("text output");
    // Only the body band counts for PageHasBodyOutput, so header and footer output does not.
    if (band == TPdfBand::Body) d->bodyOutput = true;
}

void THaruPdfDoc::Rule(double x1, double y1, double x2, double y2, TPdfBand band) {
    HPDF_Page page = d->Page();
    const double top = PdfBandTop(band);
    HPDF_Page_SetRGBStroke(page, 0, 0, 0);
    // Both ends are measured from the same band top, so a rule stays inside the band it was given.
    HPDF_Page_MoveTo(page, static_cast<HPDF_REAL>(d->PageX(x1)), static_cast<HPDF_REAL>(d->PageY(top + y1)));
    HPDF_Page_LineTo(page, static_cast<HPDF_REAL>(d->PageX(x2)), static_cast<HPDF_REAL>(d->PageY(top + y2)));
    HPDF_Page_Stroke(page);
    d->Check("rule");
    if (band == TPdfBand::Body) d->bodyOutput = true;
}

void THaruPdfDoc::DrawImage(double x, double y, const QImage& image, TPdfBand band) {
    // A null image draws nothing and begins no page.
    if (image.isNull()) return;
    HPDF_Page page = d->Page();
    // operator[] inserts a null handle for a new key, set only after a successful load, so after a
    // failed load the next draw tries again.
    HPDF_Image& img = d->images[image.cacheKey()];
    if (!img) {
        // The pixels go into the shared buffer as 8-bit RGB with alpha flattened on white, the
        // layout the raw load below reads.
        PackedRgb(image, d->rgb);
        const HPDF_Image loaded = HPDF_LoadRawImageFromMem(
            d->pdf, reinterpret_cast<const HPDF_BYTE*>(d->rgb.data()), static_cast<HPDF_UINT>(image.width()),
            static_cast<HPDF_UINT>(image.height()), HPDF_CS_DEVICE_RGB, 8);
        d->Check("image");
        img = loaded;
    }
    const double w = image.width() / 96.0;
    const double h = image.height() / 96.0;
    const double top = PdfBandTop(band) + y;
    // At 96 ppi a 192-pixel-wide image is 2 in, 144 pt; libharu places an image by its lower-left
    // corner, hence the y of its bottom edge, top + h.
    HPDF_Page_DrawImage(page, img, static_cast<HPDF_REAL>(d->PageX(x)), static_cast<HPDF_REAL>(d->PageY(top + h)),
                        static_cast<HPDF_REAL>(d->Points(w)), static_cast<HPDF_REAL>(d->Points(h)));
    d->Check("image placement");
    if (band == TPdfBand::Body) d->bodyOutput = true;
}

int THaruPdfDoc::AddOutline(const std::string& title, int parent, double y, int page) {
    // Begins page 1 if none, so an outline on a document without output can name page 1.
    d->Page();
    // page is 1-based and must already exist.
    if (page < 1 || page > static_cast<int>(d->pages.size()))
        throw TKeltoException("PDF error: outline entry \"" + title + "\" names page " + std::to_string(page) +
                              ", which does not exist");
    // Any negative parent makes a top-level entry; a non-negative one must be an index already
    // returned.
    if (parent >= static_cast<int>(d->outlines.size()))
        throw TKeltoException("PDF error: outline entry \"" + title + "\" names an unknown parent");
    HPDF_Outline parentOutline = parent < 0 ? nullptr : d->outlines[static_cast<std::size_t>(parent)];
    // A null parent puts the entry at the top level; the title is read through the UTF-8 encoder.
    HPDF_Outline outline = HPDF_CreateOutline(d->pdf, parentOutline, title.c_str(), HPDF_GetEncoder(d->pdf, "UTF-8"));
    d->Check("outline");
    HPDF_Destination dest = HPDF_Page_CreateDestination(d->pages[static_cast<std::size_t>(page - 1)]);
    // Fit-horizontal at the entry's line; libharu refuses an XYZ zoom of 0.
    HPDF_Destination_SetFitH(dest, static_cast<HPDF_REAL>(d->PageY(PdfBandTop(TPdfBand::Body) + y)));
    HPDF_Outline_SetDestination(outline, dest);
    // Entries are shown expanded.
    HPDF_Outline_SetOpened(outline, HPDF_TRUE);
    d->Check("outline destination");
    d->outlines.push_back(outline);
    // The index is the entry's position in outlines, counting from 0.
    return static_cast<int>(d->outlines.size()) - 1;
}

void THaruPdfDoc::Save(const std::string& path) {
    // A document with no output still gets its one page, and its frame runs like that of any
    // finished page.
    d->Page();
    d->FinishPage();
    // Each face's map now lists the characters Text showed in it; a face never used gets an empty
    // map.
    for (std::size_t i = 0; i < d->fonts.size(); ++i)
        if (!ReplaceToUnicode(d->fonts[i], d->shown[i]))
            throw TKeltoException("PDF error: a font's ToUnicode map could not be written");
    d->Check("font ToUnicode map");

    // Built in memory first: the file is replaced only by a whole report.
    HPDF_SaveToStream(d->pdf);
    d->Check("saving");
    // The stream size sizes the buffer; the stream is rewound before reading, and size comes back
    // as the count read.
    std::string bytes(HPDF_GetStreamSize(d->pdf), '\0');
    HPDF_UINT32 size = static_cast<HPDF_UINT32>(bytes.size());
    HPDF_ResetStream(d->pdf);
    HPDF_ReadFromStream(d->pdf, reinterpret_cast<HPDF_BYTE*>(bytes.data()), &size);
    d->Check("saving");
    bytes.resize(size);
    // A non-zero result of ReplaceFile is read as an error number for strerror.
    if (const int error = ReplaceFile(path, bytes))
        throw TKeltoException("PDF error: cannot write \"" + path + "\": " + std::strerror(error));
}

} // namespace kelto::report
