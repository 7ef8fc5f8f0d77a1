#include "platform/qt/BrowseList.h"
