// The file information dialog: values of pictures, DICOM files (made with
// DCMTK's tools) and 3D photos, the privacy masks, and a missing file.
#include "cfileinformationdialog.h"
#include "dialoghub.h"
#include "dicomtextfixtures.h"
#include "logcapture.h"
#include "spatientdisplayinfo.h"
#include "uifxtypes.h"

#include <QLabel>
#include <QLineEdit>
#include <QtTest>

using kalvora::CFileInformationDialog;

namespace {

// Finds the field by object name anywhere in the dialog's child tree. A field that is missing or
// renamed gives "<no edtFileInfoType>", so the comparison fails with the name in its message
// instead of crashing on a null pointer.
QString value(QWidget& dialog, const char* name)
{
    auto* edit = dialog.findChild<QLineEdit*>(QLatin1String(name));
    return edit ? edit->text() : QStringLiteral("<no %1>").arg(QLatin1String(name));
}

// These dialogs are built but never shown, so isVisible() would be false in each case.
// isVisibleTo() tells whether the label would appear once the dialog is shown.
bool noticeShown(QWidget& dialog)
{
    return dialog.findChild<QLabel*>(QStringLiteral("lblMessageFileNotice"))->isVisibleTo(&dialog);
}

} // namespace

// The fields are read straight after construction, with no exec(), so each test must have its
// settings and files in place before it builds the dialog.
class TestFileInformation : public QObject
{
    Q_OBJECT

    dialogtest::CDialogHub m_hub;

    kalvora::CSharingSettingData::CEnvironment* environment()
    {
        return m_hub.settings().getSharingSettingData()->getEnvironment();
    }

private slots:
    // Qt Test runs this once, ahead of the test functions. If a QVERIFY fails here it runs none of
    // them, so no test works on a hub that did not start.
    void initTestCase()
    {
        kalvoraInitUifxResources();
        QVERIFY(m_hub.start());
    }
    // Runs before each test function and each data row, so the name order set by dicomPersonName()
    // and the privacy switched on by patientMaskedByPrivacyPolicy() do not carry over into the
    // next one.
    void init()
    {
        m_hub.setPrivacy(false, false);
        environment()->setPatientNameOption(kalvora::eLastNameFirstName);
    }

    void form()
    {
        CFileInformationDialog dialog(m_hub.addPicture("form.png", "Photo_Lateral"));
        QCOMPARE(dialog.objectName(), QStringLiteral("CFileInformationDialog"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("FILE INFORMATION"));
        QCOMPARE(dialog.minimumWidth(), 714);
        QCOMPARE(dialog.findChild<QLabel*>("lblTitleAcquisitionInfo")->text(), QStringLiteral("ACQUISITION INFORMATION"));
        QCOMPARE(dialog.findChild<QLabel*>("lblMessageFileNotice")->text(),
                 QStringLiteral("* This information is based on the image's DICOM tag information."));
        QVERIFY(dialog.findChild<QWidget*>("grbAcqusitionInfo"));
        // A search without a name returns every line edit of the dialog, so a field added later is
        // held to the read-only rule too.
        for (QLineEdit* edit : dialog.findChildren<QLineEdit*>())
            QVERIFY(edit->isReadOnly());
    }

    void picture()
    {
        QImage picture(1200, 800, QImage::Format_RGB32);
        picture.fill(Qt::gray);
        // Qt keeps the density as whole dots per metre: 96 / 0.0254 = 3779.5, rounded to 3780.
        // Going back, 3780 * 0.0254 = 96.01, which has to show as "96 dpi".
        picture.setDotsPerMeterX(qRound(96 / 0.0254));
        picture.setDotsPerMeterY(qRound(96 / 0.0254));
        const QString path = kalvora::getImagesFolder() + "/photo.png";
        QVERIFY(picture.save(path, "PNG"));
        CFileInformationDialog dialog(m_hub.image("photo.png", "Photo_Lateral"));
        QCOMPARE(value(dialog, "edtFileInfoType"), QStringLiteral("PNG"));
        QCOMPARE(value(dialog, "edtFileInfoDimension"), QStringLiteral("1200 x 800 pixels"));
        QCOMPARE(value(dialog, "edtFileInfoResolution"), QStringLiteral("96 dpi"));
        // The expected size is read from disk because the length of a PNG depends on its
        // compression. A picture this small shows in bytes, while the DICOM file below shows in
        // MBytes.
        QCOMPARE(value(dialog, "edtFileInfoDataSize"), QStringLiteral("%1 Bytes").arg(QFileInfo(path).size()));
        QCOMPARE(value(dialog, "edtFileInfoModality"), QStringLiteral("Photo_Lateral"));
        QCOMPARE(value(dialog, "edtFileInfoPosition"), QStringLiteral("None"));
        QCOMPARE(value(dialog, "edtPatientInfoNumber"), QStringLiteral("C100"));
        // In the order of the patient name setting, last name first by default.
        QCOMPARE(value(dialog, "edtPatientInfoName"), QStringLiteral("Doe John"));
        QCOMPARE(value(dialog, "edtPatientInfoAge"), QStringLiteral("44Y"));
        // Built with getDateTimeFormat(), so the check follows the configured date format and not
        // one fixed spelling.
        QCOMPARE(value(dialog, "edtAcquisitionDate"),
                 QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)).toString(kalvora::getDateTimeFormat(false)));
        // A PNG holds no exposure values. They must read as absent, since a 0 would look like a
        // measured value.
        QCOMPARE(value(dialog, "edtAcquisitionkVp"), QStringLiteral("Not Exist"));
        QCOMPARE(value(dialog, "edtAcquisitionDoze"), QStringLiteral("Not Exist"));
        // The notice says that the values come from DICOM tags, which is not so for a PNG.
        QVERIFY(!noticeShown(dialog));
    }

    void suffixes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("modality");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("resolution");
        QTest::addColumn<QString>("dimension");
        // The mixed case of "Jpeg" checks that the suffix is recognised whatever its case and
        // shown as "JPEG". The empty resolution means that this row does not check that field.
        QTest::newRow("Jpeg") << "scan.Jpeg" << "Photo_Frontal" << "JPEG" << "" << "20 x 10 pixels";
        // A 3D photo has no pixel size, so its dimension is a bare "None", without the "pixels"
        // that the unknown file in the next row still gets.
        QTest::newRow("3D photo") << "face.3dp" << "Photo_3D" << "OBJ" << "None" << "None";
        QTest::newRow("unknown") << "note.xyz" << "Photo_Frontal" << "Unknown" << "Unknown" << "Unknown pixels";
    }
    void suffixes()
    {
        QFETCH(QString, name);
        QFETCH(QString, modality);
        QFETCH(QString, type);
        QFETCH(QString, resolution);
        QFETCH(QString, dimension);
        // All rows pass the same "JPG" and differ only in name and modality, so the differing
        // types come from those two and not from the format asked for here.
        m_hub.addPicture(name, modality, "JPG");
        CFileInformationDialog dialog(m_hub.image(name, modality));
        QCOMPARE(value(dialog, "edtFileInfoType"), type);
        if (!resolution.isEmpty())
            QCOMPARE(value(dialog, "edtFileInfoResolution"), resolution);
        QCOMPARE(value(dialog, "edtFileInfoDimension"), dimension);
        // The modality of a 3D photo is shown under another text than the one in its record:
        // "Photo_3D" becomes "3D_Photo".
        if (modality == QLatin1String("Photo_3D"))
            QCOMPARE(value(dialog, "edtFileInfoModality"), QStringLiteral("3D_Photo"));
    }

    void dicom()
    {
        // Must be set before the dialog is built, because the dose text, unit included, is made
        // during construction.
        m_hub.settings().getSharingSettingData()->getEnvironment()->setDose(kalvora::eDoseMGym2);
        const QString path = kalvora::getImagesFolder() + "/ceph.dcm";
        // The doubled backslash is one backslash in the file, DICOM's separator between the row
        // and column spacing. Rows 2000 and columns 2500 differ from the 16, 16 passed in, so the
        // dimension checked below must come from the attributes.
        QVERIFY(dicomtexttest::makeDicom(path, 16, 16,
                                         {"(0010,0010)=DOE^JANE", "(0010,0020)=D77", "(0010,0040)=F", "(0010,1010)=034Y",
                                          "(0028,0030)=0.1\\0.1", "(0028,0010)=2000", "(0028,0011)=2500",
                                          "(0018,0060)=80", "(0018,8151)=2500", "(0018,115E)=1.5",
                                          "(0008,0012)=20230405", "(0008,0013)=060708"}));
        CFileInformationDialog dialog(m_hub.image("ceph.dcm", "Cephalo_Lateral"));
        QCOMPARE(value(dialog, "edtFileInfoType"), QStringLiteral("DCM"));
        QCOMPARE(value(dialog, "edtFileInfoResolution"), QStringLiteral("0.100 x 0.100 mm"));
        QCOMPARE(value(dialog, "edtFileInfoDimension"), QStringLiteral("2000 x 2500 x 1 pixels"));
        QCOMPARE(value(dialog, "edtFileInfoDataSize"),
                 QString::asprintf("%.3f MBytes", QFileInfo(path).size() / 1024.0 / 1024.0));
        QCOMPARE(value(dialog, "edtPatientInfoNumber"), QStringLiteral("D77"));
        QCOMPARE(value(dialog, "edtPatientInfoName"), QStringLiteral("DOE JANE"));
        QCOMPARE(value(dialog, "edtPatientInfoGender"), QStringLiteral("F"));
        // DICOM writes an age as three digits and a unit; the leading zero of "034Y" is dropped
        // for display.
        QCOMPARE(value(dialog, "edtPatientInfoAge"), QStringLiteral("34Y"));
        QCOMPARE(value(dialog, "edtAcquisitionkVp"), QStringLiteral("80"));
        // (0018,8151) is in microamperes, so 2500 becomes 2.50 mA.
        QCOMPARE(value(dialog, "edtAcquisitionmA"), QStringLiteral("2.50"));
        // (0018,115E) is in dGy*cm^2. 1.5 of these are 150 mGy * 0.0001 m^2 = 0.015 mGy*m^2.
        QCOMPARE(value(dialog, "edtAcquisitionDoze"), QStringLiteral("0.015 mGym^2"));
        // Date and time come from two attributes, 20230405 and 060708, joined into one value.
        QCOMPARE(value(dialog, "edtAcquisitionDate"),
                 QDateTime(QDate(2023, 4, 5), QTime(6, 7, 8)).toString(kalvora::getDateTimeFormat(false)));
        QVERIFY(noticeShown(dialog));
    }

    void dicomPersonName_data()
    {
        QTest::addColumn<QString>("personName");
        // Carried as int, which QTest can store in a column without a metatype declaration for the
        // enum.
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("shown");
        QTest::newRow("last name first") << "Kim^Min-jun" << int(kalvora::eLastNameFirstName) << "Kim Min-jun";
        QTest::newRow("first name first") << "Kim^Min-jun" << int(kalvora::eFirstNameLastName) << "Min-jun Kim";
        QTest::newRow("with comma") << "Kim^Min-jun" << int(kalvora::eLastNameCommaFirstName) << "Kim, Min-jun";
        // The five parts are family, given, middle, prefix and suffix. Given and middle name come
        // before the family name here, and "Dr." and "Jr." are left out.
        QTest::newRow("middle name, prefix, suffix") << "Doe^Jane^Ann^Dr.^Jr." << int(kalvora::eFirstNameLastName)
                                                     << "Jane Ann Doe";
        // With one part only, no stray space or separator may be left around it.
        QTest::newRow("family name only") << "Kim" << int(kalvora::eLastNameFirstName) << "Kim";
        // "=" separates the groups of a person name. The first group is empty here, so the name
        // has to come from the second.
        QTest::newRow("second group") << "=Kim^Min-jun" << int(kalvora::eLastNameFirstName) << "Kim Min-jun";
    }
    // A DICOM person name shows as its names, in the order of the name setting.
    void dicomPersonName()
    {
        QFETCH(QString, personName);
        QFETCH(int, option);
        QFETCH(QString, shown);
        environment()->setPatientNameOption(static_cast<kalvora::EPatientName>(option));
        const QString path = kalvora::getImagesFolder() + "/named.dcm";
        QVERIFY(dicomtexttest::makeDicom(path, 8, 8, {"(0010,0010)=" + personName}));
        CFileInformationDialog dialog(m_hub.image("named.dcm", "Cephalo_Lateral"));
        QCOMPARE(value(dialog, "edtPatientInfoName"), shown);
    }

    // A file without acquisition date, age, kVp, tube current or dose shows
    // each as not there: never the time the dialog opened, never 0.
    void dicomWithoutAcquisitionValues()
    {
        const QString path = kalvora::getImagesFolder() + "/bare.dcm";
        QVERIFY(dicomtexttest::makeDicom(path, 8, 8, {"(0010,0010)=Kim^Min-jun"}));
        // Checks the fixture itself: with a study date in the file, the "Not Exist" expected for
        // the date below would prove nothing.
        QCOMPARE(dicomtexttest::dumpValue(path, "(0008,0020)"), QStringLiteral("<empty>"));
        CFileInformationDialog dialog(m_hub.image("bare.dcm", "Cephalo_Lateral"));
        for (const char* name : {"edtAcquisitionDate", "edtPatientInfoAge", "edtAcquisitionkVp", "edtAcquisitionmA",
                                 "edtAcquisitionDoze"})
            QCOMPARE(value(dialog, name), QStringLiteral("Not Exist"));
        // The type is still filled, so absent attributes do not stop the rest from being shown.
        QCOMPARE(value(dialog, "edtFileInfoType"), QStringLiteral("DCM"));
    }

    void patientMaskedByPrivacyPolicy()
    {
        // The general switch comes first, then the flags for name and gender. The chart number has
        // no flag set here, which is why it stays readable as "C100".
        m_hub.setPrivacy(true, false);
        auto* policy = m_hub.settings().getSharingSettingData()->getPrivacyPolicy();
        policy->setUseAnonymizeName(true);
        policy->setUseAnonymizeGender(true);
        CFileInformationDialog dialog(m_hub.addPicture("masked.png", "Photo_Lateral"));
        // Each letter turns into a star and the space stays, so "Doe John" gives three stars and
        // four.
        QCOMPARE(value(dialog, "edtPatientInfoName"), QStringLiteral("*** ****"));
        QCOMPARE(value(dialog, "edtPatientInfoGender"), QStringLiteral("*"));
        QCOMPARE(value(dialog, "edtPatientInfoNumber"), QStringLiteral("C100"));
    }

    void missingFileFillsNothing()
    {
        // The capture must exist before the dialog, which logs the missing file while it is being
        // constructed.
        CLogCapture log({QStringLiteral("CommonModule")});
        CFileInformationDialog dialog(m_hub.image("gone.png", "Photo_Lateral"));
        QVERIFY2(log.contains(QStringLiteral("File not found:")), qPrintable(log.lines().join('\n')));
        // The fields stay blank and do not say "Unknown" or "Not Exist", texts that describe a
        // file that was found.
        for (QLineEdit* edit : dialog.findChildren<QLineEdit*>())
            QVERIFY2(edit->text().isEmpty(), qPrintable(edit->objectName()));
    }
};

// The moc include after this line is needed because the Q_OBJECT class is defined in a .cpp file;
// without it the class has no meta-object and the program does not link.
KALVORA_TEST_MAIN(TestFileInformation)
#include "test_fileinformation.moc"
