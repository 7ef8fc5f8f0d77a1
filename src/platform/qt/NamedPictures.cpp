/*
 * Keeps one process-wide PictureSource in a function-local static and forwards each name to its
 * function pointers, giving an empty icon or pixmap while a pointer is unset.
 */
#include "platform/qt/NamedPictures.h"

namespace ntx {
namespace {

PictureSource& source() {
    static PictureSource s;
    return s;
}

}  // namespace

void setPictureSource(PictureSource s) {
    // Replaces both pointers at once, so a source with only one set leaves the other kind empty.
    source() = s;
}

QIcon namedIcon(const QString& name) {
    return source().icon != nullptr ? source().icon(name) : QIcon();
}

QPixmap namedPicture(const QString& name) {
    return source().picture != nullptr ? source().picture(name) : QPixmap();
}

}  // namespace ntx
