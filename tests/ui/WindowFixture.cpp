#include "WindowFixture.h"

#include <QAbstractItemView>
#include <QTabWidget>
#include <QTest>

using travix::RegisterId;
using travix::SettingKind;

void WindowFixture::SetUp() {
    window = std::make_unique<TFormConfigTravik>();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
}

void WindowFixture::TearDown() {
    window.reset();
}

void WindowFixture::showPageOf(QWidget* widget) {
    auto* pages = control<QTabWidget>(QStringLiteral("PageControl"));
    for (int i = 0; i < pages->count(); ++i) {
        if (pages->widget(i)->isAncestorOf(widget)) {
            QTabBar* tabs = pages->tabBar();
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
            ASSERT_EQ(pages->currentIndex(), i);
            return;
        }
    }
}

void WindowFixture::pickEntry(QComboBox* list, int index) {
    ASSERT_NE(list, nullptr);
    showPageOf(list);
    QTest::mouseClick(list, Qt::LeftButton);
    QAbstractItemView* popup = list->view();
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup->isVisible(); }));
    QTest::keyClick(popup, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !popup->isVisible(); }));
    ASSERT_EQ(list->currentIndex(), index);
}

void WindowFixture::clickCheck(QCheckBox* check) {
    ASSERT_NE(check, nullptr);
    showPageOf(check);
    // On the box itself: a short caption leaves the right of a wide control dead.
    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(7, check->height() / 2));
}

void WindowFixture::typeInto(QWidget* field, const QString& typed) {
    ASSERT_NE(field, nullptr);
    showPageOf(field);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, typed);
}

void WindowFixture::setByUser(const travix::Setting& setting, int value) {
    const QString name = QString::fromUtf8(setting.control.data(), setting.control.size());
    switch (setting.kind) {
    case SettingKind::List:
        pickEntry(name, value);
        break;
    case SettingKind::Check:
        if (control<QCheckBox>(name)->isChecked() != (value != 0))
            clickCheck(name);
        break;
    case SettingKind::Spin:
        typeInto(name, QString::number(value));
        break;
    }
}

int WindowFixture::shownValue(const travix::Setting& setting) const {
    const QString name = QString::fromUtf8(setting.control.data(), setting.control.size());
    switch (setting.kind) {
    case SettingKind::List:
        return control<QComboBox>(name)->currentIndex();
    case SettingKind::Check:
        return control<QCheckBox>(name)->isChecked() ? 1 : 0;
    case SettingKind::Spin:
        return control<QSpinBox>(name)->value();
    }
    return 0;
}

std::vector<int> WindowFixture::shownValues(RegisterId id) const {
    std::vector<int> values;
    for (const travix::FieldLayout& layout : travix::registerLayout(id))
        values.push_back(shownValue(layout.setting));
    return values;
}

std::array<travix::RegisterWord, 5> WindowFixture::words() const {
    return {window->DrvCtrl, window->ChopConf, window->SmartEn, window->SgsConf, window->DrvConf};
}

namespace {
const std::array<QString, 5> DisplayRowNames{QStringLiteral("DrvCtrl"), QStringLiteral("ChopConf"),
                                             QStringLiteral("SmartEn"), QStringLiteral("SGSConf"),
                                             QStringLiteral("DrvConf")};
}

QString WindowFixture::hexFieldName(RegisterId id) {
    return QStringLiteral("Static%1Hex").arg(DisplayRowNames[static_cast<std::size_t>(id)]);
}

QString WindowFixture::binaryFieldName(RegisterId id) {
    return QStringLiteral("Static%1Bin").arg(DisplayRowNames[static_cast<std::size_t>(id)]);
}
