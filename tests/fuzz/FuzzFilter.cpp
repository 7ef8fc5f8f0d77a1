// The filter: whatever parses must also run as SQL and select the same records as the
// evaluation in memory, over a few people with and without dates, names and notes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "data/Globals.h"
#include "platform/store/Filter.h"
#include "platform/store/View.h"
#include "support/StoreFixture.h"

namespace {

ntx::test::StoreFixture& store() {
    static ntx::test::StoreFixture* s = [] {
        auto* f = new ntx::test::StoreFixture();
        if (!f->people().open()) std::abort();
        using ntx::test::ymd;
        f->addPerson({.last = "Smith", .dob = ymd(1980, 3, 15)});
        f->addPerson({.last = "smith", .first = "12", .dob = ymd(1990, 12, 31)});
        f->addPerson({.first = "7abc", .dob = ntx::kNoDate});
        f->addPerson({.last = "O'Hara", .first = "Ann", .dob = ymd(2001, 5, 1)});
        f->addPerson({.last = " 3.5", .first = "-2", .dob = ntx::kLastDate});
        return f;
    }();
    return *s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ntx::test::StoreFixture& s = store();
    const ntx::FilterBindings bindings{ntx::rptMonthBinding(12)};
    const auto filter = ntx::Filter::parse(text, ntx::birthdayFile(), bindings);
    if (!filter) {
        if (filter.error().empty()) std::abort();
        return 0;
    }
    std::string bySql, byEval;
    s.messages.shown.clear();
    ntx::ViewOptions options{-1, std::string(text)};
    options.bindings = bindings;
    ntx::View view(s.people(), options);
    while (view.next()) bySql += "[" + s.people().buffer().text(ntx::bir::LASTNAME) + "]";
    ntx::View all(s.people(), {});
    while (all.next()) {
        if (filter->matches(s.people().buffer()))
            byEval += "[" + s.people().buffer().text(ntx::bir::LASTNAME) + "]";
    }
    // A filter that parses runs (no error reported) and agrees with the evaluation.
    if (!s.messages.shown.empty() || bySql != byEval) std::abort();
    return 0;
}
