#include "sync/SyncPeople.h"
