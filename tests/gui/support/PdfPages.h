#pragma once

#include <QList>
#include <QString>

// The text lines of a PDF as poppler reads them, in millimetres from the page's top-left.
struct PdfLine {
    QString text; // words joined by single blanks
    QString font;
    double leftMm;
    double topMm;
    double heightMm;
};

using PdfPage = QList<PdfLine>;

QList<PdfPage> ReadPdfPages(const QString& path);
