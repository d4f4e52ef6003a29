#pragma once

class QWidget;

// Lets a smoke test start an installed or packaged program and see that its
// window comes up: when TRAVIX_EXIT_AFTER_FIRST_PAINT is set and not empty,
// the program prints "first paint" and quits once the window's first paint
// pass has finished. Without the variable it does nothing.
void exitAfterFirstPaintWhenAsked(QWidget& window);
