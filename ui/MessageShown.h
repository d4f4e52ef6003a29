#pragma once

#include "model/window_messages.h"

// Shows one of the model's messages in the program's message dialog, with OK
// alone or, when it asks, OK and Cancel. True when the user goes on: OK, or
// no message to show.
bool showMessage(const travix::Message& message);
