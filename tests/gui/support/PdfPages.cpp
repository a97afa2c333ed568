#include "PdfPages.h"

#include <poppler-document.h>
#include <poppler-page.h>

#include <cmath>
#include <memory>

namespace {

constexpr double MmPerPoint = 25.4 / 72.0;

QString Text(const poppler::ustring& text) {
    const poppler::byte_array utf8 = text.to_utf8();
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

PdfPage ReadPage(const poppler::page& page) {
    PdfPage lines;
    for (const poppler::text_box& word : page.text_list(poppler::page::text_list_include_font)) {
        const poppler::rectf box = word.bbox();
        const double topMm = box.top() * MmPerPoint;
        if (!lines.isEmpty() && std::abs(lines.back().topMm - topMm) < 0.1) {
            lines.back().text += ' ' + Text(word.text());
            continue;
        }
        lines.append({Text(word.text()), QString::fromStdString(word.get_font_name()),
                      box.left() * MmPerPoint, topMm, box.height() * MmPerPoint});
    }
    return lines;
}

} // namespace

QList<PdfPage> ReadPdfPages(const QString& path) {
    const std::unique_ptr<poppler::document> document(poppler::document::load_from_file(path.toStdString()));
    QList<PdfPage> pages;
    if (!document)
        return pages;
    for (int i = 0; i < document->pages(); ++i) {
        const std::unique_ptr<poppler::page> page(document->create_page(i));
        pages.append(ReadPage(*page));
    }
    return pages;
}
