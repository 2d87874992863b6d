// The layout name dialog's suggestions and refusals, and the modality dialog's answers.

#include "clayoutmodalitydialog.h"
#include "clayoutnamedialog.h"
#include "clclayoutitem.h"
#include "modaldriver.h"
#include "ctestenvironment.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

#include <memory>

using namespace kalvora;

namespace {

// Builds layout items from plain names. The items stay owned here and the dialog gets raw
// pointers, so an SEntries must live at least until setLayoutNames has read them.
struct SEntries
{
    // unique_ptr keeps each item at a fixed address when the vector grows, so the pointers in list
    // stay valid.
    std::vector<std::unique_ptr<CLCLayoutItem>> owned;
    QVector<CLCLayoutItem*> list;
    explicit SEntries(const QStringList& names)
    {
        for (const QString& name : names) {
            // The suffix is needed: setLayoutNames cuts the last four characters, so "Ortho.lay"
            // comes back as "Ortho".
            owned.push_back(std::make_unique<CLCLayoutItem>(QStringLiteral("/nonexistent/Custom"), name + QStringLiteral(".lay")));
            list.append(owned.back().get());
        }
    }
};

} // namespace

// A slot ending in _data fills a table, and Qt Test runs the slot of the same name once per row.
class TestLayoutDialogs : public QObject
{
    Q_OBJECT

private slots:
    void suggestion_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("suggested");
        QTest::newRow("none") << QStringList() << "User 2x2";
        QTest::newRow("in order") << QStringList {"User 2x2", "User 2x2 (1)"} << "User 2x2 (2)";
        // Reaches "(2)" because the search starts over after a clash: "(1)" stands before the
        // plain name here.
        QTest::newRow("reversed") << QStringList {"User 2x2 (1)", "User 2x2"} << "User 2x2 (2)";
        // A numbered entry alone does not block the plain name.
        QTest::newRow("gap kept") << QStringList {"User 2x2 (1)"} << "User 2x2";
    }
    void suggestion()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, suggested);
        SEntries entries(names);
        CLayoutNameDialog dialog(CLayoutNameDialog::eAdd);
        dialog.setLayoutNames(entries.list, QString());
        QCOMPARE(dialog.lineEdit()->placeholderText(), suggested);
        // The suggestion is a placeholder, so the field itself stays empty.
        QVERIFY(dialog.lineEdit()->text().isEmpty());
        QCOMPARE(dialog.getLayoutName(), suggested);
    }

    // What OK does with a typed name: accepted, or refused with a warning and left open.
    void accepting_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("warning"); // empty: accepted
        // "User 2x2" is taken here, so the untouched suggestion accepted below is "User 2x2 (1)".
        const QStringList some {"Ortho", "User 2x2"};
        QTest::newRow("suggestion") << some << "" << "";
        // Spaces count as typed text, so no suggestion steps in, and trimming then leaves nothing.
        QTest::newRow("spaces only") << some << "   " << "Please type a layout name";
        QTest::newRow("duplicate") << some << "Ortho" << "A duplicated name exists.";
        QTest::newRow("trimmed duplicate") << some << "  Ortho " << "A duplicated name exists.";
        // The list is compared with regard to case, so this differs from "Ortho".
        QTest::newRow("other case") << some << "ortho" << "";
        QTest::newRow("built-in prefix") << some << "VWR mine" << "A duplicated name exists.";
        // The reserved name is compared without regard to case, unlike the "VWR" prefix.
        QTest::newRow("reserved small") << some << "user_temparovlak.lay" << "A duplicated name exists.";
        QTest::newRow("prefix without entries") << QStringList() << "VWR mine" << "A duplicated name exists.";
        QTest::newRow("reserved without entries") << QStringList() << "User_Temparovlak.lay"
                                                  << "A duplicated name exists.";
        // Both sides of the length limit: this row is the longest name accepted, the next is one
        // too long.
        QTest::newRow("50 characters") << some << QString(50, QLatin1Char('a')) << "";
        QTest::newRow("51 characters") << some << QString(51, QLatin1Char('a'))
                                       << "Maximum number of characters has been exceeded.";
        const QString unsafe = "A layout name cannot begin with a dot or hold any of / \\ : * ? \" < > |.";
        QTest::newRow("slash") << some << "a/b" << unsafe;
        QTest::newRow("dot dot") << some << ".." << unsafe;
        QTest::newRow("leading dot") << some << ".hidden" << unsafe;
        QTest::newRow("colon") << some << "C:x" << unsafe;
        // The tab sits inside the name, where trimming does not reach it, so the control-character
        // test has to catch it.
        QTest::newRow("control") << some << QStringLiteral("a\tb") << unsafe;
    }
    void accepting()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, typed);
        QFETCH(QString, warning);
        SEntries entries(names);
        CLayoutNameDialog dialog(CLayoutNameDialog::eAdd);
        dialog.setLayoutNames(entries.list, QString());
        dialog.lineEdit()->setText(typed);
        dialog.show();
        CModalDriver driver;
        if (!warning.isEmpty())
            driver.expectMessage();
        // The expected message is registered before this call, because the warning comes up inside
        // it.
        dialog.slotAccept();
        if (warning.isEmpty()) {
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QCOMPARE(dialog.getLayoutName(), typed.isEmpty() ? QStringLiteral("User 2x2 (1)") : typed);
        } else {
            // Comparing the whole list also shows that a single check warned, not several in a
            // row.
            QCOMPARE(driver.messageTexts(), QStringList {warning});
            QVERIFY(dialog.isVisible());
        }
    }

    // One dialog goes through two ends of a rename: cancelled by an unchanged name, then accepted
    // with a new one.
    void renaming()
    {
        SEntries entries({"Ortho", "Mine"});
        CLayoutNameDialog dialog(CLayoutNameDialog::eRename);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Rename"));
        dialog.setLayoutNames(entries.list, QStringLiteral("Mine"));
        QCOMPARE(dialog.lineEdit()->text(), QStringLiteral("Mine"));
        QVERIFY(dialog.lineEdit()->placeholderText().isEmpty());
        dialog.show();
        dialog.slotAccept(); // unchanged: a cancel
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // The rejection hid the dialog; the old name and the list from setLayoutNames are still in
        // place for the second run.
        dialog.show();
        dialog.lineEdit()->setText(QStringLiteral("Mine 2"));
        dialog.slotAccept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.getLayoutName(), QStringLiteral("Mine 2"));
    }

    // Clicks the radio buttons by object name and follows the combo box: a modality group refills
    // it, and its current code becomes the answer.
    void modality()
    {
        CLayoutModalityDialog dialog;
        auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("cmbLayoutModality"));
        // Before any click the box is empty yet enabled.
        QVERIFY(combo && combo->isEnabled() && combo->count() == 0);
        QCOMPARE(dialog.getModality(), QStringLiteral("None"));

        dialog.findChild<QRadioButton*>(QStringLiteral("rdoLayoutModalityXray"))->click();
        QCOMPARE(combo->count(), 6);
        QCOMPARE(dialog.getModality(), QStringLiteral("Cephalo_Lateral"));
        combo->setCurrentText(QStringLiteral("Panorama"));
        QCOMPARE(dialog.getModality(), QStringLiteral("Panorama"));

        dialog.findChild<QRadioButton*>(QStringLiteral("rdoLayoutModalityLogo"))->click();
        QCOMPARE(dialog.getModality(), QStringLiteral("Clinic Logo"));
        QVERIFY(!combo->isEnabled());
        QCOMPARE(combo->count(), 0);

        dialog.findChild<QRadioButton*>(QStringLiteral("rdoLayoutModalityPhoto"))->click();
        QCOMPARE(combo->count(), 17);
        // Index 16 is the last of the 17 entries.
        QCOMPARE(combo->itemText(16), QStringLiteral("Intraoral_Bite"));
        dialog.findChild<QRadioButton*>(QStringLiteral("rdoLayoutModalityExtra"))->click();
        QCOMPARE(combo->count(), 15);
        QCOMPARE(dialog.getModality(), QStringLiteral("Extra1"));
        dialog.findChild<QRadioButton*>(QStringLiteral("rdoLayoutModality3DPhoto"))->click();
        QCOMPARE(dialog.getModality(), QStringLiteral("Photo_3D"));
    }
};

KALVORA_TEST_MAIN(TestLayoutDialogs)
#include "test_layoutdialogs.moc"
