/*
 * Uses poppler to turn a PDF into values a test can compare: lines of text with their places in
 * millimetres, and the set of colours on the first page. Both readers open the file anew on each
 * call and share no state. A file that cannot be loaded gives an empty result, not an error.
 */
#include "PdfPages.h"

#include <QImage>
#include <poppler-document.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr double MmPerPoint = 25.4 / 72.0;

QString Text(const poppler::ustring& text) {
    const poppler::byte_array utf8 = text.to_utf8();
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// A word joins the last line when their tops differ by less than 0.1 mm, so tops at 20.00 and
// 20.05 make one line. Only the last line is looked at, so the result depends on the order in
// which poppler lists the words. A line keeps the font, left edge and height of its first word.
PdfPage ReadPage(const poppler::page& page) {
    PdfPage lines;
    for (const poppler::text_box& word : page.text_list(poppler::page::text_list_include_font)) {
        const poppler::rectf box = word.bbox();
        const double topMm = box.top() * MmPerPoint;
        if (!lines.isEmpty() && std::abs(lines.back().topMm - topMm) < 0.1) {
            lines.back().text += ' ' + Text(word.text());
            lines.back().rightMm = std::max(lines.back().rightMm, box.right() * MmPerPoint);
            continue;
        }
        lines.append({Text(word.text()), QString::fromStdString(word.get_font_name()),
                      box.left() * MmPerPoint, box.right() * MmPerPoint, topMm, box.height() * MmPerPoint});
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

QSet<QRgb> InkColours(const QString& path) {
    const std::unique_ptr<poppler::document> document(poppler::document::load_from_file(path.toStdString()));
    if (!document || document->pages() < 1)
        return {};
    const std::unique_ptr<poppler::page> page(document->create_page(0));
    poppler::page_renderer renderer;
    renderer.set_image_format(poppler::image::format_argb32);
    renderer.set_render_hint(poppler::page_renderer::antialiasing, false);
    renderer.set_render_hint(poppler::page_renderer::text_antialiasing, false);
    const poppler::image rendered = renderer.render_page(page.get(), 150, 150);
    // The image borrows the pixels of `rendered`, which must outlive it, and its format has to
    // match the one the renderer was given.
    const QImage image(reinterpret_cast<const uchar*>(rendered.const_data()), rendered.width(),
                       rendered.height(), rendered.bytes_per_row(), QImage::Format_ARGB32);
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                colours.insert(image.pixel(x, y));
    return colours;
}
