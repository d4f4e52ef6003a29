#pragma once

#include "cli/ring_b.h"
