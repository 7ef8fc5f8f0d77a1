/*
 * Takes the newest last-modified time among the named files of a folder, skipping those that do
 * not exist.
 */
#include "platform/qt/FilesWritten.h"

#include <QFileInfo>

namespace ntx {

QDateTime filesWritten(const std::filesystem::path& folder,
                       std::initializer_list<const FileDef*> defs) {
    QDateTime latest;
    for (const FileDef* def : defs) {
        const QFileInfo info(QString::fromStdString((folder / def->fileName).string()));
        // The null test lets the first existing file set the time; later files replace it only
        // when newer.
        if (info.exists() && (latest.isNull() || info.lastModified() > latest))
            latest = info.lastModified();
    }
    return latest;
}

}  // namespace ntx
