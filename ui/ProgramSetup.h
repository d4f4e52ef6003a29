#pragma once

// The application-wide settings the configurator runs with, shared by the
// program's entry and its start-up benchmark so that both start alike.
// Call it right after the application object is created.
void setUpProgram();
