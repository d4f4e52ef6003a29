#pragma once

#include "cli/ring_c.h"
