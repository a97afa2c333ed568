#include "platform/Artwork.h"

namespace trikolan::platform {

QIcon ProgramIcon() {
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QString(":/images/trikolan-%1.png").arg(size), QSize(size, size));
    return icon;
}

QPixmap Photograph(qreal devicePixelRatio) {
    // QIcon picks up the @2x rendition beside the picture and chooses between the two.
    return QIcon(":/images/Image1.png").pixmap(QSize(99, 90), devicePixelRatio);
}

} // namespace trikolan::platform
