// The print options dialog, driven by clicks as the user drives it.

#include "cprintchartwithimagedialog.h"
#include "ctestenvironment.h"

#include "hub/ccommonstore.h"
#include "settings/csettingdata.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <memory>

// Checks which choices the dialog opens with, when its OK button is enabled and what it reports
// after being closed. init puts a fresh settings object into the global store before each test or
// data row, and cleanup takes it out again. Tests that need certain stored choices call store()
// before they create the dialog, then work its widgets through ui() and read the outcome from the
// dialog's getters.
class TestPrintOptions : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void storedChoices_data();
    void storedChoices();
    void okFollowsChoices();
    void exportMode();
    void acceptStoresChoicesOnly();
    void cancelKeepsChoices();

private:
    void store(bool withChart, bool withImage);
    // Owned here, while the store is handed the raw pointer. The store therefore has to be set to
    // null before this object is replaced or destroyed.
    std::unique_ptr<kalvora::CSettingData> m_settings;
};

void TestPrintOptions::init()
{
    // Deletes the settings of the preceding test, which cleanup has already taken out of the
    // store.
    m_settings.reset(new kalvora::CSettingData(nullptr));
    kalvora::CCommonstore::getInstance().setSettingData(m_settings.get());
}

// QtTest calls this after a failed test too, so the pointer does not stay behind in the store.
void TestPrintOptions::cleanup()
{
    kalvora::CCommonstore::getInstance().setSettingData(nullptr);
}

void TestPrintOptions::store(bool withChart, bool withImage)
{
    m_settings->getLocalSettingData()->setPrintAnalysisWithChart(withChart);
    m_settings->getLocalSettingData()->setPrintAnalysisWithImage(withImage);
}

void TestPrintOptions::storedChoices_data()
{
    QTest::addColumn<bool>("storedChart");
    QTest::addColumn<bool>("storedImage");
    QTest::addColumn<bool>("chart");
    QTest::addColumn<bool>("image");
    // With nothing stored the chart is expected to be checked, which leaves OK enabled.
    // okFollowsChoices starts from this state.
    QTest::newRow("both off: the chart") << false << false << true << false;
    QTest::newRow("image only") << false << true << false << true;
    QTest::newRow("both") << true << true << true << true;
}

void TestPrintOptions::storedChoices()
{
    QFETCH(bool, storedChart);
    QFETCH(bool, storedImage);
    QFETCH(bool, chart);
    QFETCH(bool, image);
    store(storedChart, storedImage);
    CPrintChartWithImageDialog dialog(CPrintChartWithImageDialog::ePrint);
    QCOMPARE(dialog.ui()->chkAnalysisChart->isChecked(), chart);
    QCOMPARE(dialog.ui()->grbAnalysisImage->isChecked(), image);
    QVERIFY(dialog.ui()->rdoFitonA4Paper->isChecked());
    QVERIFY(dialog.ui()->buttonBox->button(QDialogButtonBox::Ok)->isEnabled());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Print"));
    // A checkable group box disables its children while it is unchecked, so the image is switched
    // on before the button for the actual size is looked at.
    dialog.ui()->grbAnalysisImage->setChecked(true);
    QVERIFY(dialog.ui()->rdoActualImageSize->isEnabled());
    QCOMPARE(dialog.width(), 414);
}

void TestPrintOptions::okFollowsChoices()
{
    store(false, false);
    CPrintChartWithImageDialog dialog(CPrintChartWithImageDialog::ePrint);
    dialog.show();
    QPushButton* ok = dialog.ui()->buttonBox->button(QDialogButtonBox::Ok);
    // The dialog opened with the chart checked, so this click clears it and leaves nothing chosen.
    dialog.ui()->chkAnalysisChart->click();
    QVERIFY(!dialog.ui()->chkAnalysisChart->isChecked());
    QVERIFY(!ok->isEnabled());
    dialog.ui()->grbAnalysisImage->setChecked(true);
    // setChecked emits toggled but not clicked, so clicked is emitted by hand for whatever listens
    // to it.
    emit dialog.ui()->grbAnalysisImage->clicked(true);
    QVERIFY(ok->isEnabled());
    dialog.ui()->grbAnalysisImage->setChecked(false);
    emit dialog.ui()->grbAnalysisImage->clicked(false);
    QVERIFY(!ok->isEnabled());
    dialog.ui()->chkAnalysisChart->click();
    QVERIFY(ok->isEnabled());
}

void TestPrintOptions::exportMode()
{
    CPrintChartWithImageDialog dialog(CPrintChartWithImageDialog::eExport);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Export"));
    // Checking the image keeps the actual size out of reach.
    dialog.ui()->grbAnalysisImage->setChecked(true);
    QVERIFY(!dialog.ui()->rdoActualImageSize->isEnabled());
    QVERIFY(dialog.ui()->rdoFitonA4Paper->isEnabled());
}

void TestPrintOptions::acceptStoresChoicesOnly()
{
    // The stored image choice is off and the test switches it on, so a write back into the
    // settings would show in the last check.
    store(true, false);
    CPrintChartWithImageDialog dialog(CPrintChartWithImageDialog::ePrint);
    dialog.show();
    dialog.ui()->grbAnalysisImage->setChecked(true);
    emit dialog.ui()->grbAnalysisImage->clicked(true);
    // click() does nothing on a disabled button, so the image has to be switched on first.
    dialog.ui()->rdoActualImageSize->click();
    QVERIFY(dialog.isActualSize());
    dialog.ui()->buttonBox->button(QDialogButtonBox::Ok)->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(dialog.isWithChart());
    QVERIFY(dialog.isWithImage());
    // The choices are the caller's to keep: the settings are as they were.
    QVERIFY(m_settings->getLocalSettingData()->getPrintAnalysisWithChart());
    QVERIFY(!m_settings->getLocalSettingData()->getPrintAnalysisWithImage());
}

// After Cancel the getters must give the stored choices, chart on and image off, although the
// steps before it set the opposite in the widgets.
void TestPrintOptions::cancelKeepsChoices()
{
    store(true, false);
    CPrintChartWithImageDialog dialog(CPrintChartWithImageDialog::ePrint);
    dialog.show();
    dialog.ui()->grbAnalysisImage->setChecked(true);
    dialog.ui()->chkAnalysisChart->click();
    dialog.ui()->buttonBox->button(QDialogButtonBox::Cancel)->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(dialog.isWithChart());
    QVERIFY(!dialog.isWithImage());
}

KALVORA_TEST_MAIN(TestPrintOptions)
#include "test_printoptions.moc"
