#pragma once

#include <QLabel>

// A read-only text that shows a value the program computed, such as a
// register word or a current. A screen reader names it by its accessible name
// or the label whose buddy it is, and reads the value as its text.
class TStaticText : public QLabel {
    Q_OBJECT

  public:
    explicit TStaticText(QWidget* parent = nullptr);
};
