// Photograph files as the entry form and the viewers load them (ImageFile.h): BMP, GIF
// and JPEG through Qt's readers, PCX and WMF through our decoders. The first byte chooses
// the format the rest is given as: it is written to a file and loaded as a photograph.
#include <QGuiApplication>
#include <QImage>
#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "platform/qt/images/ImageFile.h"
#include "platform/qt/images/PcxImage.h"
#include "platform/qt/images/WmfImage.h"
#include "support/TempFolder.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(*argc, *argv);  // WMF text needs fonts
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static ntx::test::TempFolder folder;
    // Headers the readers look for, so that mutations start inside each format.
    static const QByteArray headers[] = {
        "BM", "GIF89a", "\xFF\xD8\xFF", "\x0A\x05\x01\x08", QByteArray("\xD7\xCD\xC6\x9A", 4), ""};
    const QByteArray body(reinterpret_cast<const char*>(data) + 1,
                          static_cast<qsizetype>(size - 1));
    const QByteArray bytes = headers[data[0] % std::size(headers)] + body;
    // Straight through the decoders, and as a file the way the program loads photographs.
    if (ntx::isPcx(bytes)) (void)ntx::decodePcx(bytes, 4LL * 1000 * 1000);
    if (ntx::isWmf(bytes)) (void)ntx::playWmf(bytes, 1024);
    const auto path = folder / "picture";
    std::ofstream(path, std::ios::binary).write(bytes.constData(), bytes.size());
    const QImage image = ntx::loadImageFile(QString::fromStdString(path.string()));
    if (!image.isNull() && (image.width() <= 0 || image.height() <= 0)) std::abort();
    return 0;
}
