// Where the sync password comes from: the password file, the environment, the keyring, in
// that order; and the keyring itself where this desktop has one.
#include <gtest/gtest.h>

#include <QUuid>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/keyring/Keyring.h"
#include "support/TempFolder.h"
#include "sync/SyncPassword.h"

namespace ntx {
namespace {

using test::TempFolder;

// Sets the environment variable for the test's length.
class PasswordVariable {
  public:
    // Passing nullptr removes the variable, so a case can test its absence even when the outer
    // environment sets it. The destructor always removes it, so no later test sees a value set
    // here.
    explicit PasswordVariable(const char* value) {
        if (value) {
            qputenv(kSyncPasswordVariable, value);
        } else {
            qunsetenv(kSyncPasswordVariable);
        }
    }
    ~PasswordVariable() { qunsetenv(kSyncPasswordVariable); }
};

// The password, or the failure's text, for comparisons.
std::string got(const Result<QString>& r) {
    // Folds both outcomes into one string, so a mismatch in EXPECT_EQ prints either the password
    // or the failure's text.
    return r.ok() ? r.value().toStdString() : "failure: " + r.error();
}

// Binary mode keeps "\r\n" and non-ASCII bytes as given. Each call overwrites the same file in
// `folder` and returns its path.
QString write(const TempFolder& folder, const std::string& bytes) {
    const std::filesystem::path p = folder / "password";
    std::ofstream(p, std::ios::binary) << bytes;
    return QString::fromStdString(p.string());
}

// Expected: the first line comes back without "\n" or "\r\n", keeps its blanks and non-ASCII text,
// and ignores later lines. An empty file, an empty first line or a single 10000-byte line is
// refused with an error that mentions "password". A missing file's error names its path.
TEST(SyncPassword, TheFileGivesItsFirstLineWithoutTheLineEnd) {
    TempFolder folder;
    const struct {
        std::string bytes;
        const char* password;  // nullptr: refused
    } cases[] = {
        {"s3cret", "s3cret"},
        {"s3cret\n", "s3cret"},
        {"s3cret\r\nsecond line\n", "s3cret"},
        {" with blanks \n", " with blanks "},
        {"pässwörd\n", "pässwörd"},
        {"", nullptr},
        {"\nafter an empty line", nullptr},
        {std::string(10000, 'x'), nullptr},
    };
    for (const auto& c : cases) {
        // The trace is cut to 40 bytes so the 10000-byte case does not flood the output.
        SCOPED_TRACE(c.bytes.substr(0, 40));
        const Result<QString> p = readPasswordFile(write(folder, c.bytes));
        ASSERT_EQ(p.ok(), c.password != nullptr) << p.error();
        if (c.password) {
            EXPECT_EQ(got(p), c.password);
        } else {
            EXPECT_NE(p.error().find("password"), std::string::npos);
        }
    }
    const Result<QString> missing = readPasswordFile(QStringLiteral("/nonexistent/pw"));
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find("/nonexistent/pw"), std::string::npos);
}

// Owner-only modes give no warning. A group or other read bit gives a warning that names the file.
// The password is read in every mode. A missing file gives an empty warning and leaves the failure
// to readPasswordFile.
TEST(SyncPassword, AFileOthersCanReadIsWarnedOfAndStillRead) {
    TempFolder folder;
    const QString file = write(folder, "s3cret\n");
    const struct {
        unsigned mode;
        bool warned;
    } cases[] = {{0600, false}, {0400, false}, {0640, true}, {0604, true}, {0644, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // Replaces all permission bits of the one shared file with the case's mode before each
        // check.
        std::filesystem::permissions(file.toStdString(), std::filesystem::perms(c.mode));
        const QString warning = passwordFileWarning(file);
        EXPECT_EQ(!warning.isEmpty(), c.warned) << warning.toStdString();
        if (c.warned) {
            EXPECT_TRUE(warning.contains(file + QStringLiteral(" is readable by others")));
        }
        EXPECT_EQ(got(readPasswordFile(file)), "s3cret");
    }
    EXPECT_TRUE(passwordFileWarning(QStringLiteral("/nonexistent/pw")).isEmpty());
}

// The fake keyring records the key it was asked for, so `asked` shows whether the search reached
// the keyring at all.
TEST(SyncPassword, TheFileComesFirstThenTheEnvironmentThenTheKeyring) {
    TempFolder folder;
    const QString file = write(folder, "from-file\n");
    QString asked;
    const KeyringReader keyring = [&](const QString& key) -> Result<QString> {
        asked = key;
        return QStringLiteral("from-keyring");
    };
    {
        PasswordVariable v("from-environment");
        EXPECT_EQ(got(findSyncPassword(file, QStringLiteral("k"), keyring)), "from-file");
        EXPECT_EQ(got(findSyncPassword({}, QStringLiteral("k"), keyring)), "from-environment");
        EXPECT_TRUE(asked.isEmpty()) << "the keyring is not asked when the password is given";
        // A password file that cannot be read is an error, not a reason to look elsewhere.
        EXPECT_FALSE(
            findSyncPassword(QStringLiteral("/nonexistent/pw"), QStringLiteral("k"), keyring).ok());
    }
    // From here on the variable is unset and no file is given, so the keyring is the only source
    // left.
    PasswordVariable unset(nullptr);
    EXPECT_EQ(got(findSyncPassword({}, QStringLiteral("k"), keyring)), "from-keyring");
    EXPECT_EQ(asked, QStringLiteral("k"));

    // When the keyring fails as well, the error must mention the keyring, the file option and the
    // variable, so a user learns every place a password can come from.
    const Result<QString> none = findSyncPassword({}, QStringLiteral("k"), [](const QString&) {
        return Result<QString>(failure("No password is kept in the keyring for this account."));
    });
    ASSERT_FALSE(none.ok());
    EXPECT_NE(none.error().find("keyring"), std::string::npos);
    EXPECT_NE(none.error().find("--password-file"), std::string::npos);
    EXPECT_NE(none.error().find(kSyncPasswordVariable), std::string::npos);
}

// The key must name the user and host but not the password embedded in the URL. A different user
// on the same host must give a different key.
TEST(SyncPassword, TheKeyringKeyNamesTheAccountWithoutAPasswordInTheAddress) {
    const QString key = syncPasswordKey(QUrl(QStringLiteral("https://bob:pw@dav.example.org/")),
                                        QStringLiteral("anna"));
    EXPECT_TRUE(key.contains(QStringLiteral("anna")));
    EXPECT_TRUE(key.contains(QStringLiteral("dav.example.org")));
    EXPECT_FALSE(key.contains(QStringLiteral("pw")));
    EXPECT_NE(key, syncPasswordKey(QUrl(QStringLiteral("https://dav.example.org/")),
                                   QStringLiteral("bob")));
}

// A fresh random key keeps runs apart from one another and from real entries. Without a working
// keyring the test is skipped unless the required-keyring variable is set, in which case it fails.
// Forgetting an already forgotten key must still succeed.
TEST(SyncPassword, TheKeyringKeepsAndForgetsWhereThereIsOne) {
    const QString key = QStringLiteral("natalix-test:") + QUuid::createUuid().toString();
    const Status saved = saveKeyringPassword(key, QStringLiteral("kept pässword"));
    if (!saved.ok()) {
        // Beside a Secret Service of its own (see with-secret-service) the keyring must work.
        if (std::getenv("NATALIX_KEYRING_REQUIRED") != nullptr) FAIL() << saved.error();
        GTEST_SKIP() << "no keyring here: " << saved.error();
    }
    EXPECT_EQ(got(readKeyringPassword(key)), "kept pässword");
    EXPECT_TRUE(forgetKeyringPassword(key).ok());
    EXPECT_FALSE(readKeyringPassword(key).ok());
    EXPECT_TRUE(forgetKeyringPassword(key).ok());
}

}  // namespace
}  // namespace ntx
