#pragma once

#include <QColor>
#include <QList>
#include <QSet>
#include <QString>

// The text lines of a PDF as poppler reads them, in millimetres from the page's top-left.
struct PdfLine {
    QString text; // words joined by single blanks
    QString font;
    double leftMm;
    double rightMm;
    double topMm;
    double heightMm;
};

using PdfPage = QList<PdfLine>;

QList<PdfPage> ReadPdfPages(const QString& path);

// The colours of the ink on the first page: every pixel that is not the white of the paper,
// rendered without smoothing, so that each one shows a colour that was drawn.
QSet<QRgb> InkColours(const QString& path);
