#include "WindowFixture.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

using ErrorDisplay = WindowFixture;

// A handler that fails (here: its page has lost a control) must not end the
// program: the application shows the error's text and its event loop goes on.
// The handler runs from the event loop through a posted call rather than a
// click: an exception unwinding through Qt's input handling skips the clean-up
// of its locals, which the leak checker would report.
TEST_F(ErrorDisplay, AFailingHandlerShowsItsErrorAndTheWindowGoesOn) {
    delete control<QCheckBox>(QStringLiteral("CheckDrvCtrlDEdge"));

    QString shownError;
    QTimer answer;
    answer.setInterval(10);
    QObject::connect(&answer, &QTimer::timeout, window.get(), [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        answer.stop();
        shownError = box->text();
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    answer.start();
    QMetaObject::invokeMethod(window.get(), &TFormConfigTravik::CbDrvCtrlMResChange,
                              Qt::QueuedConnection);

    ASSERT_TRUE(QTest::qWaitFor([&] { return !shownError.isEmpty(); }));
    EXPECT_TRUE(shownError.contains(QStringLiteral("CheckDrvCtrlDEdge")))
        << shownError.toStdString();
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }));
    EXPECT_EQ(window->DrvCtrl, 0x00008u) << "the failed handler stored nothing";
    ASSERT_NO_FATAL_FAILURE(pickEntry(QStringLiteral("CbSmartEnSEUP"), 3));
    EXPECT_EQ(window->SmartEn, 0xA0060u);
}

} // namespace
