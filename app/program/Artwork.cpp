/*
 * Builds the icon from compiled-in pixels and fits the photograph to the screen's pixel ratio from
 * one of two image resources.
 */
#include "program/Artwork.h"

#include <QImage>

#include <utility>

#include "program/IconPixels.h"

namespace trikolan::program {

QIcon ProgramIcon() {
    QIcon icon;
    for (const IconRendition& rendition : IconRenditions) {
        // Wraps the built-in pixels without copying them.
        QImage pixels(reinterpret_cast<const uchar*>(rendition.pixels), rendition.size, rendition.size,
                      QImage::Format_ARGB32_Premultiplied);
        icon.addPixmap(QPixmap::fromImage(std::move(pixels)));
    }
    return icon;
}

QPixmap Photograph(qreal devicePixelRatio) {
    if (devicePixelRatio <= 1)
        return QPixmap(":/images/Image1.png");
    QPixmap doubled(":/images/Image1@2x.png");
    // At a ratio of 1.5, 198 by 180 pixels become 149 by 135; at 2 the size already fits and no
    // scaling blurs it.
    const QSize onScreen = (QSizeF(doubled.size()) / 2 * devicePixelRatio).toSize();
    if (onScreen != doubled.size())
        doubled = doubled.scaled(onScreen, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    doubled.setDevicePixelRatio(devicePixelRatio);
    return doubled;
}

} // namespace trikolan::program
