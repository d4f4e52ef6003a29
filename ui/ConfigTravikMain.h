#pragma once

#include "model/register_words.h"

#include <QWidget>

#include <cstdint>
#include <memory>

class QKeyEvent;
class QLabel;
class THexTypingFilter;

namespace Ui {
class TFormConfigTravik;
}

// The configurator's one window: the register display, the decoder group and
// one page per register. It holds the five register words and the inputs of
// the current calculation; a change on a page recomposes that page's word.
// A plain top-level widget rather than a main window: the form is one fixed
// client area with no menu, tool or status bar.
class TFormConfigTravik : public QWidget {
    Q_OBJECT

  public:
    explicit TFormConfigTravik(QWidget* parent = nullptr);
    ~TFormConfigTravik() override;

    std::uint32_t DrvCtrl = 0;
    std::uint32_t ChopConf = 0;
    std::uint32_t SmartEn = 0;
    std::uint32_t SgsConf = 0;
    std::uint32_t DrvConf = 0;
    std::uint32_t CurrentScale = 0;
    double SenseVoltage = 0.0;
    // Set while a decoded datagram is written into a page, so that the
    // controls' change events do not recompose a half-written word.
    bool NoUpdate = false;

  public Q_SLOTS:
    void FormCreate();
    void CbDrvCtrlMResChange();
    void CbChopConfChmChange();
    void CbSmartEnSEIMinChange();
    void CheckSGSConfSFiltClick();
    void CheckDrvConfTestModeClick();
    void EditRSenseChange();
    void ImgEcoStrideClick();
    void BtnDecodeSPIDataClick();

  public:
    // The typing filter of EditSPIData: true when the key was refused (with a
    // beep) and must not reach the field.
    bool EditSPIDataKeyPress(const QKeyEvent& key);

  private:
    using PageHandler = void (TFormConfigTravik::*)();

    // Everything of the window that belongs to one register.
    struct RegisterParts {
        QWidget* page;
        QLabel* hexField;
        QLabel* binaryField;
        std::uint32_t TFormConfigTravik::*word;
        PageHandler handler;
    };
    RegisterParts partsOf(travix::RegisterId id) const;

    void connectHandlers();
    void composeAndShow(travix::RegisterId id);
    void enableChopperModeControls();

    std::unique_ptr<Ui::TFormConfigTravik> ui;
    THexTypingFilter* spiDataTyping = nullptr; // owned by EditSPIData
};
