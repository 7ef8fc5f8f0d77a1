#include "platform/qt/images/ImageFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <optional>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "platform/qt/images/PcxImage.h"
#include "platform/qt/images/WmfImage.h"

namespace ntx {
namespace {

// Files larger than this are not photographs the program can show; reading them would
// only hold the memory.
constexpr qint64 kMaxFileBytes = 256LL * 1024 * 1024;
// The largest picture decoded here, in pixels (4 bytes each).
constexpr qint64 kMaxPixels = 64LL * 1000 * 1000;
// Metafiles are drawn at most this many dots along a side.
constexpr int kLargestMetafile = 4096;

QImage readWithQt(const QByteArray& data) {
    QByteArray bytes = data;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::ReadOnly)) return {};
    QImageReader reader(&buffer);
    // Photographs from cameras carry their orientation; show them upright.
    reader.setAutoTransform(true);
    QImage image;
    if (!reader.read(&image)) return {};
    return image;
}

#ifdef Q_OS_UNIX
// The bytes of a regular file of at most kMaxFileBytes; nothing for anything else. The file
// is opened without waiting (a named pipe with no writer would hold the window for ever)
// and judged by what was opened, so a name swapped after a check cannot slip through; at
// most one byte more than the limit is read.
std::optional<QByteArray> readRegularFile(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    QByteArray data;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= kMaxFileBytes) {
        data.resize(static_cast<qsizetype>(info.st_size) + 1);
        qsizetype got = 0;
        while (got < data.size()) {
            const ssize_t n = ::read(fd, data.data() + got, static_cast<size_t>(data.size() - got));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += n;
        }
        data.resize(got);
    }
    ::close(fd);
    if (data.size() > kMaxFileBytes) return std::nullopt;  // it grew meanwhile
    return data;
}
#else
std::optional<QByteArray> readRegularFile(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > kMaxFileBytes) return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray data = file.read(kMaxFileBytes + 1);
    if (data.size() > kMaxFileBytes) return std::nullopt;
    return data;
}
#endif

}  // namespace

QImage loadImageFile(const QString& path) {
    if (path.trimmed().isEmpty()) return {};
    const std::optional<QByteArray> read = readRegularFile(path);
    if (!read || read->isEmpty()) return {};
    const QByteArray& data = *read;
    if (isPcx(data)) return decodePcx(data, kMaxPixels);
    if (isWmf(data)) return playWmf(data, kLargestMetafile);
    return readWithQt(data);
}

QString imagePathIn(const std::filesystem::path& folder, const std::string& stored) {
    QString path = QString::fromStdString(stored).trimmed();
    if (path.isEmpty()) return {};
#ifndef Q_OS_WIN
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
#endif
    if (QFileInfo(path).isRelative()) {
        path = QDir(QString::fromStdString(folder.string())).filePath(path);
    }
    return QDir::cleanPath(path);
}

QSize fitImageSize(QSize picture, QSize box) {
    if (picture.isEmpty() || box.isEmpty()) return {};
    // As wide as the box, then, if too tall, as high as the box.
    double width = box.width();
    double height = static_cast<double>(picture.height()) * width / picture.width();
    if (height > box.height()) {
        width = width * box.height() / height;
        height = box.height();
    }
    const auto whole = [](double units) {
        return std::max(1, static_cast<int>(std::lround(units)));
    };
    return {whole(width), whole(height)};
}

}  // namespace ntx
