// A record file copied in steps while it is written between them: the finished copy is one
// consistent picture of the file.
#include <gtest/gtest.h>

#include <string>

#include "data/BirthdayFile.h"
#include "platform/store/FileAccessManager.h"
#include "platform/store/StoreFile.h"
#include "support/StoreRows.h"
#include "support/TempFolder.h"

namespace ntx {
namespace {

using test::TempFolder;

// Written through another connection, the source makes SQLite start the copy over at every
// step, and the copy still ends; written through the copy's own connection, the changes go
// into the pages already copied. Either way the copy holds the rows of the last write.
TEST(StoreCopy, WritesBetweenStepsEndInTheFileAsLastWritten) {
    struct Case {
        const char* writer;
        bool ownConnection;
    };
    for (const Case c : {Case{"another connection", false}, Case{"the copy's own", true}}) {
        SCOPED_TRACE(c.writer);
        TempFolder t;
        {
            ErrorManager errors;
            FileAccessManager people(birthdayFile(), errors, t.path());
            ASSERT_TRUE(people.open());
            ASSERT_TRUE(people.beginTransaction());
            for (int i = 0; i < 1500; ++i) {
                people.buffer().clear();
                people.buffer().setText(bir::LASTNAME, "Person " + std::to_string(i));
                ASSERT_TRUE(people.insert());
            }
            ASSERT_TRUE(people.commitTransaction());
        }
        const auto path = t / "BDAY.tps";
        SqliteDatabase source;
        SqliteDatabase other;
        ASSERT_EQ(source.open(path.string(), SQLITE_OPEN_READWRITE), SQLITE_OK);
        ASSERT_EQ(other.open(path.string(), SQLITE_OPEN_READWRITE), SQLITE_OK);
        SqliteDatabase& writer = c.ownConnection ? source : other;
        StoreCopy copy(source, t / "copy.tps");
        int steps = 0;
        while (copy.step(8192)) {
            ++steps;
            // Rows all over the file change, so that pages copied before change too.
            ASSERT_EQ(writer.exec("UPDATE BDAY SET NOTES = 'step " + std::to_string(steps) +
                                  "' WHERE _rowid_ % 97 = " + std::to_string(steps % 97)),
                      SQLITE_OK)
                << writer.errorMessage();
            ASSERT_LT(steps, 2000) << "the copy does not end";
        }
        EXPECT_TRUE(copy.status()) << copy.status().error();
        EXPECT_GT(steps, 2);
        EXPECT_EQ(test::integrityOf(t / "copy.tps"), "ok");
        EXPECT_EQ(test::storeRows(t / "copy.tps"), test::storeRows(path));
        EXPECT_FALSE(std::filesystem::exists(temporaryNameFor(t / "copy.tps")));
    }
}

}  // namespace
}  // namespace ntx
