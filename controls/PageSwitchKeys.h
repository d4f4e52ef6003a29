#pragma once

class QTabWidget;

// Ctrl+Tab shows the next page of the tab widget and Ctrl+Shift+Tab the
// previous one, round from the last page to the first, wherever the focus is
// among the pages. The tab widget does so itself only for the keys that the
// focused input passes on, and a list takes Ctrl+Tab as typing that searches
// its entries.
void addPageSwitchKeys(QTabWidget* pages);
