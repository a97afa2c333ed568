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
    // QIcon picks up the @2x rendition beside the picture and chooses between the two.
    return QIcon(":/images/Image1.png").pixmap(QSize(99, 90), devicePixelRatio);
}

} // namespace trikolan::desktop
