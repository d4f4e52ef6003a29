#include "bench/bare_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFont>
#include <QFontDatabase>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QPushButton>
#include <QRect>
#include <QScreen>
#include <QSpinBox>
#include <QStyleOptionGroupBox>
#include <QTabWidget>
#include <qdrawutil.h>

#include <utility>
#include <vector>

namespace {

enum class Kind {
    GroupBox,
    Label,
    StaticText,
    LineEdit,
    PushButton,
    CheckBox,
    ComboBox,
    SpinBox,
    DecimalSpinBox,
    TabWidget,
    Page,
    Image
};

// The range and value a spin box is given, in the order the form's code sets them.
struct SpinRange {
    int minimum = 0;
    int maximum = 99;
    int value = 0;
};

// One control: its parent (an earlier row, or -1 for the window), its place,
// its caption length or, for a list, its entry count, and a spin box's range.
struct Control {
    Kind kind;
    int parent;
    QRect geometry;
    int size;
    SpinRange range = {};
};

// The configurator's form, control by control; the comments name the form's
// control each row stands for.
const Control Form[] = {
    {Kind::GroupBox, -1, {8, 8, 281, 137}, 18},             // 0 GrpRegisterDisplay
    {Kind::Label, 0, {16, 25, 60, 13}, 8},                  // 1 LblDrvCtrl
    {Kind::Label, 0, {16, 45, 60, 13}, 9},                  // 2 LblChopConf
    {Kind::Label, 0, {16, 65, 60, 13}, 8},                  // 3 LblSmartEn
    {Kind::Label, 0, {16, 85, 60, 13}, 8},                  // 4 LblSgsConf
    {Kind::Label, 0, {16, 105, 60, 13}, 8},                 // 5 LblDrvConf
    {Kind::StaticText, 0, {80, 24, 52, 17}, 7},             // 6 StaticDrvCtrlHex
    {Kind::StaticText, 0, {80, 44, 52, 17}, 7},             // 7 StaticChopConfHex
    {Kind::StaticText, 0, {80, 64, 52, 17}, 7},             // 8 StaticSmartEnHex
    {Kind::StaticText, 0, {80, 84, 52, 17}, 7},             // 9 StaticSGSConfHex
    {Kind::StaticText, 0, {80, 104, 52, 17}, 7},            // 10 StaticDrvConfHex
    {Kind::StaticText, 0, {136, 24, 132, 17}, 20},          // 11 StaticDrvCtrlBin
    {Kind::StaticText, 0, {136, 44, 132, 17}, 20},          // 12 StaticChopConfBin
    {Kind::StaticText, 0, {136, 64, 132, 17}, 20},          // 13 StaticSmartEnBin
    {Kind::StaticText, 0, {136, 84, 132, 17}, 20},          // 14 StaticSGSConfBin
    {Kind::StaticText, 0, {136, 104, 132, 17}, 20},         // 15 StaticDrvConfBin
    {Kind::GroupBox, -1, {295, 8, 234, 137}, 13},           // 16 GrpDecodeSPI
    {Kind::Label, 16, {16, 28, 56, 13}, 11},                // 17 Label6
    {Kind::LineEdit, 16, {16, 42, 121, 21}, 8},             // 18 EditSPIData
    {Kind::PushButton, 16, {16, 69, 75, 25}, 6},            // 19 BtnDecodeSPIData
    {Kind::TabWidget, -1, {8, 160, 521, 220}, 0},           // 20 PageControl
    {Kind::Page, 20, {0, 0, 0, 0}, 7},                      // 21 TabDrvCtrl
    {Kind::CheckBox, 21, {84, 16, 197, 17}, 34},            // 22 CheckDrvCtrlIntpol
    {Kind::CheckBox, 21, {84, 39, 221, 17}, 38},            // 23 CheckDrvCtrlDEdge
    {Kind::ComboBox, 21, {12, 62, 85, 21}, 9},              // 24 CbDrvCtrlMRes
    {Kind::Label, 21, {103, 65, 136, 13}, 28},              // 25 LblDrvCtrlMRes
    {Kind::Image, 21, {232, 104, 49, 65}, 0},               // 26 ImgEcoStride
    {Kind::Page, 20, {0, 0, 0, 0}, 8},                      // 27 TabChopConf
    {Kind::ComboBox, 27, {12, 16, 85, 21}, 4},              // 28 CbChopConfTbl
    {Kind::ComboBox, 27, {12, 43, 85, 21}, 2},              // 29 CbChopConfChm
    {Kind::ComboBox, 27, {12, 70, 85, 21}, 4},              // 30 CbChopConfHDec
    {Kind::SpinBox, 27, {12, 97, 85, 22}, 0, {-3, 12, 0}},  // 31 EditChopConfHEnd
    {Kind::SpinBox, 27, {12, 125, 85, 22}, 0, {1, 8, 1}},   // 32 EditChopConfHStart
    {Kind::SpinBox, 27, {12, 153, 85, 22}, 0, {0, 15, 0}},  // 33 EditChopConfTOff
    {Kind::CheckBox, 27, {304, 72, 206, 17}, 35},           // 34 CheckChopConfFDMode
    {Kind::SpinBox, 27, {304, 97, 85, 22}, 0, {-3, 12, 0}}, // 35 EditChopConfSineWaveOffset
    {Kind::ComboBox, 27, {304, 125, 85, 21}, 16},           // 36 CbChopConfFastDecayTime
    {Kind::CheckBox, 27, {304, 155, 145, 17}, 23},          // 37 CheckChopConfRndTf
    {Kind::Label, 27, {103, 19, 120, 13}, 26},              // 38 LblChopConfTbl
    {Kind::Label, 27, {103, 46, 100, 13}, 18},              // 39 LblChopConfChm
    {Kind::Label, 27, {103, 73, 140, 13}, 27},              // 40 LblChopConfHDec
    {Kind::Label, 27, {103, 100, 134, 13}, 27},             // 41 LblChopConfHEnd
    {Kind::Label, 27, {103, 128, 140, 13}, 29},             // 42 LblChopConfHStart
    {Kind::Label, 27, {103, 156, 168, 13}, 36},             // 43 LblChopConfTOff
    {Kind::Label, 27, {395, 100, 80, 13}, 16},              // 44 LblChopConfSineWaveOffset
    {Kind::Label, 27, {395, 128, 74, 13}, 15},              // 45 LblChopConfFastDecayTime
    {Kind::Page, 20, {0, 0, 0, 0}, 7},                      // 46 TabSmartEn
    {Kind::ComboBox, 46, {12, 16, 85, 21}, 2},              // 47 CbSmartEnSEIMin
    {Kind::ComboBox, 46, {12, 43, 85, 21}, 4},              // 48 CbSmartEnSEDN
    {Kind::SpinBox, 46, {12, 70, 85, 22}, 0, {0, 15, 0}},   // 49 EditSmartEnSEMax
    {Kind::ComboBox, 46, {12, 98, 85, 21}, 4},              // 50 CbSmartEnSEUP
    {Kind::SpinBox, 46, {12, 125, 85, 22}, 0, {0, 15, 0}},  // 51 EditSmartEnSEMin
    {Kind::Label, 46, {103, 19, 227, 13}, 46},              // 52 LblSmartEnSEIMin
    {Kind::Label, 46, {103, 46, 156, 13}, 30},              // 53 LbSmartEnSEDN
    {Kind::Label, 46, {103, 73, 143, 13}, 28},              // 54 LblSmartEnSEMax
    {Kind::Label, 46, {103, 101, 138, 13}, 28},             // 55 LblSmartEnSEUP
    {Kind::Label, 46, {103, 128, 141, 13}, 28},             // 56 LblSmartEnSEMin
    {Kind::Page, 20, {0, 0, 0, 0}, 8},                      // 57 TabSgsConf
    {Kind::CheckBox, 57, {84, 16, 169, 17}, 31},            // 58 CheckSGSConfSFilt
    {Kind::SpinBox, 57, {12, 43, 85, 22}, 0, {-64, 63, 0}}, // 59 EditSGSConfSGT
    {Kind::SpinBox, 57, {12, 70, 85, 22}, 0, {0, 31, 0}},   // 60 EditSGSConfCurrentScale
    {Kind::GroupBox, 57, {308, 56, 185, 96}, 21},           // 61 GrpCurrent
    {Kind::DecimalSpinBox, 61, {99, 16, 62, 22}, 0},        // 62 EditRSense
    {Kind::StaticText, 61, {99, 44, 62, 17}, 3},            // 63 StaticCurrentRMS
    {Kind::StaticText, 61, {99, 67, 62, 17}, 3},            // 64 StaticCurrentPeak
    {Kind::Label, 61, {12, 19, 76, 13}, 14},                // 65 LblRSense
    {Kind::Label, 61, {12, 44, 81, 13}, 16},                // 66 LblCurrentRMS
    {Kind::Label, 61, {12, 67, 83, 13}, 17},                // 67 LblCurrentPeak
    {Kind::Label, 57, {103, 46, 154, 13}, 31},              // 68 LblSGSConfSGT
    {Kind::Label, 57, {103, 73, 85, 13}, 18},               // 69 LblSGSConfCurrentScale
    {Kind::Page, 20, {0, 0, 0, 0}, 7},                      // 70 TabDrvConf
    {Kind::ComboBox, 70, {12, 16, 85, 21}, 4},              // 71 CbDrvConfSLPH
    {Kind::ComboBox, 70, {12, 43, 85, 21}, 4},              // 72 CbDrvConfSLPL
    {Kind::CheckBox, 70, {84, 68, 221, 17}, 40},            // 73 CheckDrvConfDisS2G
    {Kind::ComboBox, 70, {12, 90, 85, 21}, 4},              // 74 CbDrvConfTS2G
    {Kind::CheckBox, 70, {84, 117, 181, 17}, 32},           // 75 CheckDrvConfSDOff
    {Kind::ComboBox, 70, {12, 139, 85, 21}, 2},             // 76 CbDrvConfVSense
    {Kind::ComboBox, 70, {12, 166, 205, 21}, 4},            // 77 CbDrvConfRdSel
    {Kind::CheckBox, 70, {404, 18, 97, 17}, 14},            // 78 CheckDrvConfTestMode
    {Kind::Label, 70, {103, 19, 140, 13}, 30},              // 79 LblDrvConfSLPL
    {Kind::Label, 70, {103, 46, 134, 13}, 29},              // 80 Label16
    {Kind::Label, 70, {103, 93, 176, 13}, 36},              // 81 LblDrvConfTS2G
    {Kind::Label, 70, {103, 142, 258, 13}, 53},             // 82 LblDrvConfVSense
    {Kind::Label, 70, {223, 169, 127, 13}, 26},             // 83 LblDrvConfRdSel
};

// Texts taken one after another from a running text, so that both windows
// draw a like number of distinct glyphs, which the font engine renders one by
// one on the first paint (about 40 on the form's first page): the captions
// from capitals, small letters and signs, as the form's captions run (a
// field's name, then what it does); the values of the read-only fields from
// the few digits that the register display shows at start-up.
class FillerText {
  public:
    explicit FillerText(QString text) : text(std::move(text)) {}

    QString take(int length) {
        QString taken;
        while (taken.size() < length) {
            taken += text[next];
            next = (next + 1) % text.size();
        }
        return taken;
    }

  private:
    QString text;
    qsizetype next = 0;
};

struct Fillers {
    FillerText captions{QStringLiteral("QUICK FOX: jumps over the lazy dog (BROWN WIZARDS) - ")};
    FillerText values{QStringLiteral(" 0000001 0A0C0E08")};
};

// The group boxes' frame as the configurator draws its own: an etched
// rectangle from Qt's drawing helpers, the rest by the application's style.
// Fusion's own frame is a picture, which the configurator never loads.
class EtchedGroupBoxStyle : public QProxyStyle {
  public:
    EtchedGroupBoxStyle() : QProxyStyle(QApplication::style()->name()) {}

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override {
        const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
        if (control != CC_GroupBox || box == nullptr) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        const QRect caption = subControlRect(CC_GroupBox, box, SC_GroupBoxLabel, widget);
        painter->save();
        painter->setClipRegion(QRegion(box->rect) - caption);
        qDrawShadeRect(painter, box->rect.adjusted(0, caption.center().y(), 0, 0), box->palette,
                       true);
        painter->restore();
        QStyleOptionGroupBox rest(*box);
        rest.subControls &= ~SC_GroupBoxFrame;
        QProxyStyle::drawComplexControl(control, &rest, painter, widget);
    }
};

QWidget* makeControl(const Control& row, QWidget* parent, Fillers& filler) {
    switch (row.kind) {
    case Kind::GroupBox:
        return new QGroupBox(filler.captions.take(row.size), parent);
    case Kind::Label:
        return new QLabel(filler.captions.take(row.size), parent);
    case Kind::StaticText: {
        // Selectable, as the register display's fields are; the text comes
        // last, as the form's code sets it.
        auto* text = new QLabel(parent);
        text->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        text->setText(filler.values.take(row.size));
        return text;
    }
    case Kind::LineEdit: {
        auto* edit = new QLineEdit(parent);
        edit->setPlaceholderText(filler.captions.take(row.size));
        return edit;
    }
    case Kind::PushButton:
        return new QPushButton(filler.captions.take(row.size), parent);
    case Kind::CheckBox:
        return new QCheckBox(filler.captions.take(row.size), parent);
    case Kind::ComboBox: {
        auto* list = new QComboBox(parent);
        for (int entry = 1; entry <= row.size; ++entry)
            list->addItem(QStringLiteral("Entry %1").arg(entry));
        return list;
    }
    case Kind::SpinBox: {
        auto* spin = new QSpinBox(parent);
        spin->setMinimum(row.range.minimum);
        spin->setMaximum(row.range.maximum);
        spin->setValue(row.range.value);
        return spin;
    }
    case Kind::DecimalSpinBox: {
        // The sense resistance: twelve decimals, as the configurator's field shows.
        auto* spin = new QDoubleSpinBox(parent);
        spin->setDecimals(12);
        spin->setRange(0.0, 1000.0);
        spin->setSingleStep(0.01);
        spin->setValue(0.33);
        return spin;
    }
    case Kind::TabWidget:
        return new QTabWidget(parent);
    case Kind::Page: {
        auto* page = new QWidget;
        static_cast<QTabWidget*>(parent)->addTab(page, filler.captions.take(row.size));
        return page;
    }
    case Kind::Image: {
        auto* image = new QLabel(parent);
        image->setPixmap(QPixmap(QStringLiteral(":/bare/picture.svg")));
        return image;
    }
    }
    return nullptr;
}

QFont formFont() {
    // The same font as the configurator's, loaded the same way.
    QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/wine/fonts/tahoma.ttf"));
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    font.setLetterSpacing(QFont::PercentageSpacing, 95);
    return font;
}

} // namespace

std::unique_ptr<QWidget> makeBareWindow() {
    auto window = std::make_unique<QWidget>(
        nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                     Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                     Qt::WindowCloseButtonHint);
    window->setWindowTitle(QStringLiteral("Bare Window"));
    window->setFont(formFont());
    auto* groupBoxStyle = new EtchedGroupBoxStyle;
    groupBoxStyle->setParent(window.get());
    std::vector<QWidget*> made;
    Fillers filler;
    // The window's font the application's while the controls are made, as
    // the configurator has it while its form is built.
    const QFont applicationFont = QGuiApplication::font();
    QGuiApplication::setFont(window->font());
    for (const Control& row : Form) {
        QWidget* parent = row.parent < 0 ? window.get() : made[row.parent];
        QWidget* control = makeControl(row, parent, filler);
        if (row.kind != Kind::Page)
            control->setGeometry(row.geometry);
        if (row.kind == Kind::GroupBox)
            control->setStyle(groupBoxStyle);
        made.push_back(control);
    }
    QGuiApplication::setFont(applicationFont);
    window->setFixedSize(537, 388);
    if (const QScreen* screen = window->screen())
        window->move(screen->availableGeometry().center() - window->rect().center());
    return window;
}
