#include "ui/ConfigTravikMain.h"

#include "ui/ConfigTravikUtils.h"
#include "ui/FeaturePage.h"
#include "ui/FormFont.h"
#include "ui/GroupBoxStyle.h"
#include "ui/PageSettings.h"
#include "ui_ConfigTravikMain.h"

#include "controls/HexTypingFilter.h"
#include "controls/Platform.h"
#include "model/motor_current.h"

#include <QDesktopServices>
#include <QScreen>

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

QString displayed(const std::string& rendering) {
    return QString::fromStdString(travix::displayText(rendering));
}

// A disabled control greys out its caption too: the label that names it.
void setEnabledWithLabels(QWidget* form, QWidget* control, bool enabled) {
    control->setEnabled(enabled);
    for (QLabel* label : form->findChildren<QLabel*>())
        if (label->buddy() == control)
            label->setEnabled(enabled);
}

} // namespace

TFormConfigTravik::TFormConfigTravik(QWidget* parent)
    : QWidget(parent, FixedWindowFlags), ui(std::make_unique<Ui::TFormConfigTravik>()) {
    registerResources();
    setFont(formFont());
    ui->setupUi(this);
    auto* groupBoxStyle = new TGroupBoxStyle;
    groupBoxStyle->setParent(this);
    for (QGroupBox* box : findChildren<QGroupBox*>())
        box->setStyle(groupBoxStyle);
    setFixedSize(size());
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    connectHandlers();
    FormCreate();
}

TFormConfigTravik::~TFormConfigTravik() = default;

TFormConfigTravik::RegisterParts TFormConfigTravik::partsOf(RegisterId id) const {
    switch (id) {
    case RegisterId::DrvCtrl:
        return {ui->TabDrvCtrl, ui->StaticDrvCtrlHex, ui->StaticDrvCtrlBin,
                &TFormConfigTravik::DrvCtrl, &TFormConfigTravik::CbDrvCtrlMResChange};
    case RegisterId::ChopConf:
        return {ui->TabChopConf, ui->StaticChopConfHex, ui->StaticChopConfBin,
                &TFormConfigTravik::ChopConf, &TFormConfigTravik::CbChopConfChmChange};
    case RegisterId::SmartEn:
        return {ui->TabSmartEn, ui->StaticSmartEnHex, ui->StaticSmartEnBin,
                &TFormConfigTravik::SmartEn, &TFormConfigTravik::CbSmartEnSEIMinChange};
    case RegisterId::SgcsConf:
        return {ui->TabSgsConf, ui->StaticSGSConfHex, ui->StaticSGSConfBin,
                &TFormConfigTravik::SgsConf, &TFormConfigTravik::CheckSGSConfSFiltClick};
    case RegisterId::DrvConf:
        break;
    }
    return {ui->TabDrvConf, ui->StaticDrvConfHex, ui->StaticDrvConfBin, &TFormConfigTravik::DrvConf,
            &TFormConfigTravik::CheckDrvConfTestModeClick};
}

void TFormConfigTravik::connectHandlers() {
    for (RegisterId id : travix::AllRegisters)
        connectSettings(this, id, this, partsOf(id).handler);
    connect(ui->EditRSense, &QLineEdit::textChanged, this, &TFormConfigTravik::EditRSenseChange);
    connect(ui->ImgEcoStride, &TClickableLabel::clicked, this,
            &TFormConfigTravik::ImgEcoStrideClick);
    spiDataTyping = new THexTypingFilter(ui->EditSPIData);
    connect(ui->BtnDecodeSPIData, &QPushButton::clicked, this,
            &TFormConfigTravik::BtnDecodeSPIDataClick);
}

void TFormConfigTravik::FormCreate() {
    // The system menu needs no editing: the window flags offer no maximize
    // command and the fixed size leaves nothing to resize.
    platform::fixNumberFormat();
    ui->EditRSense->setValue(0.33);
    ui->PageControl->setCurrentWidget(ui->TabDrvCtrl);
    for (RegisterId id : travix::AllRegisters)
        (this->*partsOf(id).handler)();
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
    QDesktopServices::openUrl(FeaturePageAddress());
}

void TFormConfigTravik::composeAndShow(RegisterId id) {
    const travix::RegisterWord word = travix::composeWord(id, readSettings(this, id));
    const RegisterParts parts = partsOf(id);
    this->*parts.word = word;
    parts.hexField->setText(displayed(travix::hexText(word)));
    parts.binaryField->setText(displayed(IntToBinStr(word, travix::DatagramBits).toStdString()));
}

void TFormConfigTravik::enableChopperModeControls() {
    const travix::ChopperMode mode =
        travix::selectedChopperMode(readSetting(this, travix::chopperModeLayout().setting));
    for (const travix::FieldLayout& layout : travix::registerLayout(RegisterId::ChopConf)) {
        if (layout.mode != travix::ChopperMode::Any)
            setEnabledWithLabels(this, settingControl(this, layout.setting),
                                 travix::reachesWord(layout, mode));
    }
}
