#include "desktop/Artwork.h"

#include <QImage>

#include <utility>

#include "desktop/IconPixels.h"

namespace trikolan::desktop {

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
    // QIcon picks up the @2x rendition beside the picture and chooses between the two.
    return QIcon(":/images/Image1.png").pixmap(QSize(99, 90), devicePixelRatio);
}

} // namespace trikolan::desktop
