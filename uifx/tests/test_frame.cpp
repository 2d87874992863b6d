// The framework's frame widgets: tab page, workspace and control panel forms,
// the dialog base, the message box in its four uses, the control-panel item
// and the patient line's shortening.
#include "cpatientinformationwidget.h"
#include "ctestenvironment.h"
#include "cuifxcontrolpanel.h"
#include "cuifxcontrolpanelitem.h"
#include "cuifxdialogbase.h"
#include "cuifxmessagedialog.h"
#include "cuifxtabpage.h"
#include "cuifxworkspace.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>

namespace {

// Runs `action` on the message dialog once it is shown modally.
void whenModal(std::function<void(CUIFXMessageDialog*)> action)
{
    // The message box functions block in an event loop of their own, so the action has to be set
    // up before the call and is started by a timer inside that loop.
    auto* timer = new QTimer(qApp);
    timer->setInterval(5);
    // The timer fires after whenModal() has returned, so timer and action are captured by value.
    // Callers may still capture their locals by reference, because the blocking call runs while
    // those locals are alive.
    QObject::connect(timer, &QTimer::timeout, [timer, action]() {
        auto* dialog = qobject_cast<CUIFXMessageDialog*>(QApplication::activeModalWidget());
        // Until a visible message dialog is the active modal widget, the timer just tries again 5
        // ms later.
        if (!dialog || !dialog->isVisible())
            return;
        // The timer stops before the action runs: an action that processes events, as in
        // escapeKey(), would otherwise be started a second time. It is deleted later because its
        // own signal is still being delivered.
        timer->stop();
        timer->deleteLater();
        action(dialog);
    });
    timer->start();
}

// Returns the first button whose text matches exactly, or null if none does. Callers click the
// result directly, so the text they pass must be the one on the button.
QPushButton* buttonWithText(CUIFXMessageDialog* dialog, const QString& text)
{
    for (QAbstractButton* button : dialog->buttonBox()->buttons()) {
        if (button->text() == text)
            return qobject_cast<QPushButton*>(button);
    }
    return nullptr;
}

// Index of a widget in a grid layout: row, column, row span, column span.
QVector<int> gridPlace(QGridLayout* grid, QWidget* widget)
{
    // indexOf() gives -1 for a widget that is not in this grid. The place then stays {-1, -1, -1,
    // -1} and fails the comparison.
    const int index = grid->indexOf(widget);
    int row = -1, column = -1, rowSpan = -1, columnSpan = -1;
    if (index >= 0)
        grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
    return {row, column, rowSpan, columnSpan};
}

} // namespace

// Drives the frame widgets through their public calls and finds inner widgets by object name, so
// those names and the grid places are part of what is checked. The form tests mostly inspect a
// widget without showing it, while the message box tests go through whenModal(), which acts on the
// dialog while the tested call blocks. The patient line tests fix the font first, because their
// expected cuts depend on measured text widths.
class TestFrame : public QObject
{
    Q_OBJECT
private slots:
    void tabPageForm()
    {
        CUIFXTabPage page;
        QCOMPARE(page.objectName(), QStringLiteral("CUIFXTabPage"));
        QCOMPARE(page.minimumWidth(), 1200);
        QCOMPARE(page.windowTitle(), QStringLiteral("Form"));
        auto* grid = page.findChild<QGridLayout*>(QStringLiteral("gridLayout"));
        QVERIFY(grid);
        struct SArea {
            const char* name = nullptr;
            QVector<int> place;
        };
        // Places are row, column, row span and column span. The control panel fills column 0 over
        // both rows, toolbar and patient line share the top row, and the workspace lies under both
        // with a column span of 2.
        const SArea areas[] = {{"wdgPatientInfo", {0, 2, 1, 1}},
                               {"wdgControlPanel", {0, 0, 2, 1}},
                               {"wdgMainToolbar", {0, 1, 1, 1}},
                               {"wdgMainWorkspace", {1, 1, 1, 2}}};
        for (const SArea& area : areas) {
            auto* widget = page.findChild<QWidget*>(QLatin1String(area.name));
            QVERIFY2(widget, area.name);
            QCOMPARE(gridPlace(grid, widget), area.place);
        }
        QCOMPARE(page.findChild<QWidget*>(QStringLiteral("wdgControlPanel"))->maximumWidth(), 300);
        QCOMPARE(page.findChild<QWidget*>(QStringLiteral("wdgMainToolbar"))->maximumHeight(), 48);
        QCOMPARE(page.findChild<QWidget*>(QStringLiteral("wdgPatientInfo"))->maximumHeight(), 48);

        // Null widgets change nothing.
        auto* toolbarGrid = page.findChild<QGridLayout*>(QStringLiteral("grlMainToolbar"));
        // The null calls come before any real widget is set, so a count of 0 shows that no empty
        // entry was added.
        page.setToolBar(nullptr);
        page.setControlPanel(nullptr);
        page.setWorkspace(nullptr);
        QCOMPARE(toolbarGrid->count(), 0);
        QCOMPARE(page.findChild<QGridLayout*>(QStringLiteral("grlControlPanel"))->count(), 0);
        QCOMPARE(page.findChild<QGridLayout*>(QStringLiteral("grlMainWorkspace"))->count(), 0);
        auto* bar = new QLabel;
        // The label is reparented to wdgMainToolbar, which from then on deletes it, so the test
        // does not.
        page.setToolBar(bar);
        QCOMPARE(toolbarGrid->count(), 1);
        QCOMPARE(bar->parentWidget()->objectName(), QStringLiteral("wdgMainToolbar"));

        // The patient line starts with the prompt; an age masked to "*" shows "*Y".
        CPatientInformationWidget* info = page.getPatientInformationWidget();
        QCOMPARE(info->getFirstText(), QStringLiteral("Please select a patient."));
        QCOMPARE(info->getTextFont(0).pixelSize(), 16);
        QCOMPARE(info->getTextFont(0).weight(), 75);
        page.setPatientInfo(QStringLiteral("C1"), QStringLiteral("A B"), QStringLiteral("*"));
        QCOMPARE(info->getThirdText(), QStringLiteral("*Y"));
        // An empty first text means no patient: the prompt comes back and the name and age passed
        // along are dropped.
        page.setPatientInfo(QString(), QStringLiteral("A B"), QStringLiteral("3"));
        QCOMPARE(info->getFirstText(), QStringLiteral("Please select a patient."));
        QVERIFY(info->getSecondText().isEmpty() && info->getThirdText().isEmpty());

        // The signal has to hand on the very event object it received, once. Comparing pointers is
        // enough, as sendEvent() delivers directly and the event outlives the comparison.
        QList<QResizeEvent*> resized;
        connect(&page, &CUIFXTabPage::signalResizeTabPage, this, [&](QResizeEvent* e) { resized << e; });
        QResizeEvent event(QSize(1300, 900), QSize(1200, 803));
        QApplication::sendEvent(&page, &event);
        QCOMPARE(resized, QList<QResizeEvent*>({&event}));
    }

    void workspaceForm()
    {
        CUIFXWorkspace workspace;
        QCOMPARE(workspace.objectName(), QStringLiteral("CUIFXWorkspace"));
        auto* grid = workspace.findChild<QGridLayout*>(QStringLiteral("gridLayout"));
        auto* side = workspace.findChild<QWidget*>(QStringLiteral("wdgControlPanelSub"));
        QCOMPARE(gridPlace(grid, workspace.getWidgetArea()), QVector<int>({0, 1, 1, 1}));
        QCOMPARE(gridPlace(grid, side), QVector<int>({0, 2, 1, 1}));
        QCOMPARE(workspace.getWidgetArea()->objectName(), QStringLiteral("wdgTabWorkspace"));
        QCOMPARE(side->minimumWidth(), 240);
        QCOMPARE(side->maximumWidth(), 320);
        workspace.setWidget(nullptr);
        workspace.setControlPanel(nullptr);
        QCOMPARE(workspace.findChild<QGridLayout*>(QStringLiteral("grlTabWorkspace"))->count(), 0);
        QCOMPARE(workspace.findChild<QGridLayout*>(QStringLiteral("grlControlPanelSub"))->count(), 0);
        // One call sets both limits, turning the range of 240 to 320 into a fixed width of 260.
        workspace.setControlPanelWidth(260);
        QCOMPARE(side->minimumWidth(), 260);
        QCOMPARE(side->maximumWidth(), 260);
        // isVisible() is true only when the parents are shown as well, so without this the check
        // for the visible side panel could not pass.
        workspace.show();
        workspace.setControlPanelVisible(false);
        QVERIFY(!side->isVisible());
        workspace.setControlPanelVisible(true);
        QVERIFY(side->isVisible());
    }

    void controlPanelScrollBar_data()
    {
        QTest::addColumn<bool>("alwaysOff");
        QTest::newRow("default") << false;
        QTest::newRow("always off") << true;
    }

    void controlPanelScrollBar()
    {
        QFETCH(bool, alwaysOff);
        CUIFXControlPanel panel;
        QCOMPARE(panel.objectName(), QStringLiteral("CUIFXControlPanel"));
        // Ten items of 80 pixels need at least 800, far more than the panel's height of 300, so
        // there is something to scroll.
        for (int i = 0; i < 10; ++i) {
            auto* item = new QLabel(QStringLiteral("item %1").arg(i));
            item->setFixedHeight(80);
            panel.addItem(item);
            QCOMPARE(item->parentWidget()->objectName(), QStringLiteral("scrollAreaControllPanel"));
        }
        // A null item is accepted and leaves the panel usable.
        panel.addItem(nullptr);
        panel.addStretch();
        if (alwaysOff)
            panel.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        panel.resize(300, 300);
        panel.show();
        // The layout and the scroll range are settled only once the panel is on screen, so the bar
        // is read after this wait.
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QScrollBar* bar = panel.getScrollArea()->verticalScrollBar();
        QCOMPARE(bar->contextMenuPolicy(), Qt::NoContextMenu);
        QCOMPARE(panel.getScrollArea()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        // The content overflows in both rows, so a hidden bar here comes from the policy and not
        // from a lack of items.
        if (alwaysOff) {
            QVERIFY(!bar->isVisible());
        } else {
            QVERIFY(bar->isVisible());
            QVERIFY(bar->maximum() > 0);
            // On the left edge.
            QVERIFY(bar->mapTo(&panel, QPoint(0, 0)).x() < 10);
        }
    }

    void dialogBaseAndButtons()
    {
        CUIFXDialogBase dialog;
        QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
        QVERIFY(dialog.windowFlags() & Qt::CustomizeWindowHint);
        QCOMPARE(QString::fromLatin1(dialog.getOwner()), QStringLiteral("CommonModule"));
        // The owner is compared as text and not by pointer, so the test does not depend on whether
        // the string is copied.
        dialog.setOwner("Patient");
        QCOMPARE(QString::fromLatin1(dialog.getOwner()), QStringLiteral("Patient"));

        QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help);
        // Every text is overwritten first, so a right text afterwards can only come from
        // translateButtonBox(). The Help button keeps its "x", which shows that it is left alone.
        for (QAbstractButton* button : box.buttons())
            button->setText(QStringLiteral("x"));
        dialog.translateButtonBox(&box);
        QCOMPARE(box.button(QDialogButtonBox::Ok)->text(), QStringLiteral("OK"));
        QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancel"));
        QCOMPARE(box.button(QDialogButtonBox::Help)->text(), QStringLiteral("x"));

        // The base has its own meta-object: a plain dialog is not one.
        QDialog plain;
        QVERIFY(!qobject_cast<CUIFXDialogBase*>(&plain));
        // The cast starts from a QDialog pointer, so the type is found at run time through the
        // meta-object.
        QVERIFY(qobject_cast<CUIFXDialogBase*>(static_cast<QDialog*>(&dialog)));
        QCOMPARE(QString::fromLatin1(dialog.metaObject()->className()), QStringLiteral("CUIFXDialogBase"));

        CUIFXControlPanelitem item;
        QCOMPARE(item.objectName(), QStringLiteral("CUIFXControlPanelitem"));
        QCOMPARE(item.size(), QSize(236, 235));
        auto* inner = item.findChild<QWidget*>(QStringLiteral("verticalLayoutWidget"));
        QVERIFY(inner);
        QCOMPARE(inner->geometry(), QRect(0, 0, 231, 231));
        QCOMPARE(inner->layout()->objectName(), QStringLiteral("vboxLayout"));
    }

    void messageDialogForm()
    {
        CUIFXMessageDialog dialog;
        QCOMPARE(dialog.objectName(), QStringLiteral("CUIFXMessageDialog"));
        QCOMPARE(dialog.minimumWidth(), 500);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Dialog"));
        QCOMPARE(dialog.textLabel()->objectName(), QStringLiteral("LblMessageBoxText"));
        QCOMPARE(dialog.textLabel()->text(), QStringLiteral("Message text here~~"));
        QVERIFY(dialog.textLabel()->wordWrap());
        QCOMPARE(dialog.iconLabel()->objectName(), QStringLiteral("LblMessageBoxAlertIcon"));
        QCOMPARE(dialog.iconLabel()->size(), QSize(48, 48));
        QCOMPARE(dialog.checkBox()->objectName(), QStringLiteral("chkBox"));
        // The dialog is never shown here, so isVisible() would be false for every child.
        // isHidden() tells whether the check box itself was hidden.
        QVERIFY(dialog.checkBox()->isHidden());
        QCOMPARE(dialog.buttonBox()->objectName(), QStringLiteral("buttonBox"));
        QVERIFY(dialog.buttonBox()->centerButtons());
        QVERIFY(dialog.buttonBox()->button(QDialogButtonBox::Ok));
        QVERIFY(dialog.buttonBox()->button(QDialogButtonBox::Cancel));
        QVERIFY(dialog.findChild<QWidget*>(QStringLiteral("WdgDialogCenter")));
    }

    void messageIcons_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("resource");
        // Types 2 and 3 share the warning picture, while 0 and 5, on either side of the known
        // types, give no icon.
        QTest::newRow("0 none") << 0 << QString();
        QTest::newRow("1 information") << 1 << ":/images/ic/ic_messageinfo.png";
        QTest::newRow("2 warning") << 2 << ":/images/ic/ic_messagewarning.png";
        QTest::newRow("3 warning") << 3 << ":/images/ic/ic_messagewarning.png";
        QTest::newRow("4 question") << 4 << ":/images/ic/ic_messagequestion.png";
        QTest::newRow("5 none") << 5 << QString();
    }

    void messageIcons()
    {
        QFETCH(int, type);
        QFETCH(QString, resource);
        CUIFXMessageDialog dialog;
        dialog.setIconType(type);
        // Qt::ReturnByValue selects the overload that returns a pixmap and not a pointer. A label
        // without a picture then gives a null pixmap.
        const QPixmap shown = dialog.iconLabel()->pixmap(Qt::ReturnByValue);
        if (resource.isEmpty()) {
            QVERIFY(shown.isNull());
        } else {
            QVERIFY(!shown.isNull());
            // QPixmap has no comparison of its own, so the pixels are compared as images.
            QCOMPARE(shown.toImage(), QPixmap(resource).toImage());
        }
    }

    void messageBoxResults_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("press"); // a button's text, or "close"
        QTest::addColumn<int>("result");
        // Only OK gives 1. Cancel and closing the window both give 0, so a caller cannot tell
        // those two apart.
        QTest::newRow("ok pressed") << true << false << "OK" << 1;
        QTest::newRow("ok only, window closed") << true << false << "close" << 0;
        QTest::newRow("cancel pressed") << true << true << "Cancel" << 0;
        QTest::newRow("no buttons, window closed") << false << false << "close" << 0;
    }

    void messageBoxResults()
    {
        QFETCH(bool, ok);
        QFETCH(bool, cancel);
        QFETCH(QString, press);
        QFETCH(int, result);
        // A failed comparison inside the lambda leaves only the lambda. This flag is set after the
        // comparisons, so the check at the end shows that the action ran and got past them.
        bool checked = false;
        whenModal([&](CUIFXMessageDialog* dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("WARNING"));
            QCOMPARE(dialog->textLabel()->text(), QStringLiteral("Something happened."));
            QCOMPARE(dialog->buttonBox()->button(QDialogButtonBox::Ok)->isVisible(), ok);
            QCOMPARE(dialog->buttonBox()->button(QDialogButtonBox::Cancel)->isVisible(), cancel);
            checked = true;
            if (press == QLatin1String("close"))
                dialog->close();
            else
                buttonWithText(dialog, press)->click();
        });
        // Blocks until the action above has closed the box, then returns its result. The 2 selects
        // the warning icon.
        QCOMPARE(kalvora::showMessageBox(QStringLiteral("WARNING"), QStringLiteral("Something happened."), 2,
                                         nullptr, ok, cancel, false),
                 result);
        QVERIFY(checked);
    }

    void customButtonsReturnTheirRole_data()
    {
        QTest::addColumn<QString>("press");
        QTest::addColumn<int>("result");
        // Yes gives 1 and no gives 0, while the destructive role comes back as its own enum value,
        // 2. Closing the window counts as no.
        QTest::newRow("yes") << "Keep" << 1;
        QTest::newRow("no") << "Drop" << 0;
        QTest::newRow("destructive") << "Erase" << 2;
        QTest::newRow("window closed") << "close" << 0;
    }

    void customButtonsReturnTheirRole()
    {
        QFETCH(QString, press);
        QFETCH(int, result);
        const kalvora::MessageButtons buttons = {{QStringLiteral("Keep"), QDialogButtonBox::YesRole},
                                                 {QStringLiteral("Drop"), QDialogButtonBox::NoRole},
                                                 {QStringLiteral("Erase"), QDialogButtonBox::DestructiveRole}};
        whenModal([&](CUIFXMessageDialog* dialog) {
            // The standard buttons still exist beside the custom ones, so they have to be hidden
            // and not merely missing.
            QVERIFY(dialog->buttonBox()->button(QDialogButtonBox::Ok)->isHidden());
            QVERIFY(dialog->buttonBox()->button(QDialogButtonBox::Cancel)->isHidden());
            // The title bar offers no close button by default, yet close() must still end the box
            // with 0.
            QVERIFY(!(dialog->windowFlags() & Qt::WindowCloseButtonHint));
            if (press == QLatin1String("close"))
                dialog->close();
            else
                buttonWithText(dialog, press)->click();
        });
        QCOMPARE(kalvora::showMessageBoxEx(QStringLiteral("MESSAGE"), QStringLiteral("Keep it?"), 4, buttons), result);
    }

    // Escape on each kind of box, pressed on its focused button: it closes
    // (result 0) where the box offers closing or a rejecting button, and does
    // nothing where only answers are offered; never an answer itself.
    void escapeKey_data()
    {
        QTest::addColumn<QStringList>("buttons"); // "text:role"; empty: the standard OK (and Cancel)
        QTest::addColumn<bool>("cancel");         // the standard Cancel, or the window's close button
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QString>("then");        // pressed when Escape left the box open
        QTest::addColumn<int>("result");
        const int yes = QDialogButtonBox::YesRole;
        const int no = QDialogButtonBox::NoRole;
        const int action = QDialogButtonBox::ActionRole;
        const int reject = QDialogButtonBox::RejectRole;
        const int accept = QDialogButtonBox::AcceptRole;
        // Packs a button into one string so that a row can carry a list of them: "No" with
        // ActionRole becomes "No:3".
        const auto entry = [](const char* text, int role) { return QStringLiteral("%1:%2").arg(QLatin1String(text)).arg(role); };
        QTest::newRow("ok only") << QStringList() << false << true << QString() << 0;
        QTest::newRow("ok and cancel") << QStringList() << true << true << QString() << 0;
        QTest::newRow("yes, no, cancel with a close button")
            << QStringList {entry("Yes", yes), entry("No", action), entry("Cancel", reject)} << true << true << QString() << 0;
        QTest::newRow("yes, no, cancel") << QStringList {entry("Yes", yes), entry("No", action), entry("Cancel", reject)}
                                         << false << true << QString() << 0;
        // NoRole counts as rejecting, so Escape may close this box. The next row gives the same
        // text ActionRole, which makes it an answer that Escape must not choose.
        QTest::newRow("yes and a no that rejects") << QStringList {entry("Yes", yes), entry("No", no)} << false << true
                                                   << QString() << 0;
        // Escape leaves this box open, so "No" is pressed afterwards and the result is its role
        // value, 3.
        QTest::newRow("yes and no only") << QStringList {entry("Yes", yes), entry("No", action)} << false << false
                                         << QStringLiteral("No") << action;
        // An accepting button is no way out for Escape either. Pressed afterwards, it gives 1 and
        // not its role value, 0.
        QTest::newRow("ok of its own only") << QStringList {entry("OK", accept)} << false << false << QStringLiteral("OK") << 1;
    }

    void escapeKey()
    {
        QFETCH(QStringList, buttons);
        QFETCH(bool, cancel);
        QFETCH(bool, closes);
        QFETCH(QString, then);
        QFETCH(int, result);
        bool stayed = false;
        whenModal([&](CUIFXMessageDialog* dialog) {
            // Without a focused child the key goes to the dialog itself.
            QWidget* focused = dialog->focusWidget();
            QTest::keyClick(focused ? focused : dialog, Qt::Key_Escape);
            // Lets pending events run, so that a close started by the key is finished before the
            // visibility is read.
            QCoreApplication::processEvents();
            stayed = dialog->isVisible();
            // A box that stays open must be ended here or the blocking call would never return. If
            // the row names no button, done(-1) ends it, and the comparison of stayed with closes
            // then fails.
            if (stayed)
                then.isEmpty() ? dialog->done(-1) : buttonWithText(dialog, then)->click();
        });
        int answer = -1;
        if (buttons.isEmpty()) {
            answer = kalvora::showMessageBox(QStringLiteral("WARNING"), QStringLiteral("Something happened."), 2, nullptr,
                                             true, cancel);
        } else {
            // Unpacks the strings again: from "No:3", section 0 is the text and section 1 the role
            // number.
            kalvora::MessageButtons custom;
            for (const QString& button : buttons)
                custom.append({button.section(QLatin1Char(':'), 0, 0),
                               QDialogButtonBox::ButtonRole(button.section(QLatin1Char(':'), 1).toInt())});
            answer = kalvora::showMessageBoxEx(QStringLiteral("MESSAGE"), QStringLiteral("Keep it?"), 1, custom, nullptr,
                                               cancel);
        }
        // This comes before the result, so a box that wrongly stayed open is reported as such and
        // not as an odd answer.
        QCOMPARE(stayed, !closes);
        QCOMPARE(answer, result);
    }

    void checkBoxStateOnlyOnAccept_data()
    {
        QTest::addColumn<QString>("press");
        QTest::addColumn<bool>("expected");
        QTest::newRow("ok writes the state") << "OK" << true;
        QTest::newRow("cancel keeps the flag") << "Cancel" << false;
    }

    void checkBoxStateOnlyOnAccept()
    {
        QFETCH(QString, press);
        QFETCH(bool, expected);
        // The flag starts false and the box is ticked before either button is pressed, so it can
        // turn true only if the call writes it back.
        bool state = false;
        whenModal([&](CUIFXMessageDialog* dialog) {
            QVERIFY(dialog->checkBox()->isVisible());
            QCOMPARE(dialog->checkBox()->text(), QStringLiteral("Do not show again"));
            dialog->checkBox()->setChecked(true);
            buttonWithText(dialog, press)->click();
        });
        kalvora::showMessageBoxWithCheckBox(QStringLiteral("INFORMATION"), QStringLiteral("Note."),
                                            QStringLiteral("Do not show again"), 1, &state, nullptr, true, true);
        QCOMPARE(state, expected);
    }

    void timedMessageClosesItself()
    {
        qputenv("KALVORA_WAIT_TIMEDMESSAGE", "150");
        // Starts true so that the test also fails if the action never ran. The action only looks
        // and closes nothing, so the call returns only if the message closes by itself.
        bool sawButtons = true;
        whenModal([&](CUIFXMessageDialog* dialog) {
            sawButtons = dialog->buttonBox()->button(QDialogButtonBox::Ok)->isVisible()
                         || dialog->buttonBox()->button(QDialogButtonBox::Cancel)->isVisible();
        });
        QElapsedTimer clock;
        clock.start();
        kalvora::showTimedMessageBox(QStringLiteral("INFORMATION"), QStringLiteral("Saved."), 1, nullptr, 1000.0f);
        // The bound of 100 ms lies below both the 150 in the variable and the 1000 passed in. It
        // shows that the message stayed up for a while and leaves room for a timer that fires a
        // little early.
        QVERIFY(clock.elapsed() >= 100);
        QVERIFY(!sawButtons);
        // The environment belongs to the whole process, so the variable is removed before the next
        // test.
        qunsetenv("KALVORA_WAIT_TIMEDMESSAGE");
    }

    void patientLineShortening_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("elided");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QStringList>("shown");
        // The tooltip holds all three texts uncut, one per line, whichever of them was shortened.
        const QString all = QStringLiteral("CHART-0001\nJohnathan Smithington\n42Y");
        QTest::newRow("all fit") << 900 << false << QString()
                                 << QStringList {"CHART-0001", "Johnathan Smithington", "42Y"};
        // Short of room for the age: the name gives way with dots, the age stays.
        QTest::newRow("name shortened, age kept") << -1 << true << all
                                                  << QStringList {"CHART-0001", "Johnathan Smith...", "42Y"};
        // Once the first text has to be cut, the name and the age are not shown at all.
        QTest::newRow("first shortened") << 60 << true << all << QStringList {"CH..."};
        // With no room for any text nothing is shown, and this does not count as shortened, so
        // there is no tooltip either.
        QTest::newRow("too narrow to paint") << 15 << false << QString() << QStringList();
    }

    void patientLineShortening()
    {
        QFETCH(int, width);
        QFETCH(bool, elided);
        QFETCH(QString, tip);
        QFETCH(QStringList, shown);
        // The host is declared before the line, so the line is destroyed first and leaves its
        // parent. The other way round, the host would delete an object on the stack.
        QWidget host;
        CPatientInformationWidget line(&host, true);
        line.setFontFamily(QStringLiteral("DejaVu Sans"));
        line.setPatientInfo(QStringLiteral("CHART-0001"), QStringLiteral("Johnathan Smithington"),
                            QStringLiteral("42Y"));
        // A negative width marks a row whose width depends on the font and so can only be worked
        // out here, after the font and the texts are set.
        if (width < 0) {
            // Room for the first two texts and the gap, not for the third.
            const int w1 = QFontMetrics(line.getTextFont(0)).horizontalAdvance(line.getFirstText());
            const int w2 = QFontMetrics(line.getTextFont(1)).horizontalAdvance(line.getSecondText());
            // With advances of 110 and 240, for example, the line becomes 375 pixels wide.
            width = w1 + w2 + 7 + 16 + 2;
        }
        // resize() cannot go below the minimum width, so that limit is lifted for the narrow rows.
        line.setMinimumWidth(0);
        line.resize(width, 51);
        // grab() makes the line paint itself although it is never shown, so the state read below
        // belongs to the new width.
        line.grab();
        QCOMPARE(line.isElided(), elided);
        // isVisibleTo() asks whether the area would be visible if the line were shown. isVisible()
        // would be false in every row.
        QCOMPARE(line.getToolTipArea()->isVisibleTo(&line), elided);
        if (elided)
            QCOMPARE(line.getToolTipArea()->toolTip(), tip);
        QCOMPARE(line.getShownTexts(), shown);
    }

    void shortenText()
    {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(18);
        const QFontMetrics metrics(font);
        const QString text = QStringLiteral("Abcdefghij");
        // The width is exactly that of the expected text, so a result that just fits must be
        // accepted and not cut once more.
        const QString shortened = CPatientInformationWidget::shortenText(text, font, metrics.horizontalAdvance("Abc..."));
        QCOMPARE(shortened, QStringLiteral("Abc..."));
        QCOMPARE(CPatientInformationWidget::shortenText(text, font, 0), QString());
        // When not even three dots fit, the dots themselves are cut: room for two and one pixel
        // more gives "..".
        QCOMPARE(CPatientInformationWidget::shortenText(text, font, metrics.horizontalAdvance("..") + 1), QStringLiteral(".."));
    }

    void patientLineFonts()
    {
        CPatientInformationWidget line(nullptr, false);
        QVERIFY(line.getFirstText().isEmpty());
        QCOMPARE(line.height(), 51);
        QCOMPARE(line.getTextColor(), QColor(Qt::white));
        // The size lasts only until the next setFontFamily(), which brings back 18, 22 and 22
        // pixels. A caller that wants its own size has to set the family first.
        line.setFontSize(16, true);
        QCOMPARE(line.getTextFont(2).pixelSize(), 16);
        line.setFontFamily(QStringLiteral("DejaVu Sans"));
        QCOMPARE(line.getTextFont(0).pixelSize(), 18);
        QCOMPARE(line.getTextFont(1).pixelSize(), 22);
        QCOMPARE(line.getTextFont(2).pixelSize(), 22);
        QCOMPARE(line.getTextFont(1).weight(), 75);
        QCOMPARE(line.getToolTipArea()->styleSheet(), QStringLiteral("font-family: DejaVu Sans; font-size: 12px;"));
        line.setTextColor(Qt::red);
        // Resetting returns to the initial white and not to a colour set before.
        line.resetTextColor();
        QCOMPARE(line.getTextColor(), QColor(Qt::white));
    }
};

// Widgets need a QApplication, so this test does not use the guiless main.
KALVORA_TEST_MAIN(TestFrame)
#include "test_frame.moc"
