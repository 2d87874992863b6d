// The shared progress, question-with-check-box and anonymise dialogs.
#include "hostiletext.h"
#include "ctestenvironment.h"
#include "canonymizepatientinfo.h"
#include "cuimessagedialog.h"
#include "cuiprogressdialog.h"
#include "modaldriver.h"
#include "uifxtypes.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Looks the button up by the object name of its box and returns null when the dialog has no such
// box or the box lacks that standard button. Tests that click the result at once depend on both
// being there.
QPushButton* button(QWidget* dialog, QDialogButtonBox::StandardButton which)
{
    auto* box = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    return box ? box->button(which) : nullptr;
}

} // namespace

// Dialogs that block are driven from the inside: a test hands CModalDriver a callback first, then
// makes the blocking call, and the callback plays the user by setting widgets and clicking a
// button. The progress dialogs are only shown, so those tests act on them directly. Child widgets
// are found by object name, so renaming one in a dialog breaks the lookups here.
class TestDialogs : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once before the other slots, so the resource call is done before the first
    // dialog is built.
    void initTestCase() { kalvoraInitUifxResources(); }

    // With the cancel flag false the user has no way to dismiss the dialog: the button box is
    // hidden, the close hint is missing and Escape does nothing.
    void progressWithoutCancel()
    {
        CUIProgressDialog dialog(QStringLiteral("Saving"), 0, 10, false, nullptr);
        dialog.show();
        QCOMPARE(dialog.objectName(), QStringLiteral("CUIProgressDialog"));
        QCOMPARE(dialog.height(), 155);
        QCOMPARE(dialog.width(), 400);
        QVERIFY(dialog.isModal());
        // The check needs the earlier show(), since a child of a window not yet shown reports
        // itself as not visible in any case.
        QVERIFY(!dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->isVisible());
        QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("lblText"))->text(), QStringLiteral("Saving"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Progress"));
        // The spy has to exist before the key press, because it counts only the signals sent after
        // its creation.
        QSignalSpy rejected(&dialog, &QDialog::rejected);
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QCOMPARE(rejected.count(), 0);
        QVERIFY(dialog.isVisible());

        auto* bar = dialog.findChild<QProgressBar*>(QStringLiteral("prgProgressRate"));
        QCOMPARE(bar->value(), 0);
        dialog.setValue(7);
        QCOMPARE(bar->value(), 7);
        QVERIFY(!bar->isTextVisible());
    }

    // Switching Escape off must leave the Cancel button working. The spy's count adds up over the
    // test, so 0 after Escape and 1 after the click prove that the click alone rejected the
    // dialog. The button row also makes the window 28 pixels higher, 183 against 155.
    void progressCancelButtonButNoEscape()
    {
        CUIProgressDialog dialog(QStringLiteral("Exporting"), 0, 100, true, nullptr);
        dialog.setEscapeCancels(false);
        dialog.show();
        QCOMPARE(dialog.height(), 183);
        QSignalSpy rejected(&dialog, &QDialog::rejected);
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QCOMPARE(rejected.count(), 0);
        QPushButton* cancel = button(&dialog, QDialogButtonBox::Cancel);
        QVERIFY(cancel && cancel->isVisible());
        QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
        cancel->click();
        QCOMPARE(rejected.count(), 1);
    }

    // Built from a parent alone, the dialog keeps Escape as a cancel key. The first argument of
    // finished is the result code, so the test checks both that it is sent once and that it says
    // Rejected.
    void progressEscapeCancels()
    {
        CUIProgressDialog dialog(nullptr);
        dialog.show();
        QSignalSpy finished(&dialog, &QDialog::finished);
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toInt(), int(QDialog::Rejected));
    }

    // A minimum and maximum of 0 put a QProgressBar into its busy state, so the dialog must pass
    // an empty range on unchanged.
    void progressBusyBar()
    {
        CUIProgressDialog dialog(QStringLiteral("Waiting"), 0, 0, false, nullptr);
        auto* bar = dialog.findChild<QProgressBar*>(QStringLiteral("prgProgressRate"));
        QCOMPARE(bar->minimum(), 0);
        QCOMPARE(bar->maximum(), 0);
    }

    // The answer is true only when the box is ticked and OK is pressed; a tick followed by Cancel
    // still counts as no.
    void askWithCheckBox_data()
    {
        QTest::addColumn<bool>("tick");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("result");
        QTest::newRow("ticked, cancel") << true << false << false;
        QTest::newRow("ticked, ok") << true << true << true;
        QTest::newRow("clear, ok") << false << true << false;
    }
    void askWithCheckBox()
    {
        QFETCH(bool, tick);
        QFETCH(bool, ok);
        QFETCH(bool, result);
        CModalDriver driver;
        QString text;
        // Registered before the call below, which does not return until the dialog is closed. A
        // widget with another object name is left untouched and answered with false. The label's
        // text is copied out here because the dialog is created inside the static call and the
        // test holds no pointer to it.
        driver.expect([&](QWidget* widget) {
            if (widget->objectName() != QLatin1String("CUIMessageDialog"))
                return false;
            text = widget->findChild<QLabel*>(QStringLiteral("LblMessageBoxText"))->text();
            widget->findChild<QCheckBox*>(QStringLiteral("chkConfirm"))->setChecked(tick);
            button(widget, ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
            return true;
        });
        QCOMPARE(CUIMessageDialog::askWithCheckBox(QStringLiteral("Title"), QStringLiteral("Go on?"),
                                                   QStringLiteral("Do not show again"), 4),
                 result);
        QCOMPARE(text, QStringLiteral("Go on?"));
    }

    // A hostile name in the question is read as the text it is.
    void askShowsTextAsText()
    {
        QTemporaryDir folder;
        for (const ktest::SHostileName& row : ktest::hostileNames(folder.path())) {
            CModalDriver driver;
            ktest::SShown shown;
            // The label is examined while the dialog is still open, then Cancel lets the loop go
            // on to the next name. A row passes if the text is unchanged, no resource was
            // requested and nothing was taken as markup; otherwise its tag names the failing row.
            driver.expect([&](QWidget* widget) {
                shown = ktest::shownLabel(widget->findChild<QLabel*>(QStringLiteral("LblMessageBoxText")));
                button(widget, QDialogButtonBox::Cancel)->click();
                return true;
            });
            CUIMessageDialog::askWithCheckBox(QStringLiteral("T"), row.name, QStringLiteral("c"), 1);
            QVERIFY2(shown.text == row.name && shown.resources == 0 && !shown.markup, row.tag);
        }
    }

    // Type 3 leaves the icon as it stands. The order 3, 2, 3 shows this from both sides: there is
    // no picture at first, and the one set by type 2 survives the second 3.
    void iconTypes()
    {
        CUIMessageDialog dialog;
        auto* icon = dialog.findChild<QLabel*>(QStringLiteral("LblMessageBoxAlertIcon"));
        dialog.setIconType(3);
        QVERIFY(icon->pixmap(Qt::ReturnByValue).isNull());
        dialog.setIconType(2);
        const QImage warning = icon->pixmap(Qt::ReturnByValue).toImage();
        QVERIFY(!warning.isNull());
        dialog.setIconType(3);
        QCOMPARE(icon->pixmap(Qt::ReturnByValue).toImage(), warning);
    }

    void askHidesButtons()
    {
        CModalDriver driver;
        // Starts as true so that the test fails if the callback never runs.
        bool cancelShown = true;
        driver.expect([&](QWidget* widget) {
            cancelShown = button(widget, QDialogButtonBox::Cancel)->isVisible();
            button(widget, QDialogButtonBox::Ok)->click();
            return true;
        });
        // The last two arguments keep OK and hide Cancel, which is why the callback has to close
        // the dialog with OK.
        CUIMessageDialog::askWithCheckBox(QStringLiteral("T"), QStringLiteral("x"), QStringLiteral("c"), 1, nullptr,
                                          true, false);
        QVERIFY(!cancelShown);
    }

    // Anonymising is the preset, and only OK can change it: "not use" with OK gives false, while
    // the same choice followed by Cancel falls back to true.
    void anonymize_data()
    {
        QTest::addColumn<QString>("radio");
        QTest::addColumn<int>("buttonType");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("anonymized");
        QTest::newRow("ok untouched") << QString() << int(QDialogButtonBox::Ok) << int(QDialog::Accepted) << true;
        QTest::newRow("ok after not use") << QStringLiteral("rdoAnonymizeNotUse") << int(QDialogButtonBox::Ok)
                                          << int(QDialog::Accepted) << false;
        QTest::newRow("cancel after not use") << QStringLiteral("rdoAnonymizeNotUse")
                                              << int(QDialogButtonBox::Cancel) << int(QDialog::Rejected) << true;
    }
    void anonymize()
    {
        QFETCH(QString, radio);
        QFETCH(int, buttonType);
        QFETCH(int, result);
        QFETCH(bool, anonymized);
        CAnonymizePatientInfo dialog;
        QCOMPARE(dialog.objectName(), QStringLiteral("CAnonymizePatientInfo"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Anonymization"));
        QVERIFY(dialog.findChild<QRadioButton*>(QStringLiteral("rdoAnonymizeUse"))->isChecked());
        CModalDriver driver;
        driver.expect([&](QWidget* widget) {
            // An empty name means the user touches no radio button, which tests the preset itself.
            if (!radio.isEmpty())
                widget->findChild<QRadioButton*>(radio)->click();
            button(widget, static_cast<QDialogButtonBox::StandardButton>(buttonType))->click();
            return true;
        });
        QCOMPARE(dialog.exec(), result);
        QCOMPARE(dialog.isAnonymized(), anonymized);
    }

    // Closing the window must act like Cancel: the result is Rejected and the "not use" choice
    // made just before is dropped.
    void anonymizeClosed()
    {
        CAnonymizePatientInfo dialog;
        CModalDriver driver;
        driver.expect([&](QWidget* widget) {
            widget->findChild<QRadioButton*>(QStringLiteral("rdoAnonymizeNotUse"))->click();
            widget->close();
            return true;
        });
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        QVERIFY(dialog.isAnonymized());
    }
};

KALVORA_TEST_MAIN(TestDialogs)
#include "test_dialogs.moc"
