#pragma once
// A store fixture whose two record files are open, so that a test can put people and
// reminders into them before the code under test reads them.

#include <stdexcept>

#include "support/StoreFixture.h"

namespace ntx::test {

struct OpenStore : StoreFixture {
    OpenStore() {
        if (!people().open() || !reminders().open())
            throw std::runtime_error("the record files cannot be opened");
    }
};

}  // namespace ntx::test
