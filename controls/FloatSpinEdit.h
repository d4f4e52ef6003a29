#pragma once

#include "controls/SpinButton.h"

#include <QLineEdit>

// A text field with an attached up/down button that holds a decimal number.
// The buttons and the arrow keys step the value by Increment within
// MinValue..MaxValue (no limits while both are equal); typed text may leave
// that range until Enter or leaving the field normalises it. Only characters
// that can make up a number can be typed.
//
// MaxLength limits what the user types, pastes or drops, never the text the
// control writes itself, which is longer than the field's usual limit of 6.
// That is why the field keeps QLineEdit's own maxLength (which would cut the
// control's text too) at its default, and setMaxLength hides QLineEdit's:
// a form that sets either maxLength or MaxLength reaches this one.
class TFloatSpinEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(double MinValue READ MinValue WRITE setMinValue)
    Q_PROPERTY(double MaxValue READ MaxValue WRITE setMaxValue)
    Q_PROPERTY(double Increment READ Increment WRITE setIncrement)
    Q_PROPERTY(bool EditorEnabled READ EditorEnabled WRITE setEditorEnabled)
    Q_PROPERTY(double Value READ Value WRITE setValue)
    Q_PROPERTY(bool AutoSelect READ AutoSelect WRITE setAutoSelect)
    Q_PROPERTY(int MaxLength READ MaxLength WRITE setMaxLength)

  public:
    explicit TFloatSpinEdit(QWidget* parent = nullptr);

    double MinValue() const { return FMinValue; }
    void setMinValue(double value) { FMinValue = value; }
    double MaxValue() const { return FMaxValue; }
    void setMaxValue(double value) { FMaxValue = value; }
    double Increment() const { return FIncrement; }
    void setIncrement(double value) { FIncrement = value; }
    bool EditorEnabled() const { return FEditorEnabled; }
    void setEditorEnabled(bool enabled) { FEditorEnabled = enabled; }
    bool AutoSelect() const { return FAutoSelect; }
    void setAutoSelect(bool enabled) { FAutoSelect = enabled; }
    int MaxLength() const { return FMaxLength; }
    void setMaxLength(int length) { FMaxLength = length; }

    // The text as a number, not clamped; MinValue when the text is no finite
    // number in ASCII digits with "." (the model's decimal spin text rules).
    double Value() const;
    // Shows the clamped value in fixed notation with twelve decimals.
    void setValue(double value);

    TSpinButton* Button() const { return FButton; }
    void StepUp();
    void StepDown();
    double ClampValue(double value) const;
    // Whether the value lies within MinValue..MaxValue, so that writing it
    // keeps it as it is; with equal limits every value does.
    bool Admits(double value) const;
    // Finishes typing that Enter or leaving the field has not finished yet,
    // as they would: the text becomes the value it reads as, clamped and in
    // full. A text that was already so keeps its cursor where the user left it.
    void CommitTyping();
    bool AcceptsChar(QChar c) const;
    int MinEditHeight() const;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void normalise();
    void step(bool up);
    bool editingAllowed() const;
    bool acceptsTyped(const QString& typed) const;
    bool fitsMaxLength(qsizetype inserted, qsizetype replaced) const;
    bool acceptsDrop(const QDragEnterEvent& event) const;
    void pasteWithinMaxLength(const QString& pasted);
    void pasteClipboard();
    void placeButton();

    double FMinValue = 0.0;
    double FMaxValue = 0.0;
    double FIncrement = 1.0;
    TSpinButton* FButton;
    bool FEditorEnabled = true;
    bool FAutoSelect = true;
    int FMaxLength;
};
