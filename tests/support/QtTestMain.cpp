// Test runner for window and service tests: one QApplication for all of them, on the
// offscreen platform unless another is asked for.
#include <gtest/gtest.h>

#include <QApplication>

#include "shell/Artwork.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    ntx::useArtworkForNamedPictures();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
