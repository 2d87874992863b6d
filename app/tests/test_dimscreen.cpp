// The log-out dim screen: form, log-in requests, accept and close, and
// what it covers.
#include "dimscreen/clogoutdimwidget.h"
#include "ctestenvironment.h"
#include "cuifxmessagedialog.h"

#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QWidget>
#include <QtTest>

class TestDimScreen : public QObject
{
    Q_OBJECT
private slots:
    void form();
    void loginClicksAndAccept();
    void closeEndsTheProgram();
    void coversTheOwnerAndItsWindows();
};

void TestDimScreen::form()
{
    QWidget owner;
    auto* dim = new CLogoutDimWidget(&owner);
    dim->setProductName(QStringLiteral("Kalvora"));
    QCOMPARE(dim->parentWidget(), &owner);
    QVERIFY(dim->isHidden());
    QCOMPARE(dim->objectName(), QStringLiteral("clogoutdimwidget"));
    const Qt::WindowFlags flags = dim->windowFlags();
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowContextHelpButtonHint)));
    QCOMPARE(dim->findChild<QLabel*>(QStringLiteral("lblProductName"))->text(), QStringLiteral("Kalvora"));
    QCOMPARE(dim->findChild<QLabel*>(QStringLiteral("lblContent"))->text(),
             QStringLiteral("The account has been logged out. Please log in to use the app."));
    auto* button = dim->findChild<QPushButton*>(QStringLiteral("btnLogin"));
    QCOMPARE(button->text(), QStringLiteral("Login"));
    QCOMPARE(button->minimumSize(), QSize(180, 26));
    QCOMPARE(button->maximumSize(), QSize(180, 26));
}

void TestDimScreen::loginClicksAndAccept()
{
    QWidget owner;
    owner.show();
    auto* dim = new CLogoutDimWidget(&owner);
    QSignalSpy requests(dim, &CLogoutDimWidget::signalRequestLogin);
    dim->showDim();
    QVERIFY(dim->isModal());
    QVERIFY(dim->isVisible());
    auto* button = dim->findChild<QPushButton*>(QStringLiteral("btnLogin"));
    button->click();
    button->click();
    button->click();
    QCOMPARE(requests.count(), 3);
    QVERIFY(dim->isVisible());
    QVERIFY(button->isEnabled());

    // Shown again while shown: still the one screen.
    dim->showDim();
    QCOMPARE(owner.findChildren<CLogoutDimWidget*>().size(), 1);

    // Accept hides it without ending the program.
    bool loopEnded = false;
    QTimer::singleShot(0, dim, [dim] { dim->accept(); });
    QTimer::singleShot(300, [&loopEnded] {
        loopEnded = true;
        QCoreApplication::exit(7);
    });
    QCOMPARE(QCoreApplication::exec(), 7);
    QVERIFY(loopEnded);
    QVERIFY(dim->isHidden());
}

void TestDimScreen::closeEndsTheProgram()
{
    QWidget owner;
    owner.show();
    auto* dim = new CLogoutDimWidget(&owner);
    dim->showDim();
    QTimer::singleShot(0, dim, [dim] { dim->close(); });
    QTimer::singleShot(5000, [] { QCoreApplication::exit(9); });
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(dim->isHidden());
}

// Wherever the owner lies, the screen lies over it and follows it; every
// other window gets a cover of its own, also one shown later, a message box
// aside; Escape does not take it away; the next log-in does, covers and all.
void TestDimScreen::coversTheOwnerAndItsWindows()
{
    QWidget owner;
    owner.setGeometry(40, 30, 1200, 760);
    owner.show();
    QDialog editor(&owner);
    editor.setGeometry(900, 500, 500, 400);
    editor.show();
    const auto coverOf = [](QWidget* window) {
        for (QWidget* cover : window->findChildren<QWidget*>(QStringLiteral("wdtLogoutCover"), Qt::FindDirectChildrenOnly))
            if (cover->isVisible() && cover->geometry() == window->rect() && window->children().last() == cover)
                return true;
        return false;
    };
    auto* dim = new CLogoutDimWidget(&owner);
    dim->showDim();
    QVERIFY(dim->frameGeometry().contains(owner.frameGeometry()));
    QVERIFY(coverOf(&owner));
    QVERIFY(coverOf(&editor));
    QVERIFY(!coverOf(dim));

    // Moved and grown: still under the screen; a child added later stays below the cover.
    owner.setGeometry(200, 100, 1400, 1000);
    QTRY_VERIFY(dim->frameGeometry().contains(owner.frameGeometry()));
    new QWidget(&editor); // the editor owns it
    editor.resize(600, 450);
    QVERIFY(coverOf(&editor));

    // Opened while logged out: covered; a message box is not.
    QDialog later(&owner);
    later.show();
    QVERIFY(coverOf(&later));
    CUIFXMessageDialog box(&owner);
    box.show();
    QVERIFY(!coverOf(&box));
    box.hide();

    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(dim, &escape);
    QVERIFY(dim->isVisible());
    QVERIFY(coverOf(&editor));

    dim->accept();
    QVERIFY(dim->isHidden());
    QCOMPARE(owner.findChildren<QWidget*>(QStringLiteral("wdtLogoutCover")).size(), 0);
}

KALVORA_TEST_MAIN(TestDimScreen)
#include "test_dimscreen.moc"
