#include "upcoming/UpcomingBirthdays.h"
