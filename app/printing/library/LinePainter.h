#pragma once

#include <QStringList>

class QFont;
class QPagedPaintDevice;

namespace trikolan::printing {

// Draws the lines in the metric layout from the corner of the device's paint rectangle, in
// the given font's face at a cell height of 3.5 mm; a line too long for the width goes on
// in the next place of the grid, and a line that does not fit below the last one starts a
// new page. Throws PrintError when the device cannot be drawn on.
void PaintLines(QPagedPaintDevice& device, const QStringList& lines, const QFont& areaFont);

} // namespace trikolan::printing
