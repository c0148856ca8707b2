/*
 * Runs command-line PDF tools as child processes and turns what they print into test data: layout
 * text and per-word boxes from pdftotext, an outline tree from qpdf's JSON, and qpdf's check
 * verdict. Every wrapper goes through RunTool, which keeps stdout and stderr apart and signals
 * failure through exitCode.
 */
#include "pdf_tools.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

namespace kelto::report::testing {

TToolResult RunTool(const std::string& program, const std::vector<std::string>& args) {
    QStringList list;
    for (const auto& a : args) list << QString::fromStdString(a);
    QProcess p;
    p.start(QString::fromStdString(program), list);
    TToolResult r;
    // If the process does not start within 10 s or finish within 60 s, the default result comes
    // back with exitCode -1 and empty output. A crash also gives -1, because only a normal exit
    // keeps the process's code.
    if (!p.waitForStarted(10000) || !p.waitForFinished(60000)) return r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput().toStdString();
    r.err = p.readAllStandardError().toStdString();
    return r;
}

std::string PdfText(const std::string& path, int page) {
    std::vector<std::string> args{"-layout", "-enc", "UTF-8"};
    // Equal first (-f) and last (-l) pages limit the text to one page, and "-" sends the text to
    // stdout.
    if (page > 0) args.insert(args.end(), {"-f", std::to_string(page), "-l", std::to_string(page)});
    args.insert(args.end(), {path, "-"});
    return RunTool("pdftotext", args).out;
}

std::vector<TPdfWord> PdfWords(const std::string& path) {
    const std::string html = RunTool("pdftotext", {"-bbox", "-enc", "UTF-8", path, "-"}).out;
    std::vector<TPdfWord> words;
    int page = 0;
    static const QRegularExpression word(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
    const QString text = QString::fromStdString(html);
    const QStringList lines = text.split('\n');
    for (const QString& line : lines) {
        // Each "<page " line moves the counter on, so words get 1-based page numbers. A word
        // counts only when it sits alone on its line with its attributes in this order, and its
        // text is kept as printed.
        if (line.contains("<page ")) ++page;
        const auto m = word.match(line);
        if (m.hasMatch())
            words.push_back({page, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                             m.captured(4).toDouble(), m.captured(5).toStdString()});
    }
    return words;
}

namespace pdf_tools {
std::vector<TPdfOutline> ReadOutlines(const QJsonArray& array) {
    std::vector<TPdfOutline> out;
    for (const auto& v : array) {
        const QJsonObject o = v.toObject();
        TPdfOutline e;
        e.title = o.value("title").toString().toStdString();
        // Missing keys read as an empty title and page 0, and the tree is built by recursing into
        // "kids".
        e.page = o.value("destpageposfrom1").toInt();
        e.kids = ReadOutlines(o.value("kids").toArray());
        out.push_back(std::move(e));
    }
    return out;
}
} // namespace pdf_tools

std::vector<TPdfOutline> PdfOutlines(const std::string& path) {
    const TToolResult r = RunTool("qpdf", {"--json", "--json-key=outlines", path});
    // If qpdf fails or prints no JSON, the document is empty and so is the outline list.
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(r.out));
    return pdf_tools::ReadOutlines(doc.object().value("outlines").toArray());
}

bool QpdfCheck(const std::string& path) { return RunTool("qpdf", {"--check", path}).exitCode == 0; }

} // namespace kelto::report::testing
