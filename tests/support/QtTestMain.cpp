// Test runner for window and service tests: one QApplication for all of them, on the
// offscreen platform unless another is asked for.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/qt/AccessibleNames.h"
#include "platform/qt/AltLetterGuard.h"
#include "platform/qt/Artwork.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    ntx::useArtworkForNamedPictures();
    // What the program installs for all its windows at start-up.
    ntx::AltLetterGuard altLetters;
    ntx::AccessibleNames accessibleNames;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
