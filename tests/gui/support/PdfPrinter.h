#pragma once

#include <QMarginsF>
#include <QPageSize>
#include <QPrinter>
#include <QString>

#include <memory>

// A printer that writes a PDF file of A4 pages, all of each page printable: what the tests
// and benchmarks print to where no print system takes part.
inline std::unique_ptr<QPrinter> PdfPrinter(const QString& path) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setPageMargins(QMarginsF());
    return printer;
}
