/*
 * Builds the program's pictures from the images bundled as Qt resources.
 */
#include "desktop/Artwork.h"

#include <QDir>
#include <QFileInfo>

namespace trikolan::desktop {

QIcon ProgramIcon() {
    QIcon icon;
    // Every size the build bundles; each file tells its own.
    for (const QFileInfo& file : QDir(":/images", "trikolan-*.png").entryInfoList())
        icon.addFile(file.filePath());
    return icon;
}

QPixmap Photograph(qreal devicePixelRatio) {
    if (devicePixelRatio <= 1)
        return QPixmap(":/images/Image1.png");
    QPixmap doubled(":/images/Image1@2x.png");
    // In device pixels: a rendition of 198 by 180 at ratio 1.5 becomes 149 by 135, which the ratio
    // set below brings back to about 99 by 90.
    const QSize onScreen = (QSizeF(doubled.size()) / 2 * devicePixelRatio).toSize();
    if (onScreen != doubled.size())
        doubled = doubled.scaled(onScreen, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    doubled.setDevicePixelRatio(devicePixelRatio);
    return doubled;
}

} // namespace trikolan::desktop
