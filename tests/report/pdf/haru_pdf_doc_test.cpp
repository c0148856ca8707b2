// A sample document through libharu, read back with the command-line tools:
// page size, document information, fonts, text positions per band, special
// characters, image resolution, outline, paragraph continuation, and the
// atomic save.

#include <gtest/gtest.h>

#include <QImage>
#include <QStandardPaths>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "domain/support/srw_const.h"
#include "pdf_tools.h"
#include "report/pdf/haru_pdf_doc.h"
#include "tests/support/temp_home.h"

namespace kelto::report {
namespace haru_pdf_doc_test {

namespace fs = std::filesystem;
using namespace kelto::report::testing;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class HaruPdfDocTest : public kelto::test::TKeltoTest {
protected:
    std::string Path(const std::string& name) const { return TempHome.Root() + "/" + name; }
};

TEST_F(HaruPdfDocTest, MetricsAreThoseOfTheArialFaceOnA96PpiCanvas) {
    THaruPdfDoc doc;
    doc.SetFont({8, false, false, PdfBlack});
    // Liberation Sans: ascent 905, descent 212; 8 pt is an 11-px em:
    // round(9.955) + round(2.332) = 12 px.
    EXPECT_DOUBLE_EQ(doc.TextHeight(), 12.0 / 96);
    // "X" advances 667/1000 em: 7.337 px, rounded to 7.
    EXPECT_DOUBLE_EQ(doc.TextWidth("X"), 7.0 / 96);
    // Ten "X": 73.37 px, rounded once over the run.
    EXPECT_DOUBLE_EQ(doc.TextWidth("XXXXXXXXXX"), 73.0 / 96);
    doc.SetFont({12, true, false, PdfBlack});
    EXPECT_DOUBLE_EQ(doc.TextHeight(), (14.0 + 3.0) / 96); // em 16
}

TEST_F(HaruPdfDocTest, SampleDocumentReadsBackThroughTheTools) {
    const std::string path = Path("sample.pdf");
    {
        THaruPdfDoc doc;
        doc.SetInfo("Wall Design", "Zoë Ångström", "Wall ΑΒΓ");
        doc.SetPageFrameHandler([&doc] {
            doc.SetFont({8, false, false, PdfBlack});
            doc.Text(0, 0, "HeaderText", TPdfBand::Header);
            doc.Text(0, 0.125, "FooterText", TPdfBand::Footer);
        });
        doc.SetFont({8, false, false, PdfBlack});
        const int top = doc.AddOutline("Chapter", -1, 0, doc.PageNumber());
        doc.Text(0, 0, "BodyStart");
        doc.Text(0, 1, "Greek αβγδΩ and †‡§¶Δ°");
        doc.SetFont({10, true, true, PdfTeal});
        doc.Text(0, 2, "BoldItalic");
        doc.SetFont({8, true, false, PdfNavy});
        doc.Text(0, 2.5, "Bold");
        doc.SetFont({8, false, true, PdfBlack});
        doc.Text(0, 2.75, "Italic");
        doc.SetFont({8, false, false, PdfBlack});
        QImage img(96, 48, QImage::Format_ARGB32);
        img.fill(qRgba(200, 0, 0, 128));
        doc.DrawImage(1, 3, img);
        doc.Rule(0, 4, PdfBodyWidth, 4);
        // 50 source lines from 9 in down: the paragraph continues on page 2.
        std::string text;
        for (int i = 0; i < 50; ++i) text += "Line" + std::to_string(i) + "\r\n";
        text.pop_back();
        text.pop_back();
        const double left = doc.WriteParagraph(text, 9.0, 0.75);
        EXPECT_EQ(doc.PageNumber(), 2);
        // 8 lines fit on page 1 (9 + 8 x 0.125 = 10); 42 follow from the top.
        EXPECT_DOUBLE_EQ(left, PdfBodyHeight - 42 * 0.125);
        doc.AddOutline("Section", top, 0.5, 2);
        doc.Save(path);
    }
    ASSERT_TRUE(QpdfCheck(path));

    const TToolResult info = RunTool("pdfinfo", {"-enc", "UTF-8", path});
    EXPECT_NE(info.out.find("612 x 792 pts (letter)"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("Title:           Wall Design"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("Author:          Zoë Ångström"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("Subject:         Wall ΑΒΓ"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("Pages:           2"), std::string::npos) << info.out;

    const TToolResult fonts = RunTool("pdffonts", {path});
    for (const char* face :
         {"LiberationSans ", "LiberationSans-Bold,", "LiberationSans-Italic,", "LiberationSans-BoldItalic,"})
        EXPECT_NE(fonts.out.find(std::string("+") + face), std::string::npos) << face << "\n" << fonts.out;
    EXPECT_EQ(fonts.out.find(" no  "), std::string::npos) << "every font embedded:\n" << fonts.out;

    const std::string text = PdfText(path);
    EXPECT_NE(text.find("Greek αβγδΩ and †‡§¶Δ°"), std::string::npos) << text;

    const auto words = PdfWords(path);
    auto word = [&](const std::string& t, int page) -> const TPdfWord* {
        for (const auto& w : words)
            if (w.text == t && w.page == page) return &w;
        return nullptr;
    };
    const TPdfWord* body = word("BodyStart", 1);
    ASSERT_NE(body, nullptr);
    EXPECT_NEAR(body->xMin, 36, 0.5); // 0.5 in
    EXPECT_GE(body->yMin, 36 - 0.5);  // body band from 0.5 in
    EXPECT_LE(body->yMax, 36 + 12);
    for (int page : {1, 2}) {
        const TPdfWord* header = word("HeaderText", page);
        const TPdfWord* footer = word("FooterText", page);
        ASSERT_NE(header, nullptr) << page;
        ASSERT_NE(footer, nullptr) << page;
        EXPECT_GE(header->yMin, 18 - 0.5); // header band 0.25 .. 0.5 in
        EXPECT_LE(header->yMax, 36 + 0.5);
        EXPECT_GE(footer->yMin, 756); // footer band 10.5 .. 10.75 in
        EXPECT_LE(footer->yMax, 774 + 0.5);
    }
    // The paragraph: line 8 is the top line of page 2's body.
    ASSERT_NE(word("Line7", 1), nullptr);
    const TPdfWord* cont = word("Line8", 2);
    ASSERT_NE(cont, nullptr);
    EXPECT_NEAR(cont->xMin, (0.5 + 0.75) * 72, 0.5);
    EXPECT_LT(cont->yMin, 36 + 4);

    const TToolResult images = RunTool("pdfimages", {"-list", path});
    EXPECT_NE(images.out.find("   96    48  rgb     3   8  "), std::string::npos) << images.out;
    EXPECT_NE(images.out.find("    96    96 "), std::string::npos) << images.out;

    const auto outlines = PdfOutlines(path);
    ASSERT_EQ(outlines.size(), 1u);
    EXPECT_EQ(outlines[0].title, "Chapter");
    EXPECT_EQ(outlines[0].page, 1);
    ASSERT_EQ(outlines[0].kids.size(), 1u);
    EXPECT_EQ(outlines[0].kids[0].title, "Section");
    EXPECT_EQ(outlines[0].kids[0].page, 2);
}

// Guards the fonts' ToUnicode maps, which readers dropped as malformed: text
// copied from the file then depended on the reader's own fallback.
TEST_F(HaruPdfDocTest, TextOfEveryFaceReadsBackThroughTheFontsOwnCharacterMaps) {
    const std::string path = Path("symbols.pdf");
    const std::string line = "Angle φ 30° [lb/ft³] ≥ 1.50 [kN/m²] Δ μ γ";
    {
        THaruPdfDoc doc;
        double y = 0;
        for (bool bold : {false, true})
            for (bool italic : {false, true}) {
                doc.SetFont({9, bold, italic, PdfBlack});
                doc.Text(0, y, line);
                y += 0.25;
            }
        doc.Save(path);
    }
    const TToolResult text = RunTool("pdftotext", {"-layout", "-enc", "UTF-8", path, "-"});
    EXPECT_EQ(text.exitCode, 0);
    EXPECT_EQ(text.err, "") << "pdftotext read every font's map without a warning";
    // Four lines, one a face, each reading as written.
    std::size_t found = 0;
    for (std::size_t at = text.out.find(line); at != std::string::npos; at = text.out.find(line, at + 1)) ++found;
    EXPECT_EQ(found, 4u) << text.out;
    // The fonts' own maps, not a reader's guess: each is a ToUnicode CMap
    // of the characters shown, one entry each past the first 256 codes.
    const TToolResult streams = RunTool("qpdf", {"--qdf", "--object-streams=disable", path, "-"});
    EXPECT_EQ(streams.out.find("begincidrange"), std::string::npos);
    std::size_t maps = 0;
    for (std::size_t at = streams.out.find("/ToUnicode"); at != std::string::npos;
         at = streams.out.find("/ToUnicode", at + 1))
        ++maps;
    EXPECT_EQ(maps, 4u);
    EXPECT_NE(streams.out.find("<03C6> <03C6>\n"), std::string::npos); // φ
    EXPECT_NE(streams.out.find("<2265> <2265>\n"), std::string::npos); // ≥
    EXPECT_NE(streams.out.find("<00B0> <00B0>\n"), std::string::npos); // °
    // Ranges only among the first 256 codes (the digits and the stops).
    const std::regex range(R"(<([0-9A-F]{2})[0-9A-F]{2}> <[0-9A-F]{4}> <[0-9A-F]{4}>)");
    std::size_t ranges = 0;
    for (auto it = std::sregex_iterator(streams.out.begin(), streams.out.end(), range); it != std::sregex_iterator();
         ++it, ++ranges)
        EXPECT_EQ((*it)[1].str(), "00") << it->str();
    EXPECT_GT(ranges, 0u);
}

// A reader's command line for the text of a whole file, UTF-8 on standard
// output.
struct TTextReader {
    const char* program;
    std::vector<std::string> args; // the file's path follows
    std::vector<std::string> after;
};

// Guards Ghostscript reading φ, γ and μ as É, ¶ and ¿ through maps of long
// ranges that poppler and MuPDF read right: the text reads back as printed
// in every reader installed (make deps installs all three).
TEST_F(HaruPdfDocTest, GreekLettersAndSuperscriptsReadBackInEveryReader) {
    const std::string path = Path("readers.pdf");
    const std::vector<std::string> printed = {"φ = 30°", "γ = 18.5 kN/m³", "μ = 0.60", "A = 2.5 m²", "δ ≥ 2/3 φ"};
    {
        THaruPdfDoc doc;
        double y = 0;
        for (bool bold : {false, true}) {
            doc.SetFont({9, bold, false, PdfBlack});
            for (const std::string& line : printed) {
                doc.Text(0, y, line);
                y += 0.25;
            }
        }
        doc.Save(path);
    }
    const TTextReader readers[] = {
        {"pdftotext", {"-layout", "-enc", "UTF-8"}, {"-"}},
        {"mutool", {"draw", "-q", "-F", "txt", "-o", "-"}, {}},
        {"gs", {"-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=txtwrite", "-sOutputFile=-"}, {}},
    };
    int ran = 0;
    for (const TTextReader& reader : readers) {
        if (QStandardPaths::findExecutable(reader.program).isEmpty()) {
            std::printf("%s is not installed: its reading is not checked (make deps installs it)\n", reader.program);
            continue;
        }
        SCOPED_TRACE(reader.program);
        std::vector<std::string> args = reader.args;
        args.push_back(path);
        args.insert(args.end(), reader.after.begin(), reader.after.end());
        const TToolResult text = RunTool(reader.program, args);
        ASSERT_EQ(text.exitCode, 0) << text.err;
        ++ran;
        for (const std::string& line : printed) {
            std::size_t found = 0;
            for (std::size_t at = text.out.find(line); at != std::string::npos; at = text.out.find(line, at + 1))
                ++found;
            EXPECT_EQ(found, 2u) << line << "\n" << text.out;
        }
    }
    if (ran < 2) GTEST_SKIP() << "only " << ran << " of the PDF text readers is installed";
}

TEST_F(HaruPdfDocTest, AnEmptyDocumentStillHasOnePage) {
    const std::string path = Path("empty.pdf");
    THaruPdfDoc doc;
    doc.Save(path);
    ASSERT_TRUE(QpdfCheck(path));
    EXPECT_NE(RunTool("pdfinfo", {path}).out.find("Pages:           1"), std::string::npos);
}

TEST_F(HaruPdfDocTest, AFailedSaveLeavesTheEarlierFileAndNoTemporaryFile) {
    const std::string path = Path("report.pdf");
    { std::ofstream(path) << "earlier report"; }
    {
        THaruPdfDoc doc;
        doc.Text(0, 0, "new");
        // A folder in the way of the rename: the write fails at the end.
        const std::string blocked = Path("blocked.pdf");
        fs::create_directories(blocked + "/inside");
        EXPECT_THROW(doc.Save(blocked), TKeltoException);
    }
    EXPECT_EQ(ReadAll(path), "earlier report");
    for (const auto& e : fs::directory_iterator(TempHome.Root()))
        EXPECT_EQ(e.path().filename().string().rfind(".", 0), std::string::npos) << e.path();
    // A successful save replaces it.
    {
        THaruPdfDoc doc;
        doc.Text(0, 0, "new");
        doc.Save(path);
    }
    EXPECT_EQ(ReadAll(path).rfind("%PDF", 0), 0u);
}

// Guards reports saved readable by their owner only (the private mode of
// the temporary file) while every other file beside them follows the
// umask: a new report gets 0666 less the umask, a replaced one keeps its
// mode, as a plain create would give.
TEST_F(HaruPdfDocTest, SavedFileHasTheModeOfAPlainCreate) {
    const mode_t previous = ::umask(027);
    struct TRestore {
        mode_t mask;
        ~TRestore() { ::umask(mask); }
    } restore{previous};
    auto modeOf = [](const std::string& p) {
        struct stat st {};
        EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
        return st.st_mode & 0777;
    };
    const std::string fresh = Path("fresh.pdf");
    {
        THaruPdfDoc doc;
        doc.Save(fresh);
    }
    EXPECT_EQ(modeOf(fresh), 0640u);

    ::umask(022);
    const std::string shared = Path("shared.pdf");
    {
        THaruPdfDoc doc;
        doc.Save(shared);
    }
    EXPECT_EQ(modeOf(shared), 0644u);
    ASSERT_EQ(::chmod(shared.c_str(), 0664), 0);
    {
        THaruPdfDoc doc;
        doc.Text(0, 0, "again");
        doc.Save(shared);
    }
    EXPECT_EQ(modeOf(shared), 0664u);
}

// Guards the footer's icon stored once per page: an image drawn again is
// one image object placed by reference, and every picture keeps its pixels,
// alpha composed over white: a = 128 over white gives (c 128 + 255 127 +
// 127) / 255, so green 100 reads 177 and blue 255 stays 255; Qt's
// premultiplied red (128, 0, 0, 128) is (255, 0, 0) at half alpha, and
// reads (255, 127, 127).
TEST_F(HaruPdfDocTest, AnImageDrawnAgainIsStoredOnceAndEveryPictureKeepsItsPixels) {
    const std::string path = Path("images.pdf");
    QImage icon(16, 16, QImage::Format_RGB32);
    icon.fill(qRgb(0, 0, 128));
    icon.setPixel(3, 5, qRgb(250, 10, 20));
    QImage alpha(2, 1, QImage::Format_ARGB32);
    alpha.setPixel(0, 0, qRgba(0, 100, 255, 128));
    alpha.setPixel(1, 0, qRgba(9, 8, 7, 255));
    QImage premultiplied(1, 1, QImage::Format_ARGB32_Premultiplied);
    premultiplied.fill(qRgba(128, 0, 0, 128));
    QImage packed(3, 1, QImage::Format_RGB888);
    packed.setPixel(0, 0, qRgb(1, 2, 3));
    packed.setPixel(1, 0, qRgb(40, 50, 60));
    packed.setPixel(2, 0, qRgb(255, 254, 253));
    {
        THaruPdfDoc doc;
        for (int page = 1; page <= 3; ++page) {
            if (page > 1) doc.NewPage();
            doc.DrawImage(0, 0.125, icon, TPdfBand::Footer);
        }
        doc.DrawImage(0, 0, alpha);
        doc.DrawImage(0, 1, premultiplied);
        doc.DrawImage(0, 2, packed);
        doc.Save(path);
    }
    ASSERT_TRUE(QpdfCheck(path));

    // pdfimages -list: page, num, type, width, height, ..., object ID.
    std::istringstream list(RunTool("pdfimages", {"-list", path}).out);
    std::string line;
    std::vector<std::string> iconObjects;
    int placements = 0;
    while (std::getline(list, line)) {
        std::istringstream fields(line);
        std::string page, num, type, width, height, color, comp, bpc, enc, interp, object;
        if (!(fields >> page >> num >> type >> width >> height >> color >> comp >> bpc >> enc >> interp >> object) ||
            type != "image")
            continue;
        ++placements;
        if (width == "16") iconObjects.push_back(object);
    }
    EXPECT_EQ(placements, 6);
    ASSERT_EQ(iconObjects.size(), 3u);
    EXPECT_EQ(iconObjects[1], iconObjects[0]);
    EXPECT_EQ(iconObjects[2], iconObjects[0]);

    const std::string prefix = Path("img");
    ASSERT_EQ(RunTool("pdfimages", {"-png", path, prefix}).exitCode, 0);
    const auto read = [&](int n) {
        char name[16];
        std::snprintf(name, sizeof name, "-%03d.png", n);
        return QImage(QString::fromStdString(prefix + name)).convertToFormat(QImage::Format_RGB32);
    };
    const QImage iconBack = read(0);
    ASSERT_EQ(iconBack.size(), QSize(16, 16));
    EXPECT_EQ(iconBack.pixel(3, 5), qRgb(250, 10, 20));
    EXPECT_EQ(iconBack.pixel(0, 0), qRgb(0, 0, 128));
    // Images 1 and 2 are the icon's later placements.
    const QImage alphaBack = read(3);
    EXPECT_EQ(alphaBack.pixel(0, 0), qRgb(127, 177, 255));
    EXPECT_EQ(alphaBack.pixel(1, 0), qRgb(9, 8, 7));
    EXPECT_EQ(read(4).pixel(0, 0), qRgb(255, 127, 127));
    const QImage packedBack = read(5);
    EXPECT_EQ(packedBack.pixel(0, 0), qRgb(1, 2, 3));
    EXPECT_EQ(packedBack.pixel(1, 0), qRgb(40, 50, 60));
    EXPECT_EQ(packedBack.pixel(2, 0), qRgb(255, 254, 253));
}

TEST_F(HaruPdfDocTest, OutlineArgumentsOutOfRangeAreClearErrors) {
    THaruPdfDoc doc;
    EXPECT_THROW(doc.AddOutline("x", -1, 0, 3), TKeltoException);
    EXPECT_THROW(doc.AddOutline("x", 5, 0, 1), TKeltoException);
}

} // namespace haru_pdf_doc_test
} // namespace kelto::report
