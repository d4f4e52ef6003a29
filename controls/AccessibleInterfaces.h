#pragma once

// Makes the program's controls read as a screen reader expects over the
// platform's accessibility bus: lists, read-only value fields, the decimal
// spin box and the message dialog announce their caption, their value and
// their kind. Call it once, before the first window is shown.
void installAccessibleInterfaces();
