#include "ui/ConfigTravikMain.h"

#include "ui/DisplayContextMenu.h"
#include "ui/FeaturePage.h"
#include "ui/FormFont.h"
#include "ui/GroupBoxStyle.h"
#include "ui/MessageShown.h"
#include "ui/RegisterFileActions.h"
#include "ui_ConfigTravikMain.h"

#include "controls/HexTypingFilter.h"
#include "controls/PageSwitchKeys.h"
#include "desktop/Platform.h"
#include "model/datagram_decoding.h"
#include "model/motor_current.h"
#include "model/window_messages.h"

#include <QComboBox>
#include <QFont>
#include <QGuiApplication>
#include <QScreen>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

using travix::RegisterId;

// The resources live in a static library, whose initialiser the linker would
// drop; outside any namespace, as the initialiser's declaration must be.
static void registerResources() {
    static const bool registered = [] {
        Q_INIT_RESOURCE(travix_ui);
        return true;
    }();
    Q_UNUSED(registered);
}

namespace {

constexpr Qt::WindowFlags FixedWindowFlags =
    Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
    Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;

// Sets a flag for as long as it lives, so that a failure while a page is being
// loaded cannot leave the flag set behind it.
class FlagRaised {
  public:
    explicit FlagRaised(bool& flag) : raised(flag) { raised = true; }
    ~FlagRaised() { raised = false; }
    FlagRaised(const FlagRaised&) = delete;
    FlagRaised& operator=(const FlagRaised&) = delete;

  private:
    bool& raised;
};

// Makes a font the application's for as long as it lives. Set on the
// application alone: the widgets there are, the fonts kept per kind of widget
// and every window made afterwards keep theirs.
class ApplicationFontWhileAlive {
  public:
    explicit ApplicationFontWhileAlive(const QFont& font) : previous(QGuiApplication::font()) {
        QGuiApplication::setFont(font);
    }
    ~ApplicationFontWhileAlive() { QGuiApplication::setFont(previous); }
    ApplicationFontWhileAlive(const ApplicationFontWhileAlive&) = delete;
    ApplicationFontWhileAlive& operator=(const ApplicationFontWhileAlive&) = delete;

  private:
    const QFont previous;
};

} // namespace

TFormConfigTravik::TFormConfigTravik(QWidget* parent)
    : QWidget(parent, FixedWindowFlags), ui(std::make_unique<Ui::TFormConfigTravik>()) {
    registerResources();
    setFont(formFont());
    {
        // The form's code fills each page before it adds the page to the
        // window, so a page is born in the application's font; were that not
        // the window's, every control on it would change font on joining, and
        // a list answers a font change by building its popup there and then.
        const ApplicationFontWhileAlive pagesBornInTheWindowsFont(font());
        ui->setupUi(this);
    }
    registerParts = findRegisterParts();
    auto* groupBoxStyle = new TGroupBoxStyle;
    groupBoxStyle->setParent(this);
    for (QGroupBox* box : findChildren<QGroupBox*>())
        box->setStyle(groupBoxStyle);
    setFixedSize(size());
    addPageSwitchKeys(ui->PageControl);
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    connectHandlers();
    FormCreate();
}

TFormConfigTravik::~TFormConfigTravik() {
    // Taking a shown window down moves the focus out of its controls, and a
    // control left may rewrite its text; its handler must not run on a window
    // whose parts are already gone.
    for (QObject* control : findChildren<QObject*>())
        disconnect(control, nullptr, this, nullptr);
}

std::vector<TFormConfigTravik::RegisterPart> TFormConfigTravik::findRegisterParts() const {
    const auto part = [this](RegisterId id, QWidget* page, QLabel* hexField, QLabel* binaryField,
                             std::uint32_t TFormConfigTravik::*word, PageHandler handler) {
        return RegisterPart{
            {id, page, hexField, binaryField, findSettings(*this, id)}, word, handler};
    };
    // In RegisterId order, as partOf reads them.
    return {
        part(RegisterId::DrvCtrl, ui->TabDrvCtrl, ui->StaticDrvCtrlHex, ui->StaticDrvCtrlBin,
             &TFormConfigTravik::DrvCtrl, &TFormConfigTravik::CbDrvCtrlMResChange),
        part(RegisterId::ChopConf, ui->TabChopConf, ui->StaticChopConfHex, ui->StaticChopConfBin,
             &TFormConfigTravik::ChopConf, &TFormConfigTravik::CbChopConfChmChange),
        part(RegisterId::SmartEn, ui->TabSmartEn, ui->StaticSmartEnHex, ui->StaticSmartEnBin,
             &TFormConfigTravik::SmartEn, &TFormConfigTravik::CbSmartEnSEIMinChange),
        part(RegisterId::SgcsConf, ui->TabSgsConf, ui->StaticSGSConfHex, ui->StaticSGSConfBin,
             &TFormConfigTravik::SgsConf, &TFormConfigTravik::CheckSGSConfSFiltClick),
        part(RegisterId::DrvConf, ui->TabDrvConf, ui->StaticDrvConfHex, ui->StaticDrvConfBin,
             &TFormConfigTravik::DrvConf, &TFormConfigTravik::CheckDrvConfTestModeClick),
    };
}

void TFormConfigTravik::connectHandlers() {
    for (const RegisterPart& part : registerParts)
        for (const SettingControl& setting : part.page.settings)
            setting.onChange(this, part.handler);
    connect(ui->EditRSense, &QLineEdit::textChanged, this, &TFormConfigTravik::EditRSenseChange);
    connect(ui->ImgEcoStride, &TClickableLabel::clicked, this,
            &TFormConfigTravik::ImgEcoStrideClick);
    spiDataTyping = new THexTypingFilter(ui->EditSPIData);
    connect(ui->BtnDecodeSPIData, &QPushButton::clicked, this,
            &TFormConfigTravik::BtnDecodeSPIDataClick);

    new TRegisterFileActions(*this, *this, *ui->EditRSense,
                             {ui->ActCopyAllDatagrams, ui->ActOpenRegisterFile,
                              ui->ActSaveRegisterFile, ui->ActExportCHeader});
    QList<QLabel*> displayFields;
    for (const RegisterPart& part : registerParts)
        displayFields << part.page.hexField << part.page.binaryField;
    new TDisplayContextMenu(ui->GrpRegisterDisplay, displayFields,
                            {ui->ActCopy, ui->ActCopyAllDatagrams, ui->ActOpenRegisterFile,
                             ui->ActSaveRegisterFile, ui->ActExportCHeader});
}

void TFormConfigTravik::FormCreate() {
    // The system menu needs no editing: the window flags offer no maximize
    // command and the fixed size leaves nothing to resize.
    platform::fixNumberFormat();
    ui->EditRSense->setValue(0.33);
    ui->PageControl->setCurrentWidget(ui->TabDrvCtrl);
    for (const RegisterPart& part : registerParts)
        (this->*part.handler)();
}

void TFormConfigTravik::CbDrvCtrlMResChange() {
    if (NoUpdate)
        return;
    composeAndShow(RegisterId::DrvCtrl);
}

void TFormConfigTravik::CbChopConfChmChange() {
    if (NoUpdate)
        return;
    enableChopperModeControls();
    composeAndShow(RegisterId::ChopConf);
}

void TFormConfigTravik::CbSmartEnSEIMinChange() {
    if (NoUpdate)
        return;
    composeAndShow(RegisterId::SmartEn);
}

void TFormConfigTravik::CheckSGSConfSFiltClick() {
    if (NoUpdate)
        return;
    composeAndShow(RegisterId::SgcsConf);
    CurrentScale = static_cast<std::uint32_t>(ui->EditSGSConfCurrentScale->value());
    EditRSenseChange();
}

void TFormConfigTravik::CheckDrvConfTestModeClick() {
    if (NoUpdate)
        return;
    composeAndShow(RegisterId::DrvConf);
    SenseVoltage = travix::senseVoltageOf(ui->CbDrvConfVSense->currentIndex());
    EditRSenseChange();
}

void TFormConfigTravik::EditRSenseChange() {
    const travix::CurrentTexts texts =
        travix::currentTexts(ui->EditRSense->Value(), CurrentScale, SenseVoltage);
    ui->StaticCurrentRMS->setText(QString::fromStdString(texts.rms));
    ui->StaticCurrentPeak->setText(QString::fromStdString(texts.peak));
}

void TFormConfigTravik::ImgEcoStrideClick() {
    // Without a browser nothing opens; the page is a courtesy, not a function.
    platform::openAddress(FeaturePageAddress());
}

bool TFormConfigTravik::EditSPIDataKeyPress(const QKeyEvent& key) {
    return spiDataTyping->refuseKey(key);
}

void TFormConfigTravik::BtnDecodeSPIDataClick() {
    const QByteArray text = ui->EditSPIData->text().toUtf8();
    const travix::DecodeResult result = travix::decodeDatagram(
        std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
    const travix::Message message = travix::decoderPanelMessage(result);
    // A text that is no datagram, or a word whose selector bits name no
    // register, loads nothing.
    if (const auto* decoded = std::get_if<travix::DecodedRegister>(&result))
        loadDatagram(*decoded, DatagramSource::DecoderPanel, message);
    else
        showMessage(message);
}

void TFormConfigTravik::loadDatagram(const travix::DecodedRegister& decoded, DatagramSource source,
                                     const travix::Message& note) {
    const RegisterPart& part = partOf(decoded.id);
    {
        // Every check box and spin box written below fires its change event;
        // the page is composed once, after the last of them.
        const FlagRaised guard(NoUpdate);
        for (const travix::Assignment& assignment : decoded.assignments)
            applySetting(part.page, *assignment.layout, assignment.value);
        if (source == DatagramSource::DecoderPanel) {
            ui->PageControl->setCurrentWidget(part.page.page);
            showMessage(note);
        }
    }
    (this->*part.handler)();
}

void TFormConfigTravik::loadFromFile(const travix::DecodedRegister& decoded) {
    loadDatagram(decoded, DatagramSource::RegisterFile, {});
}

travix::EntryCaptions TFormConfigTravik::entryCaptions() const {
    return [this](const travix::Setting& setting, int index) -> std::optional<std::string> {
        RegisterId owner{};
        const travix::FieldLayout* layout = travix::findLayout(setting.control, &owner);
        if (layout == nullptr)
            return std::nullopt;
        const auto* list =
            qobject_cast<const QComboBox*>(settingOf(registerPage(owner), *layout).widget());
        if (list == nullptr || index < 0 || index >= list->count())
            return std::nullopt;
        return list->itemText(index).toStdString();
    };
}

void TFormConfigTravik::composeAndShow(RegisterId id) {
    const RegisterPart& part = partOf(id);
    const travix::RegisterWord word = travix::composeWord(id, readSettings(part.page));
    this->*part.word = word;
    showWord(part.page, word);
}

void TFormConfigTravik::enableChopperModeControls() {
    const RegisterPage& page = partOf(RegisterId::ChopConf).page;
    const travix::ChopperMode mode =
        travix::selectedChopperMode(settingOf(page, travix::chopperModeLayout()).value());
    for (const SettingControl& setting : page.settings)
        if (setting.layout().mode != travix::ChopperMode::Any)
            setting.setEnabled(travix::reachesWord(setting.layout(), mode));
}
