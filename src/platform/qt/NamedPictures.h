#pragma once
// The pictures that windows ask for by name ("HELP.ICO", "WinBG3.bmp"). The program says
// once, when it starts, where they come from (its own artwork); until then, and for an
// unknown name, the picture is empty.

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace ntx {

struct PictureSource {
    QIcon (*icon)(const QString& name) = nullptr;
    QPixmap (*picture)(const QString& name) = nullptr;
};

void setPictureSource(PictureSource source);
[[nodiscard]] QIcon namedIcon(const QString& name);
[[nodiscard]] QPixmap namedPicture(const QString& name);

}  // namespace ntx
