#pragma once

#include "model/datagram_decoding.h"
#include "model/register_words.h"
#include "model/window_messages.h"
#include "ui/RegisterPage.h"
#include "ui/ShownConfiguration.h"

#include <QWidget>

#include <cstdint>
#include <memory>
#include <vector>

class QKeyEvent;
class THexTypingFilter;

namespace Ui {
class TFormConfigTravik;
}

// The configurator's one window: the register display, the decoder group and
// one page per register. It holds the five register words and the inputs of
// the current calculation; a change on a page recomposes that page's word.
// A plain top-level widget rather than a main window: the form is one fixed
// client area with no menu, tool or status bar. It is the configuration that
// the register-file commands read and load.
class TFormConfigTravik : public QWidget, public TShownConfiguration {
    Q_OBJECT

  public:
    // Throws std::runtime_error naming a control that a register's layout
    // names but the form lacks.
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

    // The page, display row and setting controls of a register, as the window
    // found them when it was built.
    const RegisterPage& registerPage(travix::RegisterId id) const { return partOf(id).page; }

    travix::RegisterWord wordOf(travix::RegisterId id) const override {
        return this->*partOf(id).word;
    }
    void loadFromFile(const travix::DecodedRegister& decoded) override;
    travix::EntryCaptions entryCaptions() const override;

  private:
    // Where a decoded datagram comes from. The decoder panel shows the page it
    // loads and the coil-current note; a register file loads without either,
    // having said what it had to before anything changed.
    enum class DatagramSource { DecoderPanel, RegisterFile };

    // The decode path: writes the decoded settings into the register's page
    // with the update guard raised, then runs the page's handler once. From
    // the decoder panel, the page is shown and the note with it.
    void loadDatagram(const travix::DecodedRegister& decoded, DatagramSource source,
                      const travix::Message& note);

    using PageHandler = void (TFormConfigTravik::*)();

    // Everything of the window that belongs to one register: its page, the
    // field that holds its word and the handler every change on the page runs.
    struct RegisterPart {
        RegisterPage page;
        std::uint32_t TFormConfigTravik::*word;
        PageHandler handler;
    };
    std::vector<RegisterPart> findRegisterParts() const;
    const RegisterPart& partOf(travix::RegisterId id) const {
        return registerParts[static_cast<std::size_t>(id)];
    }

    void connectHandlers();
    void composeAndShow(travix::RegisterId id);
    void enableChopperModeControls();

    std::unique_ptr<Ui::TFormConfigTravik> ui;
    std::vector<RegisterPart> registerParts;   // in RegisterId order
    THexTypingFilter* spiDataTyping = nullptr; // owned by EditSPIData
};
