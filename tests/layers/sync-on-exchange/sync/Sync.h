#include "exchange/Export.h"
