#include "data/BirthdayFile.h"
