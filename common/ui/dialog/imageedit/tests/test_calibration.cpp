// Calibration in the image edit dialog: by a drawn length (against a formula
// written here in single precision), the user and machine calibration
// dialogs, the equipment dialog with its favourites, and the DICOM header;
// wire bodies against the imaging server stand-in's request log, mends
// against a scripted loopback server.
#include "ccalibrationequipmentdialog.h"
#include "ccalibrationuserdialog.h"
#include "cmachinecalibration.h"
#include "crecordinghttpserver.h"
#include "imageeditfixture.h"
#include "logcapture.h"
#include "ctestenvironment.h"
#include "settingfile.h"
#include "calibrationsettings.h"
#include "settings/clocalsettingdata.h"
#include "settings/csharingsettingdata.h"
#include "simageeditresult.h"
#include "transfer/cfiletransferhelper.h"

#include <QCheckBox>
#include <QDoubleValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QHeaderView>
#include <QScopeGuard>

using namespace edittest;

namespace {

// Copy of the cephalogram that makeSpacedCeph gives a Pixel Spacing of 0.1, so that kLocalCeph
// stays without one for the other tests.
const QString kSpacedCeph = QStringLiteral("edit_spaced.dcm");
const QString kPresetName = QStringLiteral("KpX9_CalibrationPreset.xml");
// Millimetres per pixel in drawnLength's own formula. It is a float because the expected values
// depend on single precision rounding.
const float kX = 0.26458332f;

// QFile::copy refuses to overwrite, so this works once per images folder, and kLocalCeph must
// already exist.
bool makeSpacedCeph()
{
    if (!QFile::copy(imagesPath(kLocalCeph), imagesPath(kSpacedCeph)))
        return false;
    QProcess tool;
    // -nb keeps dcmodify from leaving a backup file beside the image, and -i inserts the element.
    // (0028,0030) is Pixel Spacing; DICOM separates its two values with one backslash, doubled
    // here for C++.
    tool.start(QStringLiteral("dcmodify"), {QStringLiteral("-nb"), QStringLiteral("-i"),
                                            QStringLiteral("(0028,0030)=0.1\\0.1"), imagesPath(kSpacedCeph)});
    return tool.waitForFinished(60000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

// The cephalogram with the detector's spacing only, as a 16-bit flat-panel file holds it.
bool makeImagerSpacedCeph(const QString& name)
{
    // The copy fails if the name is taken, which is why the calling test removes its file at the
    // end.
    if (!QFile::copy(imagesPath(kLocalCeph), imagesPath(name)))
        return false;
    QProcess tool;
    // (0018,1164) is Imager Pixel Spacing, the spacing at the detector. It is a different element
    // from the Pixel Spacing that makeSpacedCeph writes.
    tool.start(QStringLiteral("dcmodify"), {QStringLiteral("-nb"), QStringLiteral("-i"),
                                            QStringLiteral("(0018,1164)=0.2\\0.2"), imagesPath(name)});
    return tool.waitForFinished(60000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

template <class T> T* activeModal() { return qobject_cast<T*>(QApplication::activeModalWidget()); }

// Clicks a button once the handler has returned, so the driver can answer what it opens.
void clickLater(QAbstractButton* button) { QTimer::singleShot(0, button, &QAbstractButton::click); }

// Fits dialogs whose button box has the object name buttonBox. For CMachineCalibration the tests
// look the box up by its type instead.
QAbstractButton* okOf(QWidget* dialog)
{
    return dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok);
}

// The names come in row order, so the index of a name is also its table row; callers select rows
// that way. A name that is absent gives -1.
QStringList tableNames(QTableWidget* table)
{
    QStringList names;
    for (int row = 0; row < table->rowCount(); ++row)
        names << table->item(row, 0)->text();
    return names;
}

// The check box sits inside the widget of column 1, not in an item. The first row of that name
// wins, and an unknown name gives null.
QCheckBox* favoriteBox(QTableWidget* table, const QString& name)
{
    for (int row = 0; row < table->rowCount(); ++row)
        if (table->item(row, 0)->text() == name)
            return table->cellWidget(row, 1)->findChild<QCheckBox*>();
    return nullptr;
}

// A level line from (10, 20), so its length in pixels is exactly the argument: lengthOf(100) ends
// at (110, 20). Tests pass it straight to the dialog's slot instead of drawing with the mouse.
viewdeck::SOverlayInfo lengthOf(float pixels)
{
    viewdeck::SOverlayInfo info;
    info.type = viewdeck::OverlaySingleLength;
    info.strName = QStringLiteral("calibration");
    info.points = {QVector2D(10, 20), QVector2D(10 + pixels, 20)};
    return info;
}

// The method must be equal, but the path only has to begin with the given text. "/api/v1/settings"
// thus covers the settingvalues routes too, and "/" takes all paths.
QList<QJsonObject> withMethod(const QList<QJsonObject>& requests, const QString& method, const QString& path)
{
    QList<QJsonObject> found;
    for (const QJsonObject& r : requests)
        if (r.value(QStringLiteral("method")).toString() == method
            && r.value(QStringLiteral("path")).toString().startsWith(path))
            found << r;
    return found;
}

// Unwraps the first entry of {"data": [...]} in the request body. A body without that list gives
// an empty object, so a comparison fails instead of crashing.
QJsonObject postedSetting(const QJsonObject& request)
{
    return request.value(QStringLiteral("body")).toObject().value(QStringLiteral("data")).toArray().first().toObject();
}

} // namespace

class TestCalibration : public QObject
{
    Q_OBJECT

    SServer m_stand;

    kalvora::CLocalSettingData* local() { return m_stand.settings.getLocalSettingData(); }
    // Changes the settings object that the common store hands out, so the scale holds for later
    // tests too. drawnLength sets it back to 100.
    void setImageScale(int scale) { m_stand.settings.getSharingSettingData()->getEnvironment()->setImageScale(scale); }

private slots:
    void initTestCase()
    {
        // start() also makes kLocalCeph, which makeSpacedCeph copies, so this order matters.
        QVERIFY2(m_stand.start(), qPrintable(m_stand.server.errorText()));
        QVERIFY(makeSpacedCeph());
        // equipmentKeepsBothSpacings writes the local settings file straight into this folder.
        QDir().mkpath(kalvora::getSettingFolder());
    }
    // Qt Test calls this even when initTestCase failed, so the store is also cleared after a start
    // that got only halfway.
    void cleanupTestCase() { m_stand.stop(); }

    void drawnLength_data()
    {
        QTest::addColumn<float>("pixels");
        QTest::addColumn<int>("scale");
        QTest::addColumn<QString>("real");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<double>("about");
        // First row: 100 x 0.26458332 = 26.458332, shown as 26.46; 20 / 26.458332 = 0.755905, and
        // times 0.26458332 that is 0.2 mm per pixel.
        QTest::newRow("100 px, scale 100, 20 mm") << 100.0f << 100 << "20" << "26.46" << 0.2;
        // The scale enters the measured length: 26.458332 x 1.1 = 29.104165. The spacing is then
        // 20 / 110 = 0.181818, since the base spacing cancels out.
        QTest::newRow("100 px, scale 110, 20 mm") << 100.0f << 110 << "20" << "29.10" << 0.181818;
        QTest::newRow("250 px, scale 100, 50 mm") << 250.0f << 100 << "50" << "66.15" << 0.2;
        // A real size with a decimal point and a scale below 100: 1.5 / (37 x 0.9) = 0.045045.
        QTest::newRow("37 px, scale 90, 1.5 mm") << 37.0f << 90 << "1.5" << "8.81" << 0.045045;
    }
    void drawnLength()
    {
        QFETCH(float, pixels);
        QFETCH(int, scale);
        QFETCH(QString, real);
        QFETCH(QString, shown);
        QFETCH(double, about);
        setImageScale(scale);
        // The formula: measured (shown with 2 decimals), factor in single precision, value.
        // The factor comes from the measured length, not from its rounded text.
        const float measured = float(double(pixels) * double(kX) * (double(scale) / 100.0));
        // Checks the row's own numbers before the dialog is involved, so a wrong row is not taken
        // for a wrong dialog.
        QCOMPARE(QString::number(double(measured), 'f', 2), shown);
        // The division is done in float and only its result is widened to double. Doing it all in
        // double would change the last digits, and the comparison of the spacing pair below is
        // exact.
        const float factor = real.toFloat() / measured;
        const double expected = double(factor) * double(kX);
        // The column holds the value rounded to six places, hence the tolerance.
        QVERIFY(qAbs(expected - about) < 1e-6);

        // A new tag is uncalibrated. The image shares it, so the checks below read from it what
        // the dialog stored.
        QSharedPointer<CTagbridge> tag(new CTagbridge);
        CRecordsetImage image = localImage(QStringLiteral("Cephalo_Lateral"), kLocalCeph, tag, tagInfoWith(false, 0));
        CRecordsetImage partner;
        // Value initialisation clears the flags, so a bCalibrationChanged that is true later was
        // set by the dialog.
        SImageEditResult result {};
        CImageEditDialog dialog(&image, &kKey, &partner, &result);
        // The test does not call show(): the constructor must have shown the dialog, or this wait
        // fails.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Checking the button has to switch the tool mode as well. After an accepted calibration
        // both must be released again, which the end of the test checks.
        dialog.toolBar()->checkButton(CImageEditToolBar::eUserCalibration);
        QCOMPARE(dialog.toolMode(), int(CImageEditDialog::eToolUserCalibration));

        CModalDriver driver;
        QString seen;
        // Queued before the slot is called, because slotOverlayCreated returns only after the user
        // dialog has been answered.
        driver.expect([&](QWidget* widget) {
            auto* user = qobject_cast<CCalibrationUserDialog*>(widget);
            if (!user)
                return false;
            seen = user->findChild<QLineEdit*>(QStringLiteral("edtCalibrationMeasured"))->text();
            // Without a real size the OK button is disabled, and click() on a disabled button does
            // nothing. The text must therefore be set before the click is posted.
            user->findChild<QLineEdit*>(QStringLiteral("edtCalibrationReal"))->setText(real);
            clickLater(okOf(user));
            return true;
        });
        dialog.slotOverlayCreated(viewOf(dialog), lengthOf(pixels));
        QCOMPARE(seen, shown);
        // Pairs of doubles are compared with ==, without a tolerance, so the dialog must round in
        // the same places as the formula above.
        QCOMPARE(tag->getPixelSpacing(), qMakePair(expected, expected));
        QCOMPARE(tag->getCalibrationState(), ECalibrationState::UserCalibration);
        QVERIFY(tag->isCalibrated());
        QVERIFY(result.bCalibrationChanged);
        QCOMPARE(viewOf(dialog)->calValue(), float(expected));
        QVERIFY(!dialog.toolBar()->isButtonChecked(CImageEditToolBar::eUserCalibration));
        QCOMPARE(dialog.toolMode(), int(CImageEditDialog::eToolNone));
        // The dialog is kept while the user accepts it.
        QVERIFY(dialog.findChild<CCalibrationUserDialog*>());
        // Rejecting the edit dialog must take back the calibration already written to the shared
        // tag.
        dialog.reject();
        QVERIFY(!tag->isCalibrated());
        setImageScale(100);
    }

    // A file with Imager Pixel Spacing and no Pixel Spacing: a drawn length
    // is measured with the detector's spacing, and the dialog says which.
    void drawnLengthWithTheFilesSpacing()
    {
        const QString name = QStringLiteral("edit_imager.dcm");
        // Needs a file of its own, because in kLocalCeph the fallback spacing would be used.
        QVERIFY(makeImagerSpacedCeph(name));
        QSharedPointer<CTagbridge> tag(new CTagbridge);
        CRecordsetImage image = localImage(QStringLiteral("Cephalo_Lateral"), name, tag, tagInfoWith(false, 0));
        CRecordsetImage partner;
        SImageEditResult result {};
        CImageEditDialog dialog(&image, &kKey, &partner, &result);
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.toolBar()->checkButton(CImageEditToolBar::eUserCalibration);
        CModalDriver driver;
        QString seen, note;
        driver.expect([&](QWidget* widget) {
            auto* user = qobject_cast<CCalibrationUserDialog*>(widget);
            if (!user)
                return false;
            seen = user->findChild<QLineEdit*>(QStringLiteral("edtCalibrationMeasured"))->text();
            // Looked up with a check, so that a missing label leaves the note empty and fails the
            // comparison below instead of crashing the handler.
            if (auto* label = user->findChild<QLabel*>(QStringLiteral("lblCalibrationSpacing")))
                note = label->text();
            user->reject();
            return true;
        });
        // 502 pixels x 0.2 mm = 100.4 mm, shown as 100.40. With the uncalibrated spacing it would
        // be about 132.82, so the two sources cannot be confused.
        dialog.slotOverlayCreated(viewOf(dialog), lengthOf(502));
        QCOMPARE(seen, QStringLiteral("100.40"));
        QCOMPARE(note, QStringLiteral("Measured with the file's Imager Pixel Spacing (0.2 mm per pixel)."));
        dialog.reject();
        QFile::remove(imagesPath(name));
    }

    void invalidValueAndRejectedDialog()
    {
        setImageScale(100);
        QSharedPointer<CTagbridge> tag(new CTagbridge);
        CRecordsetImage image = localImage(QStringLiteral("Cephalo_Lateral"), kLocalCeph, tag, tagInfoWith(false, 0));
        CRecordsetImage partner;
        SImageEditResult result {};
        CImageEditDialog dialog(&image, &kKey, &partner, &result);
        viewdeck::CView2D* view = viewOf(dialog);
        // Turns the event loop until the selected image has its overlay item. The overlay added
        // and counted below belongs to that image.
        QTRY_VERIFY(controllerOf(dialog)->overlayItem(controllerOf(dialog)->images()->selectedImage()));

        CModalDriver driver;
        QStringList texts;
        driver.expect([&](QWidget* widget) {
            auto* user = qobject_cast<CCalibrationUserDialog*>(widget);
            if (!user)
                return false;
            // Both texts lie on the limits of the validator, so OK is enabled and the refusal has
            // to come from the result: 10000 / 0.001 x 0.26458332 is about 2.6 million mm per
            // pixel.
            user->findChild<QLineEdit*>(QStringLiteral("edtCalibrationMeasured"))->setText(QStringLiteral("0.001"));
            user->findChild<QLineEdit*>(QStringLiteral("edtCalibrationReal"))->setText(QStringLiteral("10000"));
            clickLater(okOf(user));
            return true;
        });
        // Queued second because the message box opens after the user dialog, as a consequence of
        // its OK.
        answerNext(driver, true, &texts);
        // The slot is called directly, so the line is put into the view by hand first. Only then
        // can the count of 0 below show that a refused calibration takes its line away.
        view->addOverlay(lengthOf(100));
        QCOMPARE(view->getOverlays().size(), 1);
        dialog.slotOverlayCreated(view, lengthOf(100));
        QCOMPARE(texts, QStringList(QStringLiteral("Invalid calibration value.")));
        QCOMPARE(view->getOverlays().size(), 0);
        QVERIFY(!tag->isCalibrated());
        QVERIFY(!result.bCalibrationChanged);

        // A rejected user dialog is deleted.
        driver.expect([](QWidget* widget) {
            auto* user = qobject_cast<CCalibrationUserDialog*>(widget);
            if (!user)
                return false;
            user->reject();
            return true;
        });
        // A new line opens a new user dialog, and this time no message follows. The check after it
        // polls, since the deletion may need a turn of the event loop.
        dialog.slotOverlayCreated(view, lengthOf(80));
        QTRY_VERIFY(!dialog.findChild<CCalibrationUserDialog*>());
        QVERIFY(!tag->isCalibrated());
        dialog.reject();
    }

    void userDialogInputs()
    {
        // 26.458332 is 100 pixels at the uncalibrated spacing. The field shows it with two
        // decimals, while the dialog must keep the full value.
        CCalibrationUserDialog dialog(26.458332f);
        auto* measured = dialog.findChild<QLineEdit*>(QStringLiteral("edtCalibrationMeasured"));
        auto* real = dialog.findChild<QLineEdit*>(QStringLiteral("edtCalibrationReal"));
        auto* save = dialog.findChild<QPushButton*>(QStringLiteral("btnSaveMachineCalibration"));
        QCOMPARE(measured->text(), QStringLiteral("26.46"));
        const auto* validator = qobject_cast<const QDoubleValidator*>(real->validator());
        // One validator object serves both fields, so the limits checked here hold for the
        // measured size as well.
        QVERIFY(validator && measured->validator() == validator);
        QCOMPARE(validator->bottom(), 0.001);
        QCOMPARE(validator->top(), 10000.0);
        QCOMPARE(validator->decimals(), 3);
        QVERIFY(!okOf(&dialog)->isEnabled() && !save->isEnabled());
        // setText is not stopped by a validator. The 0 does reach the field, and the dialog itself
        // has to keep both buttons off because it lies below 0.001.
        real->setText(QStringLiteral("0"));
        QVERIFY(!okOf(&dialog)->isEnabled() && !save->isEnabled());
        real->setText(QStringLiteral("20"));
        QVERIFY(okOf(&dialog)->isEnabled() && save->isEnabled());
        QSignalSpy calculate(&dialog, &CCalibrationUserDialog::signalCalculateCalibration);
        save->click();
        QCOMPARE(calculate.count(), 1);
        // The signal carries the real size first and the measured size second.
        QCOMPARE(calculate.first().at(0).toFloat(), 20.0f);
        // Left as shown, the measured size is the drawn length; typed, it is what was typed.
        QCOMPARE(calculate.first().at(1).toFloat(), 26.458332f);
        // Once the text has been edited it counts as typed, so 30.5 replaces the kept length.
        measured->setText(QStringLiteral("30.5"));
        save->click();
        QCOMPARE(calculate.at(1).at(1).toFloat(), 30.5f);
        // An empty measured size must turn both buttons off, even though the real size is still
        // valid.
        measured->clear();
        QVERIFY(!okOf(&dialog)->isEnabled() && !save->isEnabled());
        // A new length replaces the measured text and empties the real size, which belonged to the
        // line before.
        dialog.setMeasuredSize(29.104166f);
        QCOMPARE(measured->text(), QStringLiteral("29.10"));
        QVERIFY(real->text().isEmpty());
    }

    // In the program's skin the buttons and headers of the calibration
    // dialogs hold their whole texts.
    void textsFitInTheSkin()
    {
        // naturalSkin returns an empty string if the sheet cannot be read; without this check the
        // test would pass or fail on the unskinned look.
        const QString skin = naturalSkin();
        QVERIFY(!skin.isEmpty());
        qApp->setStyleSheet(skin);
        // The sheet applies to the whole application and a failed QVERIFY returns at once, so the
        // guard takes it off on every way out.
        const auto unskin = qScopeGuard([] { qApp->setStyleSheet(QString()); });
        {
            CCalibrationUserDialog user(26.458332f);
            user.show();
            QVERIFY(QTest::qWaitForWindowExposed(&user));
            for (QPushButton* button : user.findChildren<QPushButton*>()) {
                // Hidden buttons are left out, since the layout gives them no size.
                if (button->isVisible())
                    QVERIFY2(button->width() >= button->sizeHint().width(),
                             qPrintable(QStringLiteral("%1: %2 < %3").arg(button->text()).arg(button->width()).arg(
                                 button->sizeHint().width())));
            }
            // The captions above the two boxes are whole and not covered by them.
            const std::pair<const char*, const char*> captions[] = {{"lblCalibrationMeasured", "edtCalibrationMeasured"},
                                                                    {"lblCalibrationReal", "edtCalibrationReal"}};
            for (const auto& [label, box] : captions) {
                auto* caption = user.findChild<QLabel*>(QLatin1String(label));
                auto* edit = user.findChild<QLineEdit*>(QLatin1String(box));
                QVERIFY(caption && edit);
                QVERIFY2(caption->height() >= caption->sizeHint().height(),
                         qPrintable(QStringLiteral("%1: %2 < %3").arg(caption->text()).arg(caption->height()).arg(
                             caption->sizeHint().height())));
                // geometry() is relative to the parent, and the two widgets may have different
                // parents. Adding the place of the parent's origin in the dialog brings both
                // rectangles into one coordinate system.
                const QRect below = edit->geometry().translated(edit->parentWidget()->mapTo(&user, QPoint()));
                const QRect above = caption->geometry().translated(caption->parentWidget()->mapTo(&user, QPoint()));
                QVERIFY2(!above.intersects(below), qPrintable(caption->text()));
            }
        }
        QSharedPointer<CTagbridge> tag(new CTagbridge);
        CRecordsetImage image = localImage(QStringLiteral("Cephalo_Lateral"), kLocalCeph, tag, tagInfoWith(false, 0));
        CRecordsetImage partner;
        SImageEditResult result {};
        CImageEditDialog dialog(&image, &kKey, &partner, &result);
        CModalDriver driver;
        QStringList clipped;
        // The findings are collected and judged after the dialog is closed: QVERIFY contains a
        // plain return, which does not compile in a lambda that returns bool.
        driver.expect([&](QWidget* widget) {
            auto* equipment = qobject_cast<CCalibrationEquipmentDialog*>(widget);
            if (!equipment)
                return false;
            QHeaderView* header = equipment->findChild<QTableWidget*>(QStringLiteral("tblCalibrationEquipment"))
                                      ->horizontalHeader();
            for (int i = 0; i < header->count(); ++i) {
                if (header->sectionSize(i) < header->sectionSizeHint(i))
                    clipped << QStringLiteral("%1: %2 < %3")
                                   .arg(header->model()->headerData(i, Qt::Horizontal).toString())
                                   .arg(header->sectionSize(i))
                                   .arg(header->sectionSizeHint(i));
            }
            // Posted, so that the dialog closes after the handler has returned.
            QTimer::singleShot(0, equipment, &QDialog::reject);
            return true;
        });
        dialog.onToolBarItem(CImageEditToolBar::eImagingEq, false);
        // Shows that the handler did meet the equipment dialog. Otherwise the empty list below
        // would prove nothing.
        QVERIFY(!driver.pending());
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QStringLiteral(", "))));
        dialog.reject();
    }

    void machineValueText()
    {
        // Both spacings are joined by a bar, the form in which a user calibration is stored on the
        // server. 0.199987403966972 becomes 0.199987, and rounding noise as in 0.2000000045
        // disappears together with the trailing zeros.
        QCOMPARE(CMachineCalibration::valueText(0.199987403966972, 0.199987403966972), QStringLiteral("0.199987|0.199987"));
        QCOMPARE(CMachineCalibration::valueText(0.2000000045, 0.2000000045), QStringLiteral("0.2|0.2"));
    }

    void saveToMachineLeavesTheImageAlone()
    {
        QSharedPointer<CTagbridge> tag(new CTagbridge);
        CRecordsetImage image = localImage(QStringLiteral("Cephalo_Lateral"), kLocalCeph, tag, tagInfoWith(false, 0));
        CRecordsetImage partner;
        SImageEditResult result {};
        CImageEditDialog dialog(&image, &kKey, &partner, &result);
        // Cleared after the edit dialog is built, so that requests made while it opens are not
        // counted.
        m_stand.clearRequests();

        CModalDriver driver;
        // Three answers in the order of the windows: the user dialog opens the machine dialog
        // through its save button, and after that one closes the user dialog is active again and
        // is cancelled.
        driver.expect([](QWidget* widget) {
            auto* user = qobject_cast<CCalibrationUserDialog*>(widget);
            if (!user)
                return false;
            user->findChild<QLineEdit*>(QStringLiteral("edtCalibrationReal"))->setText(QStringLiteral("20"));
            clickLater(user->findChild<QPushButton*>(QStringLiteral("btnSaveMachineCalibration")));
            return true;
        });
        driver.expect([](QWidget* widget) {
            auto* machine = qobject_cast<CMachineCalibration*>(widget);
            if (!machine)
                return false;
            // The blanks around the name must not reach the server; the body checked below holds
            // "Ruler A".
            machine->findChild<QLineEdit*>(QStringLiteral("edtCalibration"))->setText(QStringLiteral("  Ruler A  "));
            clickLater(machine->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Save));
            return true;
        });
        driver.expect([](QWidget* widget) {
            auto* user = qobject_cast<CCalibrationUserDialog*>(widget);
            if (!user)
                return false;
            clickLater(user->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel));
            return true;
        });
        // 100 pixels at scale 100 against 20 mm give the 0.2 that is expected in the posted value.
        dialog.slotOverlayCreated(viewOf(dialog), lengthOf(100));
        QVERIFY(!driver.pending());

        const QList<QJsonObject> posts = withMethod(m_stand.requests(), QStringLiteral("POST"),
                                                    QStringLiteral("/api/v1/settings/settingvalues"));
        QCOMPARE(posts.size(), 1);
        // The whole object is compared, so an added or missing field fails as well as a wrong
        // value.
        QCOMPARE(postedSetting(posts.first()),
                 QJsonObject({{"section", "UserCalibration"}, {"key", "Ruler A"}, {"value", "0.2|0.2"},
                              {"comment", "User calibration added by the user"}}));
        // Saving for the machine and calibrating the image are separate: after Cancel the tag, the
        // result flag and the spacing of the view must be as before.
        QVERIFY(!tag->isCalibrated());
        QVERIFY(!result.bCalibrationChanged);
        QCOMPARE(viewOf(dialog)->calValue(), kalvora::kUncalibratedPixelSpacing);
        QVERIFY(!dialog.findChild<CCalibrationUserDialog*>());
        dialog.reject();
        // It stays stored on the server.
        const kalvora::SCalibrationSettingCall stored =
            kalvora::getSettingValue(QStringLiteral("UserCalibration"), QStringLiteral("Ruler A"), QStringLiteral("x"));
        // Asks the server again instead of trusting the logged request, so the value was stored
        // and not merely sent.
        QVERIFY(stored.ok);
        QCOMPARE(stored.values.size(), 1);
    }

    void machineRefusesANameInAnyCase()
    {
        CMachineCalibration dialog(0.2, 0.2);
        dialog.show();
        auto* save = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Save);
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("edtCalibration"));
        QVERIFY(!save->isEnabled());
        // A name of blanks alone counts as no name.
        name->setText(QStringLiteral("   "));
        QVERIFY(!save->isEnabled());
        name->setText(QStringLiteral("clinic RULER 2023"));
        QVERIFY(save->isEnabled());
        m_stand.clearRequests();
        CModalDriver driver;
        QStringList texts;
        // Must be queued before the click, because the click does not return until the message box
        // is answered.
        answerNext(driver, true, &texts);
        save->click();
        QCOMPARE(texts, QStringList(QStringLiteral("A user calibration with the same name already exists.")));
        QVERIFY(dialog.isVisible());
        // 0 is the result of a dialog that has not been accepted, so the user can correct the name
        // and save again.
        QCOMPARE(dialog.result(), 0);
        // The check for the name needs a request of its own, so the log is filtered for POST and
        // not expected to be empty.
        QVERIFY(withMethod(m_stand.requests(), QStringLiteral("POST"), QStringLiteral("/api/v1/settings")).isEmpty());
    }

    void machineShowsServerFailures()
    {
        ktest::CRecordingHttpServer peer;
        QVERIFY(peer.start());
        kprestclient::CHttpClient client;
        client.setBaseUrl(peer.baseUrl());
        // The store now points to a local client. The last line of the test puts the shared one
        // back before this one is destroyed.
        kalvora::CCommonstore::getInstance().setHttpClient(&client);

        // The check cannot be made: nothing is posted.
        peer.enqueueJson(500, QJsonObject {{"errorCode", 500}});
        CMachineCalibration dialog(0.2, 0.2);
        dialog.show();
        dialog.findChild<QLineEdit*>(QStringLiteral("edtCalibration"))->setText(QStringLiteral("New ruler"));
        CModalDriver driver;
        QStringList texts;
        answerNext(driver, true, &texts);
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Save)->click();
        // One request in all: building and showing the dialog asks for nothing, and after the
        // failed check no POST follows.
        QCOMPARE(peer.requestCount(), 1);
        QCOMPARE(peer.last().method, QByteArray("GET"));
        QCOMPARE(texts.size(), 1);
        QVERIFY(dialog.isVisible());

        // The post fails: the user is told and the dialog stays open.
        peer.enqueueJson(200, QJsonObject {{"errorCode", 0}, {"data", QJsonArray()}});
        peer.enqueueJson(500, QJsonObject {{"errorCode", 500}});
        answerNext(driver, true, &texts);
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Save)->click();
        // The one request from before plus the new GET and the new POST.
        QCOMPARE(peer.requestCount(), 3);
        QCOMPARE(peer.last().method, QByteArray("POST"));
        QCOMPARE(texts.size(), 2);
        QCOMPARE(texts.last(), QStringLiteral("The user calibration could not be stored on the server."));
        QVERIFY(dialog.isVisible());
        kalvora::CCommonstore::getInstance().setHttpClient(&m_stand.client);
    }

    // The stored calibrations answered without a list that reads: the name
    // cannot be checked, so nothing is posted over another user's, and the
    // user is told.
    void machineNeverPostsOverAnUnreadableList_data()
    {
        QTest::addColumn<QByteArray>("body");
        // All rows are sent with status 200, so only the body tells that no list was read. The
        // empty list of the test before is different: it reads well and allows the POST.
        QTest::newRow("empty body") << QByteArray();
        QTest::newRow("empty object") << QByteArray("{}");
        QTest::newRow("wrong types") << QByteArray(R"({"errorCode":0,"data":"Ruler A"})");
    }
    void machineNeverPostsOverAnUnreadableList()
    {
        QFETCH(QByteArray, body);
        ktest::CRecordingHttpServer peer;
        QVERIFY(peer.start());
        kprestclient::CHttpClient client;
        client.setBaseUrl(peer.baseUrl());
        kalvora::CCommonstore::getInstance().setHttpClient(&client);
        // A failed check leaves the function early, so the shared client is put back by a guard.
        // Declared after the local client, the guard runs before that client is destroyed.
        const auto restore = qScopeGuard([this] { kalvora::CCommonstore::getInstance().setHttpClient(&m_stand.client); });
        peer.enqueueBytes(200, body, QByteArrayLiteral("application/json"));
        CMachineCalibration dialog(0.2, 0.2);
        dialog.show();
        dialog.findChild<QLineEdit*>(QStringLiteral("edtCalibration"))->setText(QStringLiteral("Ruler A"));
        CModalDriver driver;
        QStringList texts;
        answerNext(driver, true, &texts);
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Save)->click();
        QCOMPARE(texts, QStringList(QStringLiteral("The stored user calibrations could not be read. Please try again.")));
        // A single GET and nothing after it: a name that could not be checked must not be written.
        QCOMPARE(peer.requestCount(), 1);
        QCOMPARE(peer.last().method, QByteArray("GET"));
        QVERIFY(dialog.isVisible());
    }

    void equipmentKeepsBothSpacings()
    {
        CLogCapture log({QStringLiteral("CommonModule"), QStringLiteral("Main")});
        QSharedPointer<CTagbridge> tag(new CTagbridge);
        CRecordsetImage image = localImage(QStringLiteral("Cephalo_Lateral"), kLocalCeph, tag, tagInfoWith(false, 0));
        CRecordsetImage partner;
        SImageEditResult result {};
        CImageEditDialog dialog(&image, &kKey, &partner, &result);
        // Three numbers are no pair of spacings, so the dialog has to leave this entry out of its
        // table, as checked below.
        kalvora::postSettingValue(QStringLiteral("UserCalibration"), QStringLiteral("Three parts"),
                                  QStringLiteral("0.1|0.1|0.1"), QString(), QStringLiteral("x"));
        // With no last choice no row is preselected, and OK has to start disabled.
        local()->setLastSelectedCalEquipment(QString());
        // The workstation's local file, by the program's defaults; these settings never read it.
        const QString localFile = kalvora::getSettingFolder() + QStringLiteral("/KalvoraLocalSetting.xml");
        kalvora::CSettingData installed(nullptr);
        installed.setDefaultLocalSettings();
        QVERIFY(kalvora::writeSettingDocument(localFile, &installed, false));

        CModalDriver driver;
        QStringList names;
        // Starts as true, so that the check for a disabled button fails if the handler never runs.
        bool okEnabled = true;
        driver.expect([&](QWidget* widget) {
            auto* equipment = qobject_cast<CCalibrationEquipmentDialog*>(widget);
            if (!equipment)
                return false;
            auto* table = equipment->findChild<QTableWidget*>(QStringLiteral("tblCalibrationEquipment"));
            names = tableNames(table);
            okEnabled = okOf(equipment)->isEnabled();
            table->selectRow(names.indexOf(QStringLiteral("Velmora Wide Ceph")));
            // The rectangle of an item is in viewport coordinates, so the click goes to the
            // viewport and not to the table.
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                              table->visualItemRect(table->item(names.indexOf(QStringLiteral("Velmora Wide Ceph")), 0)).center());
            clickLater(okOf(equipment));
            return true;
        });
        dialog.onToolBarItem(CImageEditToolBar::eImagingEq, false);
        QVERIFY(!driver.pending());
        QVERIFY(!okEnabled);
        QCOMPARE(names.mid(0, 4), QStringList({"Intraoral Sensor S1", "Orthoscan Ceph 2", "Panoramix P9", "Velmora Wide Ceph"}));
        QVERIFY(names.contains(QStringLiteral("Clinic ruler 2023")));
        QVERIFY(!names.contains(QStringLiteral("Three parts")));
        QVERIFY(QFile::exists(kalvora::getAppSettingsFolder() + QLatin1Char('/') + kPresetName));
        // The spacings of presets pass through float: 0.1f widened is about 0.1000000015, which is
        // not equal to the double 0.1. The two directions differ, so swapping or copying one of
        // them shows.
        QCOMPARE(tag->getPixelSpacing(), qMakePair(double(0.1f), double(0.12f)));
        QCOMPARE(tag->getCalibrationState(), ECalibrationState::UserCalibration);
        // The view takes one number, the first of the two spacings.
        QCOMPARE(viewOf(dialog)->calValue(), 0.1f);
        QVERIFY(result.bCalibrationChanged);
        QCOMPARE(local()->getLastSelectedCalEquipment(), QStringLiteral("Velmora Wide Ceph"));
        // Stored alone: every other key of the file as it was.
        installed.getLocalSettingData()->setLastSelectedCalEquipment(QStringLiteral("Velmora Wide Ceph"));
        // The same defaults with the one key changed, written by the same function. Equal bytes
        // then mean that no other key was touched.
        const QString expectedFile = ktest::environment().root() + QStringLiteral("/expected-local.xml");
        QVERIFY(kalvora::writeSettingDocument(expectedFile, &installed, false));
        QFile stored(localFile);
        QFile expected(expectedFile);
        QVERIFY(stored.open(QIODevice::ReadOnly) && expected.open(QIODevice::ReadOnly));
        QCOMPARE(stored.readAll(), expected.readAll());

        // The last choice is preselected next time; a user calibration beats a preset of its name.
        kalvora::postSettingValue(QStringLiteral("UserCalibration"), QStringLiteral("Panoramix P9"),
                                  QStringLiteral("0.3|0.3"), QString(), QStringLiteral("x"));
        QString current;
        driver.expect([&](QWidget* widget) {
            auto* equipment = qobject_cast<CCalibrationEquipmentDialog*>(widget);
            if (!equipment)
                return false;
            auto* table = equipment->findChild<QTableWidget*>(QStringLiteral("tblCalibrationEquipment"));
            current = table->currentItem() ? table->currentItem()->text() : QString();
            names = tableNames(table);
            // indexOf finds the first of the two rows with this name. Its spacing must still be
            // that of the user calibration.
            table->setCurrentCell(names.indexOf(QStringLiteral("Panoramix P9")), 0);
            clickLater(okOf(equipment));
            return true;
        });
        dialog.onToolBarItem(CImageEditToolBar::eImagingEq, false);
        QCOMPARE(current, QStringLiteral("Velmora Wide Ceph"));
        QCOMPARE(names.count(QStringLiteral("Panoramix P9")), 2);
        // A user calibration is read as double, so plain 0.3 is equal here, unlike the preset
        // above.
        QCOMPARE(tag->getPixelSpacing(), qMakePair(0.3, 0.3));
        dialog.reject();
        QVERIFY(!tag->isCalibrated());
        // Taken off the server again, so later tests find the name once.
        kalvora::deleteSettingValue(QStringLiteral("UserCalibration"), QStringLiteral("Panoramix P9"), QStringLiteral("x"));
    }

    void favoritesPostedAtOk()
    {
        // The dialog is given pointers to both maps, so they are declared before it and outlive
        // it.
        CCalibrationEquipmentDialog::CalibrationMap presets {{"A", {0.1, 0.1}}, {"B", {0.2, 0.2}}, {"C", {0.3, 0.3}}};
        CCalibrationEquipmentDialog::CalibrationMap users;
        // Empties the stored favourites before the log is cleared, so this POST is not among those
        // counted below.
        kalvora::postSettingValue(QStringLiteral("Equipment"), QStringLiteral("favorites"), QString(), QString(),
                                  QStringLiteral("x"));
        m_stand.clearRequests();
        CCalibrationEquipmentDialog dialog(&presets, &users);
        dialog.show();
        auto* table = dialog.findChild<QTableWidget*>(QStringLiteral("tblCalibrationEquipment"));
        auto* list = dialog.findChild<QListWidget*>(QStringLiteral("lswFavoriteEquipment"));
        // 245 and 60 px, the second wider where its header needs it.
        const int favorite = qMax(60, table->horizontalHeader()->sectionSizeHint(1));
        QCOMPARE(table->columnWidth(1), favorite);
        // The two columns share 305 pixels: if the header needs 72, the second gets 72 and the
        // first 233.
        QCOMPARE(table->columnWidth(0), 305 - favorite);
        favoriteBox(table, QStringLiteral("A"))->click();
        favoriteBox(table, QStringLiteral("B"))->click();
        QCOMPARE(list->count(), 2);
        table->setCurrentCell(2, 0);
        // Enabled by hand, since setCurrentCell is no click of a user and click() on a disabled
        // button does nothing.
        okOf(&dialog)->setEnabled(true);
        okOf(&dialog)->click();
        QCOMPARE(dialog.result(), 1);
        QCOMPARE(dialog.text(), QStringLiteral("C"));
        const QList<QJsonObject> posts = withMethod(m_stand.requests(), QStringLiteral("POST"),
                                                    QStringLiteral("/api/v1/settings/settingvalues"));
        // Two boxes were checked and one request was sent, with both names joined by a bar:
        // checking a box does not post by itself.
        QCOMPARE(posts.size(), 1);
        QCOMPARE(postedSetting(posts.first()), QJsonObject({{"section", "Equipment"}, {"key", "favorites"},
                                                            {"value", "A|B"}, {"comment", "Favorite equipment"}}));
        // The favourites list wins over the table.
        CCalibrationEquipmentDialog again(&presets, &users);
        auto* againList = again.findChild<QListWidget*>(QStringLiteral("lswFavoriteEquipment"));
        QCOMPARE(againList->count(), 2);
        QVERIFY(favoriteBox(again.findChild<QTableWidget*>(), QStringLiteral("B"))->isChecked());
        // The table stands on C and the favourites on B, so the text tells which of them decides.
        again.findChild<QTableWidget*>()->setCurrentCell(2, 0);
        againList->setCurrentRow(1);
        okOf(&again)->setEnabled(true);
        okOf(&again)->click();
        QCOMPARE(again.text(), QStringLiteral("B"));
    }

    void noEleventhFavorite()
    {
        CCalibrationEquipmentDialog::CalibrationMap presets;
        QStringList eleven;
        for (int i = 0; i < 11; ++i) {
            // Padded to two digits, so the names sort in number order: Device 00 to Device 10.
            eleven << QStringLiteral("Device %1").arg(i, 2, 10, QLatin1Char('0'));
            presets.insert(eleven.last(), {0.1, 0.1});
        }
        CCalibrationEquipmentDialog::CalibrationMap users;
        // Ten of the eleven devices are stored as favourites, which fills the list to its limit
        // and leaves Device 10 outside.
        kalvora::postSettingValue(QStringLiteral("Equipment"), QStringLiteral("favorites"), eleven.mid(0, 10).join('|'),
                                  QString(), QStringLiteral("x"));
        CCalibrationEquipmentDialog dialog(&presets, &users);
        auto* table = dialog.findChild<QTableWidget*>();
        auto* list = dialog.findChild<QListWidget*>();
        QCOMPARE(list->count(), 10);
        CModalDriver driver;
        QStringList texts;
        answerNext(driver, true, &texts);
        QCheckBox* last = favoriteBox(table, eleven.last());
        last->click();
        QCOMPARE(texts, QStringList(QStringLiteral("Cannot add more than 10 items to Favorites.")));
        // The click has already checked the box, so the dialog must uncheck it again to keep it in
        // step with the list.
        QVERIFY(!last->isChecked());
        QCOMPARE(list->count(), 10);
        // Unchecking takes out the first entry of that name only.
        favoriteBox(table, eleven.first())->click();
        QCOMPARE(list->count(), 9);
    }

    void favoritesCleanUpOnlyWhenEverythingWasRead()
    {
        CCalibrationEquipmentDialog::CalibrationMap presets {{"Kept", {0.1, 0.1}}};
        CCalibrationEquipmentDialog::CalibrationMap users;
        // Only Kept is in the map of presets; Gone stands for a device that no longer exists.
        kalvora::postSettingValue(QStringLiteral("Equipment"), QStringLiteral("favorites"), QStringLiteral("Gone|Kept"),
                                  QString(), QStringLiteral("x"));
        m_stand.clearRequests();
        {
            // The false says that not all calibrations could be read. Gone might be among the
            // missing ones, so it stays in the list and nothing is posted.
            CCalibrationEquipmentDialog partial(&presets, &users, nullptr, false);
            QCOMPARE(partial.findChild<QListWidget*>()->count(), 2);
            QVERIFY(withMethod(m_stand.requests(), QStringLiteral("POST"), QStringLiteral("/api/v1/settings")).isEmpty());
        }
        // Now the maps count as complete, so Gone is dropped and the shorter list is posted while
        // the dialog is being built, without an OK.
        CCalibrationEquipmentDialog complete(&presets, &users);
        QCOMPARE(complete.findChild<QListWidget*>()->count(), 1);
        const QList<QJsonObject> posts = withMethod(m_stand.requests(), QStringLiteral("POST"),
                                                    QStringLiteral("/api/v1/settings/settingvalues"));
        QCOMPARE(posts.size(), 1);
        QCOMPARE(postedSetting(posts.first()).value(QStringLiteral("value")).toString(), QStringLiteral("Kept"));
    }

    // A read that failed or came back without a list that reads: the
    // favourites shown are not the server's, so an OK writes none of them.
    void favoritesNeverWrittenAfterAFailedRead_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("refused") << 500 << QByteArray(R"({"errorCode":500})");
        QTest::newRow("empty body") << 200 << QByteArray();
        QTest::newRow("empty object") << 200 << QByteArray("{}");
        // The list is there and holds an entry, but the types of its fields are wrong; that must
        // count as unread too.
        QTest::newRow("wrong types") << 200 << QByteArray(R"({"errorCode":0,"data":[{"section":1,"key":[],"value":2}]})");
    }
    void favoritesNeverWrittenAfterAFailedRead()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        ktest::CRecordingHttpServer peer;
        QVERIFY(peer.start());
        kprestclient::CHttpClient client;
        client.setBaseUrl(peer.baseUrl());
        kalvora::CCommonstore::getInstance().setHttpClient(&client);
        // One answer is enough, because the dialog is expected to make a single request, the
        // reading of the favourites in its constructor.
        peer.enqueueBytes(status, body, QByteArrayLiteral("application/json"));
        CCalibrationEquipmentDialog::CalibrationMap presets {{"A", {0.1, 0.1}}};
        CCalibrationEquipmentDialog::CalibrationMap users;
        CCalibrationEquipmentDialog dialog(&presets, &users);
        QCOMPARE(peer.requestCount(), 1);
        dialog.findChild<QTableWidget*>()->setCurrentCell(0, 0);
        okOf(&dialog)->setEnabled(true);
        okOf(&dialog)->click();
        // The choice itself must still work: the dialog is accepted even though the favourites
        // could not be read.
        QCOMPARE(dialog.result(), 1);
        // The count has not moved since the dialog was built. A POST would have replaced the real
        // favourites on the server with the incomplete ones shown.
        QCOMPARE(peer.requestCount(), 1);
        // The local client ends with this function, so the store gets the shared one back.
        kalvora::CCommonstore::getInstance().setHttpClient(&m_stand.client);
    }

    void deleteUserCalibrationFromTheMenu()
    {
        // Unencoded, the slash would split the path of the request, and the question mark and hash
        // would end it.
        const QString name = QStringLiteral("A/B?#");
        QVERIFY(kalvora::postSettingValue(QStringLiteral("UserCalibration"), name, QStringLiteral("0.2|0.2"), QString(),
                                          QStringLiteral("x"))
                    .ok);
        // The same name is also a favourite, so the deletion has to clear the table and the list.
        kalvora::postSettingValue(QStringLiteral("Equipment"), QStringLiteral("favorites"), name, QString(),
                                  QStringLiteral("x"));
        CCalibrationEquipmentDialog::CalibrationMap presets {{"P", {0.1, 0.1}}};
        CCalibrationEquipmentDialog::CalibrationMap users {{name, {0.2, 0.2}}};
        CCalibrationEquipmentDialog dialog(&presets, &users);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* table = dialog.findChild<QTableWidget*>();
        QCOMPARE(dialog.findChild<QListWidget*>()->count(), 1);
        m_stand.clearRequests();
        // Started before the menu is requested, because the request may not return until the menu
        // has closed. The timer then clicks the first action inside the open menu.
        QTimer::singleShot(50, this, [] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            QCOMPARE(menu->objectName(), QStringLiteral("ContextMenu"));
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions().first()).center());
        });
        // Row 1 is the user calibration, as the preset P takes row 0. The position is in viewport
        // coordinates, like the rectangle of the item.
        emit table->customContextMenuRequested(table->visualItemRect(table->item(1, 0)).center());
        QCOMPARE(tableNames(table), QStringList({"P"}));
        QCOMPARE(dialog.findChild<QListWidget*>()->count(), 0);
        // The path "/" lets every DELETE through, so the count also shows that nothing else was
        // deleted.
        const QList<QJsonObject> deletes = withMethod(m_stand.requests(), QStringLiteral("DELETE"), QStringLiteral("/"));
        QCOMPARE(deletes.size(), 1);
        QCOMPARE(deletes.first().value(QStringLiteral("path")).toString(),
                 QStringLiteral("/api/v1/settings/settingvaluesp2/section/UserCalibration/key/A%2FB%3F%23"));
        // The server is asked with the raw name, so the encoded path did reach the right entry.
        QVERIFY(!kalvora::getSettingValue(QStringLiteral("UserCalibration"), name, QStringLiteral("x")).values.size());
        // No menu over a preset.
        emit table->customContextMenuRequested(table->visualItemRect(table->item(0, 0)).center());
        QVERIFY(!QApplication::activePopupWidget());
    }

    void dicomHeader()
    {
        // The tag holds the header's spacing: state DICOMTag, nothing to reset.
        QSharedPointer<CTagbridge> tag = calibratedTag(0.1);
        CRecordsetImage image = localImage(QStringLiteral("Cephalo_Lateral"), kSpacedCeph, tag, tagInfoWith(false, 0));
        CRecordsetImage partner;
        SImageEditResult result {};
        CImageEditDialog dialog(&image, &kKey, &partner, &result);
        viewdeck::CView2D* view = viewOf(dialog);
        // calibratedTag set UserCalibration. The dialog has changed it on opening, because the
        // tag's 0.1 equals the Pixel Spacing of kSpacedCeph.
        QCOMPARE(tag->getCalibrationState(), ECalibrationState::DICOMTag);
        QVERIFY(!dialog.toolBar()->isButtonEnabled(CImageEditToolBar::eResetCalibration));
        QVERIFY(view->getInfoText(viewdeck::CView::InfoTopCenter).isEmpty());

        // An equipment calibration of the same value still enables the reset.
        CModalDriver driver;
        driver.expect([&](QWidget* widget) {
            auto* equipment = qobject_cast<CCalibrationEquipmentDialog*>(widget);
            if (!equipment)
                return false;
            auto* table = equipment->findChild<QTableWidget*>();
            // Picked by name, not by row, since user calibrations in the table may shift the rows.
            table->setCurrentCell(tableNames(table).indexOf(QStringLiteral("Orthoscan Ceph 2")), 0);
            okOf(equipment)->setEnabled(true);
            clickLater(okOf(equipment));
            return true;
        });
        dialog.onToolBarItem(CImageEditToolBar::eImagingEq, false);
        QCOMPARE(tag->getCalibrationState(), ECalibrationState::UserCalibration);
        QVERIFY(dialog.toolBar()->isButtonEnabled(CImageEditToolBar::eResetCalibration));
        QCOMPARE(view->getInfoText(viewdeck::CView::InfoTopCenter),
                 QStringLiteral("The current calibration and DICOM header do not match."));
        QVERIFY(view->getInfoTextVisible(viewdeck::CView::InfoTopCenter));
        // It lies clear of the other boxes at the top of the view.
        {
            // The Quick items have their final places only once the window is shown and laid out.
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            QList<QPair<QString, QRectF>> boxes;
            // The assignment is part of the condition, so the boxes are read anew at each poll
            // until there is one.
            QTRY_VERIFY(!(boxes = shownItems(dialog, QStringLiteral("informationText"))).isEmpty());
            QRectF notice;
            for (const auto& box : qAsConst(boxes)) {
                if (box.first.contains(QLatin1String("do not match")))
                    notice = box.second;
            }
            // Without a notice that has an area the intersection tests below would all pass.
            QVERIFY(!notice.isEmpty());
            for (const QString& name : {QStringLiteral("informationText"), QStringLiteral("viewTitle")}) {
                for (const auto& box : shownItems(dialog, name)) {
                    // Titles are compared whatever they hold. Information boxes count only if they
                    // have text and are not the notice, which would intersect itself.
                    if (name == QLatin1String("viewTitle")
                        || (!box.first.contains(QLatin1String("do not match")) && !box.first.trimmed().isEmpty()))
                        QVERIFY2(!notice.intersects(box.second), qPrintable(box.first));
                }
            }
        }

        // Cancel of the question changes nothing; OK takes the header's spacing.
        QStringList texts;
        // The answer false means Cancel. The box is answered while onToolBarItem is still running,
        // so the state can be checked right after the call.
        answerNext(driver, false, &texts);
        dialog.onToolBarItem(CImageEditToolBar::eResetCalibration, false);
        QCOMPARE(texts, QStringList(QStringLiteral("Initialize the calibration?")));
        QCOMPARE(tag->getCalibrationState(), ECalibrationState::UserCalibration);
        answerNext(driver, true, &texts);
        dialog.onToolBarItem(CImageEditToolBar::eResetCalibration, false);
        QCOMPARE(tag->getCalibrationState(), ECalibrationState::DICOMTag);
        // Exactly 0.1 in double: the value comes from the header, not from the calibration chosen
        // before.
        QCOMPARE(tag->getPixelSpacing(), qMakePair(0.1, 0.1));
        QVERIFY(!dialog.toolBar()->isButtonEnabled(CImageEditToolBar::eResetCalibration));
        QVERIFY(view->getInfoText(viewdeck::CView::InfoTopCenter).isEmpty());
        dialog.reject();

        // An uncalibrated DICOM image differs from its header at load.
        QSharedPointer<CTagbridge> none(new CTagbridge);
        CRecordsetImage plain = localImage(QStringLiteral("Cephalo_Lateral"), kSpacedCeph, none, tagInfoWith(false, 0));
        SImageEditResult second {};
        CImageEditDialog other(&plain, &kKey, &partner, &second);
        QVERIFY(other.toolBar()->isButtonEnabled(CImageEditToolBar::eResetCalibration));
        other.reject();
    }

    void presetFileFailures()
    {
        CLogCapture log({QStringLiteral("CommonModule"), QStringLiteral("Main")});
        QSharedPointer<CTagbridge> tag(new CTagbridge);
        CRecordsetImage image = localImage(QStringLiteral("Cephalo_Lateral"), kLocalCeph, tag, tagInfoWith(false, 0));
        CRecordsetImage partner;

        // A broken file: logged, the dialog shows what was read and the user calibrations.
        const QString broken = ktest::environment().root() + QLatin1Char('/') + kPresetName;
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Two complete devices of one name, then the text breaks off inside the third. The parser
        // has read both before it meets the error.
        file.write("<Devices><PanoCeph><Device Name=\"First\" CalX=\"0.1\" CalY=\"0.1\"/><Device Name=\"First\" "
                   "CalX=\"0.2\" CalY=\"0.2\"/><Device Name=");
        // Closing writes the buffered text to disk; uploaded earlier, the file could be empty.
        file.close();
        // Writing the clinic's setting files takes the user's rights.
        kprestclient::CHttpClient admin;
        admin.setBaseUrl(m_stand.server.baseUrl());
        admin.setBearerToken(m_stand.server.requestUserToken());
        QCOMPARE(kalvora::CFileTransferHelper::overwriteSystemFileOnServer(&admin, 11, kPresetName, broken), 0);
        {
            SImageEditResult result {};
            CImageEditDialog dialog(&image, &kKey, &partner, &result);
            CModalDriver driver;
            QStringList names;
            driver.expect([&](QWidget* widget) {
                auto* equipment = qobject_cast<CCalibrationEquipmentDialog*>(widget);
                if (!equipment)
                    return false;
                auto* table = equipment->findChild<QTableWidget*>();
                names = tableNames(table);
                // Row 0 is the device First, the only one that came out of the broken file.
                table->setCurrentCell(0, 0);
                okOf(equipment)->setEnabled(true);
                clickLater(okOf(equipment));
                return true;
            });
            dialog.onToolBarItem(CImageEditToolBar::eImagingEq, false);
            QVERIFY(log.contains(QStringLiteral("ImageEdit - calibration data parsing failed")));
            QCOMPARE(names.first(), QStringLiteral("First"));
            QVERIFY(names.contains(QStringLiteral("Clinic ruler 2023")));
            // The later device of a name wins.
            QCOMPARE(tag->getPixelSpacing(), qMakePair(double(0.2f), double(0.2f)));
            dialog.reject();
        }

        // No file on the server: logged, no dialog.
        QCOMPARE(kalvora::CFileTransferHelper::deleteSystemFileFromServer(&admin, 11, kPresetName), 0);
        SImageEditResult result {};
        CImageEditDialog dialog(&image, &kKey, &partner, &result);
        CModalDriver driver;
        // This expectation is there to stay unanswered: if the equipment dialog did open, it would
        // be used up and pending() would be false.
        driver.expect([](QWidget* widget) { return qobject_cast<CCalibrationEquipmentDialog*>(widget) != nullptr; });
        // Drops the lines of the broken file above, so what is found below belongs to the missing
        // file.
        log.clear();
        dialog.onToolBarItem(CImageEditToolBar::eImagingEq, false);
        QVERIFY(driver.pending());
        bool logged = false;
        for (const QString& line : log.lines())
            logged = logged || line.contains(QStringLiteral("ImageEdit - calibration preset loading failed ") + kPresetName + ':');
        // On failure the captured lines are printed, which shows what was logged instead.
        QVERIFY2(logged, qPrintable(log.lines().join('\n')));
        dialog.reject();
    }
};

// The tests open widgets, so they need a QApplication. The moc include that follows is needed
// because a class with Q_OBJECT is declared in a .cpp file.
KALVORA_RELOCATED_TEST_MAIN(TestCalibration, QApplication)
#include "test_calibration.moc"
