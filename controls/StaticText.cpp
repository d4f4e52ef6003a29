/*
 * Adds no behaviour to QLabel; the constructor only passes on the parent.
 */
#include "controls/StaticText.h"

TStaticText::TStaticText(QWidget* parent) : QLabel(parent) {}
