// The patient export package: typed records, the index as the writer writes
// it and as the reader accepts or refuses it, the names of the package's
// files and the information texts of DICOM and other images.
#include "cpatientexportdata.h"
#include "cpatientexportreader.h"
#include "cpatientexportwriter.h"
#include "ctestenvironment.h"
#include "data/recordset/srecordsetkey.h"
#include "dicomtextfixtures.h"
#include "hub/ccommonstore.h"
#include "patient/cpatientinfo.h"
#include "patientexportfiles.h"
#include "settings/csettingdata.h"
#include "settings/csharingsettingdata.h"
#include "spatientdisplayinfo.h"

#include <QBuffer>
#include <QtTest>

using namespace kalvora;

namespace {

// Builds the sample most tests start from: a patient with two doctors, one chart, a recordset with
// two images and a second recordset holding only blanks and zeros. Tests reach the images by
// position, the ceph at 0 and the photo at 1, so the order of the add calls must stay.
CPatientExportData fullRecord()
{
    CPatientExportData data;
    data.setName(QStringLiteral("Test"));
    data.setVersion(QStringLiteral("1"));
    data.setLocale(QStringLiteral("ko_KR"));
    CPatientExportItem patient;
    patient.setChartNo(QStringLiteral("K0001"));
    patient.setPhotoId(QStringLiteral("K0001_photo.jpg"));
    patient.setLastName(QStringLiteral("Doe"));
    // The ampersand and the angle brackets make the writer escape the text, and the round trip
    // needs them back unchanged.
    patient.setFirstName(QStringLiteral("Jane & <Ann>"));
    patient.setGender(QStringLiteral("F"));
    patient.setDOB(QStringLiteral("1990-04-12"));
    // The empty value that writerWritesEveryElement looks for as an empty "Race" element just
    // before the doctors.
    patient.setRace(QString());
    patient.setDoctors({QStringLiteral("Dr. Alvarez"), QStringLiteral("Dr. Berg")});
    // Each value is made from its own key, "v-Zip" for "Zip", so a value that lands in the wrong
    // field shows up in a comparison.
    for (const char* key : {"Job", "SocialID", "Phone", "Mobile", "Email", "Zip", "Address"})
        patient.setValue(QLatin1String(key), QStringLiteral("v-%1").arg(QLatin1String(key)));
    data.setPatient(patient);
    CPatientExportItem chart;
    chart.setCreatedDatetime(QStringLiteral("2024-02-01T10:00:00"));
    chart.setUpdatedDatetime(QStringLiteral("2024-02-02T10:00:00"));
    chart.setChartType(1);
    chart.setFileName(QStringLiteral("K0001_history.xml"));
    data.addChart(chart);
    CPatientExportRecordSet recordSet;
    recordSet.setStage(QStringLiteral("Initial"));
    recordSet.setCreatedDate(QStringLiteral("2024-02-01"));
    recordSet.setSeqNo(2);
    recordSet.setClassification(QStringLiteral("Class I"));
    recordSet.setDentalAge(33);
    recordSet.setDescription(QStringLiteral("First visit"));
    CPatientExportImage ceph;
    ceph.setModality(QStringLiteral("Cephalo_Lateral"));
    ceph.setFileName(QStringLiteral("20240201_0001.dcm"));
    ceph.setRegisteredImageFileName(QString());
    ceph.setImportedDatetime(QStringLiteral("2024-02-01T10:00:00"));
    ceph.setIsAnalyzed(true);
    ceph.setAnalyzedDateTime(QStringLiteral("2024-02-01T11:00:00"));
    CPatientExportItem entry;
    entry.setName(QStringLiteral("Plan A"));
    entry.setCreatedDatetime(QStringLiteral("2024-02-01T11:00:00"));
    entry.setUpdatedDatetime(QStringLiteral("2024-02-01T12:00:00"));
    ceph.addVTOSTO(entry);
    recordSet.addImage(ceph);
    CPatientExportImage photo = ceph;
    // Replaces everything copied from the ceph, its VTOSTO entry included. The photo is therefore
    // the image with an empty list, which the writer test expects to find as an empty VTOSTO
    // element.
    photo = CPatientExportImage();
    photo.setModality(QStringLiteral("Photo_Lateral"));
    photo.setFileName(QStringLiteral("20240201_0002.jpg"));
    photo.setRegisteredImageFileName(QString());
    photo.setImportedDatetime(QStringLiteral("2024-02-01T10:00:00"));
    photo.setIsAnalyzed(false);
    photo.setAnalyzedDateTime(QString());
    recordSet.addImage(photo);
    data.addRecordSet(recordSet);
    // A recordset without images, the source of the empty "Images" element in the writer test. All
    // six keys of recordSetKeys() are set, the texts to empty and the numbers to 0.
    CPatientExportRecordSet empty;
    for (const char* key : {"Stage", "CreatedDate", "Classification", "Description"})
        empty.setValue(QLatin1String(key), QString());
    empty.setSeqNo(0);
    empty.setDentalAge(0);
    data.addRecordSet(empty);
    return data;
}

// Returns the index as bytes. An empty array stands for a failed write, since a successful one
// holds at least the root element.
QByteArray written(const CPatientExportData& data)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    CPatientExportWriter writer(&data);
    if (!writer.write(&buffer))
        return QByteArray();
    return buffer.data();
}

// Reads the text into data and returns the reader's verdict. The error text is handed over on
// success too, and after a refusal data may still hold what was read before the error.
bool readText(const QByteArray& text, CPatientExportData* data, QString* error = nullptr)
{
    QBuffer buffer;
    // QBuffer ignores setData() while it is open, so the bytes have to go in before open().
    buffer.setData(text);
    buffer.open(QIODevice::ReadOnly);
    CPatientExportReader reader(data);
    const bool ok = reader.read(&buffer);
    if (error)
        *error = reader.errorString();
    return ok;
}

} // namespace

// Qt Test runs the private slots in the order of their declaration, and a slot ending in "_data"
// supplies the rows for the slot of the same name. The tests build their own records;
// informationTexts is the one that changes program-wide state, the settings in CCommonstore.
class TestPatientExportPackage : public QObject
{
    Q_OBJECT

private slots:
    // A fresh record answers every getter tried here with an empty text, 0, false or an empty
    // list, so callers need not ask first whether a key is present.
    void recordsHaveTypedDefaults()
    {
        CPatientExportItem item;
        QVERIFY(item.getChartNo().isEmpty() && item.getDOB().isEmpty() && item.getName().isEmpty());
        QCOMPARE(item.getChartType(), 0);
        QCOMPARE(item.getSeqNo(), 0);
        QCOMPARE(item.getDentalAge(), 0);
        QCOMPARE(item.getIsAnalyzed(), false);
        QVERIFY(item.getDoctors().isEmpty());
        item.setSeqNo(3);
        QCOMPARE(item.getSeqNo(), 3);
        // The text "3" set through the generic setter reads back as the same number that
        // setSeqNo(3) gives. Both ways lead to one value.
        item.setValue(QStringLiteral("SeqNo"), QStringLiteral("3"));
        QCOMPARE(item.getSeqNo(), 3);
        // A text that is no number gives 0 and does not leave the earlier 3 in place.
        item.setValue(QStringLiteral("SeqNo"), QStringLiteral("three"));
        QCOMPARE(item.getSeqNo(), 0);

        CPatientExportRecordSet recordSet;
        CPatientExportImage first, second;
        first.setFileName(QStringLiteral("a.jpg"));
        second.setFileName(QStringLiteral("b.jpg"));
        recordSet.addImage(first);
        recordSet.addImage(second);
        QCOMPARE(recordSet.getImages().size(), 2);
        // Images keep the order in which they were added.
        QCOMPARE(recordSet.getImages().at(1).getFileName(), QStringLiteral("b.jpg"));
    }

    // Converts the sample patient and checks fields whose names differ between the two classes,
    // such as "Zip" to getZipCode() and "PhotoId" to getPhotoIDName().
    void toPatientInfoCopiesEveryField()
    {
        CPatientExportItem item = fullRecord().getPatient();
        CPatientInfo patient = item.toPatientInfo();
        QCOMPARE(patient.getDateOfBirth(), QDate(1990, 4, 12));
        QCOMPARE(patient.getChartNo(), QStringLiteral("K0001"));
        QCOMPARE(patient.getZipCode(), QStringLiteral("v-Zip"));
        QCOMPARE(patient.getPhotoIDName(), QStringLiteral("K0001_photo.jpg"));
        QCOMPARE(patient.getDoctorList().size(), 2);
        // Dates are expected as year-month-day. The day-first text gives an invalid date, but the
        // conversion carries on and the name and e-mail still arrive.
        item.setDOB(QStringLiteral("28.02.1990"));
        patient = item.toPatientInfo();
        QVERIFY(!patient.getDateOfBirth().isValid());
        QCOMPARE(patient.getLastName(), QStringLiteral("Doe"));
        QCOMPARE(patient.getEmail(), QStringLiteral("v-Email"));
    }

    // Looks for fragments of the written text, since a round trip alone would not notice a change
    // of layout made in both the writer and the reader.
    void writerWritesEveryElement()
    {
        CPatientExportData data = fullRecord();
        const QByteArray text = written(data);
        QVERIFY(!text.isEmpty());
        // Trimming makes white space before the root irrelevant, while the order of the three root
        // attributes stays fixed.
        QVERIFY2(text.trimmed().startsWith("<PatientInfo Name=\"Test\" Version=\"1\" Locale=\"ko_KR\">"), text.left(80).constData());
        // The writer puts out no XML declaration, though the reader accepts one, as the
        // "declaration" row shows.
        QVERIFY(!text.contains("<?xml"));
        // The indent is one tab per level. "Patient" has no attributes here because the sample
        // sets none of the patientAttributeKeys().
        QVERIFY(text.contains("\n\t<Patient>\n\t\t<ChartNo>K0001</ChartNo>"));
        // Empty values are written as empty elements, the doctors in order after the race.
        QVERIFY(text.contains("<Race></Race>\n\t\t<Doctors>\n\t\t\t<Doctor>Dr. Alvarez</Doctor>"));
        QVERIFY(text.contains("Jane &amp; &lt;Ann&gt;"));
        QVERIFY(text.contains("<Image Modality=\"Photo_Lateral\">"));
        QVERIFY(text.contains("<IsAnalyzed>false</IsAnalyzed>"));
        // Both spellings of an empty element mean the same in XML, so either will do. This one
        // comes from the photo, the next from the blank recordset.
        QVERIFY(text.contains("<VTOSTO></VTOSTO>") || text.contains("<VTOSTO/>"));
        QVERIFY(text.contains("<Images></Images>") || text.contains("<Images/>"));
        // The writer keeps patient, charts, recordsets in this order, although the reader takes
        // them in any order.
        QVERIFY(text.indexOf("<Patient>") < text.indexOf("<Charts>"));
        QVERIFY(text.indexOf("<Charts>") < text.indexOf("<Recordsets>"));
        // An empty record still has its three lists.
        CPatientExportData none;
        const QByteArray bare = written(none);
        // The tags are searched without their closing bracket, so "<Charts>" and "<Charts/>" both
        // match.
        QVERIFY(bare.contains("<Charts") && bare.contains("<Recordsets") && bare.contains("<Doctors"));
        CPatientExportData back;
        // The reader has to accept even an index without any values, and must not turn the empty
        // lists into entries.
        QVERIFY(readText(bare, &back));
        QVERIFY(back.getCharts().isEmpty() && back.getRecordSets().isEmpty());
    }

    void roundTripGivesAnEqualRecord()
    {
        const CPatientExportData data = fullRecord();
        CPatientExportData back;
        QString error;
        QVERIFY2(readText(written(data), &back, &error), qPrintable(error));
        // Compares the whole record at once, so escaped text, empty values, numbers, the boolean
        // and the nested lists all have to survive.
        QVERIFY(back == data);
        // Walks to the deepest level, recordset 0, image 0, entry 0, to show that the nested entry
        // really holds its name.
        QCOMPARE(back.getRecordSets().at(0).getImages().at(0).getVTOSTO().at(0).getName(), QStringLiteral("Plan A"));
    }

    // The patient's middle name, classification and registration go as
    // attributes of "Patient" when they hold a value; a package without them
    // reads as before.
    void patientAttributesComeBack()
    {
        CPatientExportData data = fullRecord();
        CPatientExportItem patient = data.getPatient();
        // Quotes would end an attribute value early, so they have to be written as "&quot;" and
        // come back as plain quotes.
        patient.setMiddleName(QStringLiteral("Ann \"M\""));
        patient.setClassification(QStringLiteral("Class II Division 1"));
        patient.setRegisteredDateTime(QStringLiteral("2024-01-15T09:00:00"));
        data.setPatient(patient);
        const QByteArray text = written(data);
        // The attributes follow the order of patientAttributeKeys(). "Withheld" has no value in
        // this record and so does not appear, and the text elements begin as they do without
        // attributes.
        QVERIFY2(text.contains("<Patient MiddleName=\"Ann &quot;M&quot;\" Classification=\"Class II Division 1\" "
                               "RegisteredDateTime=\"2024-01-15T09:00:00\">\n\t\t<ChartNo>"),
                 text.constData());
        CPatientExportData back;
        QString error;
        QVERIFY2(readText(text, &back, &error), qPrintable(error));
        QVERIFY(back == data);
        const CPatientInfo info = back.getPatient().toPatientInfo();
        QCOMPARE(info.getMiddleName(), QStringLiteral("Ann \"M\""));
        QCOMPARE(info.getClassification(), QStringLiteral("Class II Division 1"));
        // The text names no time zone, so it is compared with a local date and time.
        QCOMPARE(info.getRegisteredDateTime(), QDateTime(QDate(2024, 1, 15), QTime(9, 0)));

        // An older package: the text elements alone.
        CPatientExportData older;
        QVERIFY(readText("<PatientInfo><Patient><ChartNo>C1</ChartNo><LastName>Doe</LastName></Patient></PatientInfo>", &older));
        // Comparing the exact key list shows that attributes missing from the package are not
        // stored as empty values.
        QCOMPARE(older.getPatient().properties().keys(), QStringList({"ChartNo", "LastName"}));
        const CPatientInfo plain = older.getPatient().toPatientInfo();
        QVERIFY(plain.getMiddleName().isEmpty() && plain.getClassification().isEmpty());
        QVERIFY(!plain.getRegisteredDateTime().isValid());
    }

    void writerReportsADeviceThatRefuses()
    {
        const CPatientExportData data = fullRecord();
        // On Linux this device can be opened, but each write to it fails as if the disk were full.
        QFile full(QStringLiteral("/dev/full"));
        // Without Unbuffered, QFile could take the text into its own buffer and report success,
        // and the failure would only appear at a later flush.
        QVERIFY(full.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        CPatientExportWriter writer(&data);
        QVERIFY(!writer.write(&full));
        // This buffer is never opened, so it takes no data. The same writer is then given a null
        // device, which also has to end in false and not in a crash.
        QBuffer closed;
        CPatientExportWriter second(&data);
        QVERIFY(!second.write(&closed));
        QVERIFY(!second.write(nullptr));
    }

    // The last three columns state what data holds after the read, for refused texts too. An empty
    // error column means that the message is not compared.
    void readerAcceptsAndRefuses_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("charts");
        QTest::addColumn<int>("recordSets");
        QTest::addColumn<QString>("firstName");
        const QByteArray patient = "<Patient><ChartNo>C1</ChartNo><FirstName>Ann</FirstName></Patient>";
        // The chart type "x" is no number; the test expects it to read as 0 without the package
        // being refused.
        const QByteArray chart = "<Charts><Chart><FileName>c.xml</FileName><ChartType>x</ChartType></Chart></Charts>";
        const QByteArray recordSet = "<Recordsets><Recordset><Stage>S</Stage></Recordset></Recordsets>";
        QTest::newRow("declaration") << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PatientInfo>" + patient + "</PatientInfo>")
                                     << true << QString() << 0 << 0 << "Ann";
        // Charts and recordsets come before the patient and again after it. Repeated lists add up,
        // giving 2 and 2, and do not replace each other.
        QTest::newRow("any order, repeated")
            << QByteArray("<PatientInfo>" + chart + recordSet + patient + chart + recordSet + "</PatientInfo>") << true
            << QString() << 2 << 2 << "Ann";
        QTest::newRow("other root") << QByteArray("<Package>" + patient + "</Package>") << false
                                    << "Invalid Kalvora Patient export file format" << 0 << 0 << "";
        // Reading stops at the unknown element: the chart before it is kept, the recordset after
        // it is never reached, hence 1 and 0.
        QTest::newRow("unknown under the root")
            << QByteArray("<PatientInfo>" + chart + "<Notes/>" + recordSet + "</PatientInfo>") << false
            << "Invalid Kalvora Patient export format" << 1 << 0 << "";
        // The patient is kept as far as it was read, so the first name is there despite the
        // refusal.
        QTest::newRow("unknown in the patient")
            << QByteArray("<PatientInfo><Patient><FirstName>Ann</FirstName><Notes/><LastName>X</LastName></Patient></PatientInfo>")
            << false << "Invalid Kalvora Patient export readPatient" << 0 << 0 << "Ann";
        // Inside an image an unknown element is skipped and the read succeeds, unlike under the
        // root or in the patient.
        QTest::newRow("unknown in an image")
            << QByteArray("<PatientInfo><Recordsets><Recordset><Images><Image Modality=\"M\"><Notes>n</Notes>"
                          "<FileName>a.jpg</FileName></Image></Images></Recordset></Recordsets></PatientInfo>")
            << true << QString() << 0 << 1 << "";
        // A text element must not contain another element. This row and the next leave the message
        // open and check only the refusal.
        QTest::newRow("element inside a text") << QByteArray("<PatientInfo><Patient><ChartNo><b/></ChartNo></Patient></PatientInfo>")
                                               << false << QString() << 0 << 0 << "";
        QTest::newRow("malformed") << QByteArray("<PatientInfo><Patient>") << false << QString() << 0 << 0 << "";
    }
    void readerAcceptsAndRefuses()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, ok);
        QFETCH(QString, error);
        QFETCH(int, charts);
        QFETCH(int, recordSets);
        QFETCH(QString, firstName);
        CPatientExportData data;
        QString message;
        QCOMPARE(readText(text, &data, &message), ok);
        if (!error.isEmpty())
            QCOMPARE(message, error);
        // The counts are compared after a refusal as well, because the reader fills data while it
        // goes along.
        QCOMPARE(data.getCharts().size(), charts);
        QCOMPARE(data.getRecordSets().size(), recordSets);
        QCOMPARE(data.getPatient().getFirstName(), firstName);
        if (charts)
            QCOMPARE(data.getCharts().at(0).getChartType(), 0);
    }

    // Only the word "true" counts as true, whatever its case and the blanks around it. "1" and
    // "yes" are false, which matters for packages edited by hand.
    void readerTypesItsValues_data()
    {
        QTest::addColumn<QString>("analyzed");
        QTest::addColumn<bool>("expected");
        QTest::newRow("capitals and blanks") << " TRUE " << true;
        QTest::newRow("true") << "true" << true;
        QTest::newRow("one") << "1" << false;
        QTest::newRow("yes") << "yes" << false;
        QTest::newRow("empty") << "" << false;
    }
    void readerTypesItsValues()
    {
        QFETCH(QString, analyzed);
        QFETCH(bool, expected);
        // "abc" as a sequence number must not fail the read; it arrives as 0, while the dental age
        // next to it arrives as 12.
        const QByteArray text = "<PatientInfo><Recordsets><Recordset><SeqNo>abc</SeqNo><DentalAge>12</DentalAge><Images>"
                                "<Image Modality=\"Photo_PA\"><IsAnalyzed>" + analyzed.toUtf8()
                                + "</IsAnalyzed></Image></Images></Recordset></Recordsets></PatientInfo>";
        CPatientExportData data;
        QVERIFY(readText(text, &data));
        // value(0) returns a default record when the list is empty, so a reader that loses the
        // recordset gives a failed comparison, where at(0) would be out of range.
        const CPatientExportRecordSet recordSet = data.getRecordSets().value(0);
        QCOMPARE(recordSet.getSeqNo(), 0);
        QCOMPARE(recordSet.getDentalAge(), 12);
        QCOMPARE(recordSet.getImages().value(0).getModality(), QStringLiteral("Photo_PA"));
        QCOMPARE(recordSet.getImages().value(0).getIsAnalyzed(), expected);
    }

    void packageFileNames()
    {
        // In the file names this key becomes "rs20240201_3": the date without separators, the
        // number without leading zeros.
        const SRecordsetKey key(QDate(2024, 2, 1), 3);
        QCOMPARE(patientexport::recordsetKeyName(QStringLiteral("20240201_0001.dcm"), key, QStringLiteral("kavrtag")),
                 QStringLiteral("20240201_0001_rs20240201_3.kavrtag"));
        QCOMPARE(patientexport::recordsetKeyName(QStringLiteral("x.3dp"), key, QStringLiteral("fg")),
                 QStringLiteral("x_rs20240201_3.fg"));
        // The base name ends at the first dot, so "p.tar.jpg" gives "p". The information file cuts
        // at the last dot instead, so "a.b.dcm" gives "a.b.txt".
        QCOMPARE(patientexport::bptName(QStringLiteral("p.tar.jpg"), key), QStringLiteral("p_photo3d_rs20240201_3.bpt.xml"));
        QCOMPARE(patientexport::informationFileName(QStringLiteral("a.b.dcm")), QStringLiteral("a.b.txt"));
        // Without a dot there is no name to derive, so a caller has to expect an empty result.
        QCOMPARE(patientexport::informationFileName(QStringLiteral("nodot")), QString());
        QCOMPARE(patientexport::chartThumbnailName(QStringLiteral("K1_chart.v2.xml")), QStringLiteral("K1_chart.jpg"));
    }

    // Each row gives one name to both functions: isBareFileName only judges it, safeFileName
    // rewrites it.
    void namesFromOutside_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("bare");
        QTest::addColumn<QString>("safe");
        QTest::newRow("plain") << "a_1.jpg" << true << "a_1.jpg";
        // The leading dot becomes "_", the second dot stays and the slash becomes "_", which gives
        // "_._a.jpg".
        QTest::newRow("climbs") << "../a.jpg" << false << "_._a.jpg";
        QTest::newRow("absolute") << "/etc/passwd" << false << "_etc_passwd";
        // A backslash counts as a folder separator on Linux too, where a file name could legally
        // contain one.
        QTest::newRow("backslash") << "..\\x" << false << "_._x";
        QTest::newRow("drive") << "C:x" << false << "C_x";
        QTest::newRow("dots") << ".." << false << "_.";
        // A leading dot does not stop a name from being bare, yet safeFileName still replaces it.
        QTest::newRow("hidden") << ".profile" << true << "_profile";
        QTest::newRow("empty") << "" << false << "";
        // The slash, the umlaut, the comma and the quote give four underscores in a row. The
        // umlaut is two bytes in UTF-8 but one character in the QString, so it yields one
        // underscore; letters outside ASCII are not kept.
        QTest::newRow("chart number") << QString::fromUtf8("K 01/\xc3\xa4,\"x\"") << false << "K_01____x_";
    }
    void namesFromOutside()
    {
        QFETCH(QString, name);
        QFETCH(bool, bare);
        QFETCH(QString, safe);
        QCOMPARE(patientexport::isBareFileName(name), bare);
        QCOMPARE(patientexport::safeFileName(name), safe);
    }

    // The rows convert 12.5 dGy*cm^2 into each unit: times 100 for mGy*cm^2, divided by 10 for
    // Gy*cm^2, times 10 for uGy*m^2 and divided by 100 for mGy*m^2.
    void doseUnits_data()
    {
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("expected");
        QTest::newRow("dGycm2") << "12.5" << 0 << "12.500 dGycm^2";
        QTest::newRow("mGycm2") << "12.5" << 1 << "1250.000 mGycm^2";
        QTest::newRow("Gycm2") << "12.5" << 2 << "1.250 Gycm^2";
        QTest::newRow("uGym2") << "12.5" << 3 << "125.000 uGym^2";
        QTest::newRow("mGym2") << "12.5" << 4 << "0.125 mGym^2";
        // An unknown unit number falls back to dGy*cm^2, leaving the value unconverted.
        QTest::newRow("other unit") << "2" << 9 << "2.000 dGycm^2";
        // A dose of zero is a value and is shown, unlike the empty attribute in the next row.
        QTest::newRow("zero") << "0" << 0 << "0.000 dGycm^2";
        QTest::newRow("empty") << "" << 1 << "";
    }
    void doseUnits()
    {
        QFETCH(QString, attribute);
        QFETCH(int, unit);
        QFETCH(QString, expected);
        QCOMPARE(patientexport::doseText(attribute, unit), expected);
    }

    void informationTexts()
    {
        CSettingData settings(nullptr);
        // dicomInformationText takes the dose unit from the settings in the common store, so these
        // have to be in place before the first call.
        CCommonstore::getInstance().setSettingData(&settings);
        // Unit 1 is mGy*cm^2, which turns the file's 2.5 into the expected "250.000 mGycm^2".
        settings.getSharingSettingData()->getEnvironment()->setDose(static_cast<EDoseUnit>(1));
        const QString path = ktest::environment().root() + QStringLiteral("/info.dcm");
        QVERIFY(dicomtexttest::makeDicom(path, 8, 8,
                                         {QStringLiteral("(0010,0020)=K0001"), QStringLiteral("(0010,0010)=Doe^Jane"),
                                          QStringLiteral("(0010,0030)=19900412"), QStringLiteral("(0008,0060)=CR"),
                                          QStringLiteral("(0018,0060)=80"), QStringLiteral("(0018,1151)=10"),
                                          QStringLiteral("(0018,115E)=2.5"), QStringLiteral("(0008,0020)=20240201"),
                                          QStringLiteral("(0008,0030)=103000")}));
        // The expected date is built with the program's own getDateFormat(), so the test does not
        // depend on one particular format.
        const QString date = QLocale::c().toString(QDate(2024, 2, 1), getDateFormat());
        // Name and birthday appear just as the DICOM file stores them; only the date and time are
        // reformatted, 103000 to 10:30:00.
        QCOMPARE(patientexport::dicomInformationText(path, false),
                 QStringLiteral("Chart No : K0001\nName : Doe^Jane\nBirthday : 19900412\nImage Type : CR\nkVp : 80\n"
                                "mA : 10\nDAP : 250.000 mGycm^2\nAcquisition Date : %1 10:30:00\n").arg(date));
        const QString anonymous = patientexport::dicomInformationText(path, true);
        // Anonymising empties the values but keeps the labels, so the text has the same lines
        // either way. The chart number stays.
        QVERIFY(anonymous.contains(QLatin1String("\nName : \nBirthday : \n")));
        QVERIFY(anonymous.contains(QLatin1String("Chart No : K0001\n")));
        // A time with fractions of a second has no time part; no DAP gives an empty value.
        QVERIFY(dicomtexttest::makeDicom(path, 8, 8, {QStringLiteral("(0008,0020)=20240201"),
                                                      QStringLiteral("(0008,0030)=103000.25")}));
        // The blank between date and time is written even when the time is missing, hence the
        // space before the line feed.
        const QString fractions = patientexport::dicomInformationText(path, false);
        QVERIFY2(fractions.contains(QStringLiteral("\nDAP : \nAcquisition Date : %1 \n").arg(date)), qPrintable(fractions));
        QVERIFY(patientexport::dicomInformationText(ktest::environment().root() + QStringLiteral("/none.dcm"), false).isEmpty());

        const CPatientExportData data = fullRecord();
        // Image 1 of the first recordset is the photo, as fullRecord() adds it second.
        const CPatientExportImage photo = data.getRecordSets().at(0).getImages().at(1);
        const QString record = patientexport::recordInformationText(data.getPatient(), photo, false);
        QVERIFY(record.startsWith(QLatin1String("Chart No : K0001\nName : ")));
        // These values come straight from the record, so the dates keep their ISO form. The
        // acquisition date is the image's "ImportedDatetime", the image type its modality, and
        // there are no kVp, mA or DAP lines.
        QVERIFY(record.endsWith(QLatin1String("Birthday : 1990-04-12\nImage Type : Photo_Lateral\n"
                                              "Acquisition Date : 2024-02-01T10:00:00\n")));
        QVERIFY(patientexport::recordInformationText(data.getPatient(), photo, true)
                    .contains(QLatin1String("\nName : \nBirthday : \n")));
        // The settings object is local to this test, so the store must let go of its pointer
        // before the object is destroyed.
        CCommonstore::getInstance().setSettingData(nullptr);
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so its moc output has to be included after
// it.
KALVORA_TEST_GUILESS_MAIN(TestPatientExportPackage)
#include "test_patientexportpackage.moc"
