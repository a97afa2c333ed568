// Writes the program icon as C++ arrays of pixels ready for the window system, so that a
// start does not decode a PNG file for each of its sizes:
//   icon_pixels <output.cpp> <icon.png>...
#include <QFile>
#include <QImage>
#include <QTextStream>

#include <cstdio>

namespace {

// Returns the icon's size, or 0 where the file holds no square picture.
int WritePixels(QTextStream& out, const QString& path, int index) {
    const QImage image = QImage(path).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (image.isNull() || image.width() != image.height()) {
        std::fprintf(stderr, "icon_pixels: %s is no square picture\n", qPrintable(path));
        return 0;
    }
    out << "alignas(16) constexpr std::uint32_t Pixels" << index << "[] = {";
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            out << (x % 8 ? " " : "\n    ") << QString("0x%1,").arg(row[x], 8, 16, QChar('0'));
    }
    out << "\n};\n";
    return image.width();
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: icon_pixels <output.cpp> <icon.png>...\n");
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "icon_pixels: cannot write %s\n", argv[1]);
        return 1;
    }
    QTextStream out(&file);
    out << "// Written by icon_pixels from the icon's PNG files.\n"
           "#include \"program/IconPixels.h\"\n\n"
           "namespace trikolan::program {\nnamespace {\n\n";
    QList<int> sizes;
    for (int index = 2; index < argc; ++index) {
        const int size = WritePixels(out, QString::fromLocal8Bit(argv[index]), index - 2);
        if (size == 0)
            return 1;
        sizes << size;
    }
    out << "\nconstexpr IconRendition Renditions[] = {\n";
    for (int index = 0; index < sizes.size(); ++index)
        out << "    {" << sizes[index] << ", Pixels" << index << "},\n";
    out << "};\n\n} // namespace\n\nconst std::span<const IconRendition> IconRenditions(Renditions);\n\n"
           "} // namespace trikolan::program\n";
    out.flush();
    return file.error() == QFile::NoError ? 0 : 1;
}
