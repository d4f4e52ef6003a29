#include "cli/ring_c.h"

#include "cli/ring_a.h"
