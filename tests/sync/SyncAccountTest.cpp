#include "sync/SyncAccount.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/settings/SettingsStore.h"
#include "support/FileReplacements.h"
#include "support/ScriptedServices.h"
#include "support/TempFolder.h"

namespace ntx {
namespace {

class SyncSettings : public ::testing::Test {
  protected:
    void SetUp() override { settings.open(file()); }
    [[nodiscard]] std::filesystem::path file() const { return folder / "NTX.ini"; }
    // Starts again on a file holding `text`.
    void reopenWith(const std::string& text) {
        std::ofstream(file(), std::ios::trunc) << text;
        settings.open(file());
    }

    test::TempFolder folder;
    SettingsStore settings;
};

TEST_F(SyncSettings, TheWindowsAccountAndTimingGoInOneWriteAndReadBack) {
    const SyncAccount account{QUrl(QStringLiteral("https://ann:secret@dav.example/ann/")),
                              QStringLiteral("ann"), QStringLiteral("secret"), true};
    test::FileReplacements writes(file());
    ASSERT_TRUE(writes.watching());
    ASSERT_TRUE(saveSyncSettings(settings, account, {true, 45}));
    EXPECT_EQ(writes.count(), 1);
    // The switches keep the "1"/"0" the sync account has always been written with; the
    // password is never written, not even inside the address.
    EXPECT_EQ(test::readBytes(file()),
              "[Sync]\nURL=https://dav.example/ann/\nUser=ann\nCalendar=1\nAutomatic=1\n"
              "EveryMinutes=45\n");

    const SyncAccount back = savedSyncAccount(settings);
    EXPECT_EQ(back.url, QUrl(QStringLiteral("https://dav.example/ann/")));
    EXPECT_EQ(back.user, QStringLiteral("ann"));
    EXPECT_TRUE(back.password.isEmpty());
    EXPECT_TRUE(back.calendar);
    EXPECT_TRUE(savedSyncTiming(settings).automatic);
    EXPECT_EQ(savedSyncTiming(settings).minutes, 45);

    // The command line's account, and a sync's record, are one write each too.
    ASSERT_TRUE(saveSyncAccount(settings, {account.url, QStringLiteral("bob"), {}, false}));
    EXPECT_EQ(writes.count(), 2);
    keepLastSync(settings, FixedClock(), SyncSummary{});
    EXPECT_EQ(writes.count(), 3);
    EXPECT_FALSE(savedSyncAccount(settings).calendar);
    EXPECT_TRUE(lastSyncText(settings).startsWith(QStringLiteral("Last sync: 2026-12-11 09:30 - ")))
        << lastSyncText(settings).toStdString();
}

TEST_F(SyncSettings, TheIntervalIsBroughtIntoRangeAndIgnoredWhenItIsNoNumber) {
    const struct {
        const char* minutes;
        int expected;
    } cases[] = {
        {"45", 45},
        {"0", kSyncMinutesLeast},
        {"99999", kSyncMinutesMost},
        {"+60", 60},
        {"60abc", 30},
        {"sixty", 30},
        {"", 30},
    };
    for (const auto& c : cases) {
        reopenWith(std::string("[Sync]\nAutomatic=Yes\nEveryMinutes=") + c.minutes + "\n");
        EXPECT_EQ(savedSyncTiming(settings).minutes, c.expected) << c.minutes;
        EXPECT_TRUE(savedSyncTiming(settings).automatic);
    }
}

}  // namespace
}  // namespace ntx
