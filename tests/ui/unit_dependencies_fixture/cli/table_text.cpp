#include "cli/table.h"

#include "cli/words.h"
