// The log-out dim screen: form, log-in requests, accept and close.
#include "dimscreen/clogoutdimwidget.h"
#include "ctestenvironment.h"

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
};

void TestDimScreen::form()
{
    QWidget owner;
    auto* dim = new CLogoutDimWidget(&owner);
    dim->setProductName(QStringLiteral("Kalvora"));
    QCOMPARE(dim->parentWidget(), &owner);
    QVERIFY(dim->isHidden());
    QCOMPARE(dim->objectName(), QStringLiteral("clogoutdimwidget"));
    QVERIFY(dim->windowState() & Qt::WindowMaximized);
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

KALVORA_TEST_MAIN(TestDimScreen)
#include "test_dimscreen.moc"
