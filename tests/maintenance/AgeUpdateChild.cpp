// Runs the age update over the Birthday file in a folder again and again, one day later each
// time, until it is killed: the process the crash test kills at random moments.
//
//   natalix_age_update_child FOLDER FIRST-DAY
//   natalix_age_update_child FOLDER copy      (the safety copy again and again instead)

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "data/BirthdayFile.h"
#include "maintenance/AgeUpdate.h"
#include "platform/store/StoreFile.h"

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    if (std::string(argv[2]) == "copy") {
        const std::filesystem::path folder(argv[1]);
        std::cout << "open" << std::endl;
        for (;;) {
            if (!ntx::copyStoreFile(folder / "BDAY.tps", folder / ntx::kSafetyCopyName)) return 1;
        }
    }
    ntx::ErrorManager errors;
    ntx::FileAccessManager file(ntx::birthdayFile(), errors, argv[1]);
    if (!file.open()) return 1;
    std::cout << "open" << std::endl;
    for (auto day = static_cast<ntx::Date>(std::atol(argv[2]));; ++day) {
        if (!ntx::runAgeUpdate(file, day, 50)) return 1;
    }
}
