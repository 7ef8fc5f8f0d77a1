/*
 * Runs the desktop program from start to finish. It opens the settings, the first thread and its
 * files, takes the single-instance lock and builds the frame with its helpers. It then runs the
 * event loop. Afterwards it releases the lock, restores the drag setting, closes the settings and
 * ends the thread. It returns 1 when the lock cannot be created or waited on, and 0 otherwise.
 */
#include "shell/Startup.h"

#include <cstdio>

#include <QApplication>
#include <QTimer>

#include "data/AppContext.h"
#include "data/ThreadContext.h"
#include "platform/qt/AccessibleNames.h"
#include "platform/qt/AltLetterGuard.h"
#include "platform/qt/Artwork.h"
#include "platform/qt/FocusColouring.h"
#include "platform/qt/ProcedureWindow.h"
#include "platform/qt/services/DesktopNotifications.h"
#include "platform/settings/SettingsStore.h"
#include "platform/store/StoreFile.h"
#include "shell/Main.h"
#include "sync/SyncService.h"
#include "upcoming/BirthdayNotifier.h"

namespace ntx {
namespace {

void plainMessage(MessageService& messages, const char* text) {
    messages.show({"", text, MessageIcon::None, "&OK", 1});
}

}  // namespace

int Startup::run(Parts& parts, const std::function<void(Main&)>& frameOpened) {
    ThreadRegistry threads(&parts.ui.messages, parts.folder);
    ThreadContext& first = threads.start();
    SettingsStore settings;
    settings.open(parts.folder / std::string(kSettingsFileName));
    first.setUpFiles(parts.folder);
    useArtworkForNamedPictures();
    QApplication::setWindowIcon(artworkIcon(QStringLiteral("UserOrg.ico")));

    if (!parts.instance.create()) {
        plainMessage(parts.ui.messages, "Error: Mutex cannot be created");
        return 1;
    }
    switch (parts.instance.acquire()) {
        case SingleInstance::Result::Obtained:
            break;
        case SingleInstance::Result::OtherCopyRuns:
            // The running copy brings its frame forward; this copy opens nothing.
            parts.instance.askRunningCopyToShow();
            return 0;
        case SingleInstance::Result::Failed:
            plainMessage(parts.ui.messages, "Wait failed");
            return 1;
    }

    // The only copy running: what a killed copy left half made goes.
    removeStaleTemporaries(parts.folder);

    // The old value is kept so that only a setting that was on gets turned back on at the end.
    const bool dragWasOn = parts.drag.showContentsWhileDragging();
    if (dragWasOn) parts.drag.setShowContentsWhileDragging(false);

    {
        // Everything in this block, the frame included, is destroyed at the closing brace. That
        // happens before the lock is released and the settings are closed, so the windows are gone
        // by then.
        ProcedureRegistry procedures;
        Globals shared;
        AppContext app{{settings, parts.ui, parts.folder}, threads, procedures, shared};
        FocusColouring focusColouring;
        AltLetterGuard altLetters;
        AccessibleNames accessibleNames;
        Main frame(app, first);
        frame.setAttribute(Qt::WA_QuitOnClose);
        QObject::connect(&parts.instance, &SingleInstance::showRequested, &frame,
                         [&frame] { bringToFront(&frame); });
        frame.open();
        // The birthday notifications, once the frame has shown itself.
        DesktopNotifications notifications;
        // Declared after the frame and the notifications service, the notifier is destroyed before
        // both.
        BirthdayNotifier notifier(app, first, &frame, notifications);
        // Zero-delay timers fire once the event loop starts, after open() has shown the frame.
        QTimer::singleShot(0, &notifier, &BirthdayNotifier::start);
        // Beside it the automatic sync, when it is on.
        QTimer::singleShot(0, &frame.sync(), &SyncService::begin);
        if (frameOpened) frameOpened(frame);
        // When open() or frameOpened leaves the frame hidden, no event loop runs and shutdown
        // follows at once.
        if (frame.isVisible()) QApplication::exec();
    }

    parts.instance.release();
    if (dragWasOn) parts.drag.setShowContentsWhileDragging(true);
    // The windows have closed: a settings file that cannot be written is said on the console.
    if (Status closed = settings.close(); !closed)
        std::fprintf(stderr, "Natalix: the window places were not saved: %s\n",
                     closed.error().c_str());
    threads.end(first.number());
    return 0;
}

}  // namespace ntx
