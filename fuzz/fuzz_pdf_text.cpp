// The report's text on arbitrary bytes (the first byte sets the font size
// and the indent, the rest is the text). A wrapped paragraph writes lines
// without a line break, each within the width unless it is one character,
// each within the body unless it stands at the top of its page, and loses
// no character but the blanks it wraps at. The real document takes the
// same text as paragraph, header, document information and bookmark, and
// its file stays within a bound of the text's size.

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "domain/support/srw_const.h"
#include "fuzz/fuzz_target.h"
#include "report/pdf/haru_pdf_doc.h"
#include "report/pdf/recording_pdf_doc.h"

namespace {

using namespace kelto::report;

// A line may run over only when it is a single character, which cannot be
// broken further: one lead byte, the rest continuation bytes.
bool IsOneCharacter(std::string_view text) {
    for (std::size_t i = 1; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return false;
    return !text.empty() && text.size() <= 4;
}

std::string WithoutBlanks(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') out += c;
    return out;
}

void CheckParagraph(std::string_view text, const TPdfFont& font, double indent) {
    TRecordingPdfDoc doc;
    doc.SetFont(font);
    doc.WriteParagraph(text, 0, indent);
    const double width = PdfBodyWidth - indent;
    std::string written;
    for (const auto& item : doc.texts) {
        KELTO_FUZZ_CHECK(item.text.find_first_of("\r\n") == std::string::npos);
        KELTO_FUZZ_CHECK(doc.TextWidth(item.text) <= width || IsOneCharacter(item.text));
        KELTO_FUZZ_CHECK(item.y == 0 || item.y + doc.TextHeight() <= PdfBodyHeight + 1e-9);
        KELTO_FUZZ_CHECK(item.x == indent);
        written += item.text;
    }
    KELTO_FUZZ_CHECK(WithoutBlanks(written) == WithoutBlanks(text));
}

std::uintmax_t DocumentSize(const std::string& text, const TPdfFont& font, double indent) {
    static const std::string path =
        std::filesystem::temp_directory_path().string() + "/kelto-fuzz-" + std::to_string(::getpid()) + ".pdf";
    {
        THaruPdfDoc doc;
        doc.SetFont(font);
        doc.SetInfo(text, text, text);
        doc.WriteParagraph(text, 0, indent);
        doc.Text(0, 0, text, TPdfBand::Header);
        doc.TextWidth(text);
        doc.AddOutline(text, -1, 0, 1);
        doc.Save(path);
    }
    std::error_code ec;
    const std::uintmax_t bytes = std::filesystem::file_size(path, ec);
    std::filesystem::remove(path, ec);
    return bytes;
}

} // namespace

KELTO_FUZZ_TARGET(pdf_text) {
    if (size == 0) return 0;
    TPdfFont font;
    font.size = 6 + data[0] % 16;
    font.bold = data[0] & 0x10;
    font.italic = data[0] & 0x20;
    const double indent = (data[0] >> 6) * 1.5;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    CheckParagraph(text, font, indent);

    // The fonts alone, then at most a few hundred bytes per byte of text.
    static const std::uintmax_t empty = DocumentSize("", TPdfFont{}, 0);
    const std::uintmax_t bytes = DocumentSize(text, font, indent);
    KELTO_FUZZ_CHECK(bytes > 0 && bytes <= empty + 256 * text.size() + 4096);
    return 0;
}
