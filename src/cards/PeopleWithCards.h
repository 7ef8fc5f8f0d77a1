#pragma once
// The people of the Birthday file with their kept cards, as the sync and the birthday calendar
// read them: every person in the order of the list's first tab, a part at a time, each with
// their card. A person without a card is given one (a new UID, the card written from their
// fields), kept with them once everyone is read, so that their UID stays theirs from then on.

#include <functional>

#include "platform/base/Result.h"
#include "platform/store/FileAccessManager.h"
#include "platform/store/KeptCards.h"
#include "platform/store/View.h"

namespace ntx {

// Calls `each` for every person of `people` (open) with their card from `cards`; a failure
// of `each` or of the file stops the reading (and no card made is kept).
Status readPeopleWithCards(FileAccessManager& people, KeptCards& cards,
                           const std::function<Status(const ViewRow&, const KeptCard&)>& each);

// Runs `work` in a transaction of `people`: committed when it succeeds, rolled back when not.
// Inside a transaction held already, `work` is a part of that one.
Status inTransaction(FileAccessManager& people, const std::function<Status()>& work);

}  // namespace ntx
