#include "cli/words.h"

#include "cli/table.h"
