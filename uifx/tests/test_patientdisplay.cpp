// The patient display record under the privacy policy, the patient text,
// name order and the date and time formats.
#include "ctestenvironment.h"
#include "hub/ccommonstore.h"
#include "patient/cpatientdata.h"
#include "settings/csettingdata.h"
#include "spatientdisplayinfo.h"

#include <QtTest>

using namespace kalvora;

// Runs the patient display functions against a settings object and a patient object that the test
// registers in the common store. init() puts the privacy switches, the view lines, the name order
// and the sample patient back to a known state before each test function and each data row, so a
// test changes only what it is about. The date formats follow the LC_ALL environment variable,
// which is therefore set before the first test.
class TestPatientDisplay : public QObject
{
    Q_OBJECT

    CSettingData* m_settings = nullptr;
    // The test owns both objects through raw pointers. The store is only told about them, and
    // cleanupTestCase() deletes them.
    CPatientData* m_patient = nullptr;

    // Looked up through the settings object on each call, so it is usable only after
    // initTestCase() has created that object.
    CSharingSettingData::CPrivacyPolicy* policy() { return m_settings->getSharingSettingData()->getPrivacyPolicy(); }
    CSharingSettingData::CView* view() { return m_settings->getSharingSettingData()->getView(); }

    // The values are picked so that masks can be told apart: the month has one digit and the day
    // two, and the social ID, phone and address contain blanks that must survive masking.
    static CPatientInfo samplePatient()
    {
        CPatientInfo p;
        p.setChartNo(QStringLiteral("C-100"));
        p.setFirstName(QStringLiteral("John"));
        p.setLastName(QStringLiteral("Smith"));
        p.setGender(QStringLiteral("M"));
        p.setDateOfBirth(QDate(2010, 3, 15));
        // The age is set by hand rather than derived from the birth date, so the expected "14Y"
        // does not change with the calendar.
        p.setAge(14);
        p.setRace(QStringLiteral("Asian"));
        p.setJob(QStringLiteral("Student"));
        p.setSocialID(QStringLiteral("12 34"));
        p.setPhone(QStringLiteral("555 0100"));
        p.setMobile(QStringLiteral("555"));
        p.setEmail(QStringLiteral("j@x.org"));
        p.setAddress(QStringLiteral("1 Main St"));
        p.setZipCode(QStringLiteral("12345"));
        p.setPhotoIDName(QStringLiteral("photo.jpg"));
        p.setDoctorList({QStringLiteral("Dr. A"), QStringLiteral("Dr. B")});
        return p;
    }

    // Sets the twelve per-field switches only. The master switch, setUsePrivacyPolicySetting(),
    // and the export switch are left alone, so tests can vary them separately.
    void setAll(bool value)
    {
        CSharingSettingData::CPrivacyPolicy* p = policy();
        p->setUseAnonymizeName(value);
        p->setUseAnonymizeGender(value);
        p->setUseAnonymizeDateOfBirth(value);
        p->setUseAnonymizeAge(value);
        p->setUseAnonymizeRace(value);
        p->setUseAnonymizeJob(value);
        p->setUseAnonymizeSocialID(value);
        p->setUseAnonymizePhone(value);
        p->setUseAnonymizeMobile(value);
        p->setUseAnonymizeEmail(value);
        p->setUseAnonymizeAddress(value);
        p->setUseAnonymizeZipCode(value);
    }

    // These switches decide which lines the patient text contains, not whether their values are
    // masked.
    void showLines(bool value)
    {
        view()->setDisplayPatientName(value);
        view()->setDisplayChartNumber(value);
        view()->setDisplayAge(value);
        view()->setDisplayDateOfBirth(value);
        view()->setDisplayGender(value);
        view()->setDisplayDoctor(value);
        view()->setDisplayRace(value);
        view()->setDisplayOccupation(value);
    }

private slots:
    void initTestCase()
    {
        // The expected texts contain 03/15/2010, which needs the US date order whatever locale the
        // machine runs under.
        qputenv("LC_ALL", "en_US.UTF-8");
        m_settings = new CSettingData(nullptr);
        m_patient = new CPatientData(nullptr);
        CCommonstore::getInstance().setSettingData(m_settings);
        CCommonstore::getInstance().setPatientData(m_patient);
    }

    void cleanupTestCase()
    {
        // The store outlives this test object, so its pointers are cleared before the objects are
        // deleted and cannot be left dangling.
        CCommonstore::getInstance().setSettingData(nullptr);
        CCommonstore::getInstance().setPatientData(nullptr);
        delete m_settings;
        delete m_patient;
    }

    void init()
    {
        policy()->setUsePrivacyPolicySetting(true);
        setAll(true);
        showLines(true);
        m_settings->getSharingSettingData()->getEnvironment()->setPatientNameOption(eFirstNameLastName);
        m_patient->setPatientInfo(samplePatient());
    }

    void maskText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("mask");
        QTest::addColumn<bool>("wholeField");
        QTest::addColumn<QString>("expected");
        QTest::newRow("two words") << "John Smith" << true << false << "**** *****";
        // Each character that is not a blank becomes one star, and blanks keep their number and
        // place: " a  b " turns into " *  * ".
        QTest::newRow("blanks kept") << " a  b " << true << false << " *  * ";
        QTest::newRow("whole field") << "Smith" << true << true << "*";
        // In whole-field mode an empty text also gives a star, so the mask does not show whether
        // there was a value.
        QTest::newRow("whole field, empty") << "" << true << true << "*";
        // With masking off, the whole-field flag has no effect.
        QTest::newRow("not masked") << "John" << false << true << "John";
        QTest::newRow("empty, characters") << "" << true << false << "";
    }

    void maskText()
    {
        QFETCH(QString, text);
        QFETCH(bool, mask);
        QFETCH(bool, wholeField);
        QFETCH(QString, expected);
        QCOMPARE(kalvora::maskText(text, mask, wholeField), expected);
        // Numbers are masked as their decimal text: 2021 has four digits and gives four stars.
        // These two checks do not use the row's data and simply repeat with each row.
        QCOMPARE(maskNumber(2021, true, false), QStringLiteral("****"));
        QCOMPARE(maskNumber(7, true, true), QStringLiteral("*"));
    }

    void displayRecordMasking()
    {
        // Every switch on: each field in its mode; chart, photo and doctors in clear.
        SPatientDisplayInfo info = makePatientDisplayInfo(samplePatient());
        QCOMPARE(info.strChartNo, QStringLiteral("C-100"));
        QCOMPARE(info.strFirstName, QStringLiteral("****"));
        QCOMPARE(info.strLastName, QStringLiteral("*****"));
        QCOMPARE(info.strGender, QStringLiteral("*"));
        QCOMPARE(info.strBirthYear, QStringLiteral("****"));
        // The month is written without a leading zero, so March gives one star, while day 15 below
        // gives two.
        QCOMPARE(info.strBirthMonth, QStringLiteral("*"));
        QCOMPARE(info.strBirthDay, QStringLiteral("**"));
        QCOMPARE(info.strAge, QStringLiteral("*"));
        // Race is masked as a whole field: "Asian" has five letters but leaves one star. The age
        // of 14 likewise leaves one star, not two.
        QCOMPARE(info.strRace, QStringLiteral("*"));
        QCOMPARE(info.strJob, QStringLiteral("*******"));
        QCOMPARE(info.strSocialID, QStringLiteral("** **"));
        QCOMPARE(info.strPhone, QStringLiteral("*** ****"));
        QCOMPARE(info.strMobile, QStringLiteral("***"));
        QCOMPARE(info.strEmail, QStringLiteral("*******"));
        QCOMPARE(info.strAddress, QStringLiteral("* **** **"));
        QCOMPARE(info.strZipCode, QStringLiteral("*****"));
        QCOMPARE(info.strPhotoIDName, QStringLiteral("photo.jpg"));
        QCOMPARE(info.listDoctors, QStringList({"Dr. A", "Dr. B"}));

        // One switch at a time.
        setAll(false);
        // The master switch is still on from init(), so this one field switch is enough to hide
        // the age while the name and month stay readable.
        policy()->setUseAnonymizeAge(true);
        info = makePatientDisplayInfo(samplePatient());
        QCOMPARE(info.strAge, QStringLiteral("*"));
        QCOMPARE(info.strFirstName, QStringLiteral("John"));
        QCOMPARE(info.strBirthMonth, QStringLiteral("3"));

        // Policy off: nothing masked.
        setAll(true);
        // The field switches are all on again, which shows that the master switch alone decides
        // whether they count.
        policy()->setUsePrivacyPolicySetting(false);
        info = makePatientDisplayInfo(samplePatient());
        QCOMPARE(info.strFirstName, QStringLiteral("John"));
        QCOMPARE(info.strBirthYear, QStringLiteral("2010"));
        QCOMPARE(info.strAge, QStringLiteral("14"));
        QCOMPARE(info.strZipCode, QStringLiteral("12345"));

        // No data: empty texts, age zero.
        info = makePatientDisplayInfo(CPatientInfo());
        QVERIFY(info.strChartNo.isEmpty() && info.strFirstName.isEmpty() && info.strRace.isEmpty());
        // The policy is still off here, so the zero is the empty record's own age and not a mask.
        QCOMPARE(info.strAge, QStringLiteral("0"));
    }

    void patientText_data()
    {
        QTest::addColumn<bool>("policyOn");
        QTest::addColumn<bool>("maskAll");
        QTest::addColumn<bool>("skipPrivacy");
        QTest::addColumn<QString>("expected");
        // The text expands the stored "M" to "Male", joins the doctors with a blank and ends each
        // line, the last one included, with a newline.
        const QString clear = QStringLiteral(
            "Name: John Smith\nChart No: C-100\nAge: 14Y\nDate of Birth: 03/15/2010\nGender: Male\n"
            "Doctor: Dr. A Dr. B\nRace: Asian\nOccupation: Student\n");
        // Only the name is masked letter by letter here. The other masks have a fixed width that
        // differs from the display record: "Asian" and "Student" both become six stars, and the
        // gender becomes three.
        const QString masked = QStringLiteral(
            "Name: **** *****\nChart No: C-100\nAge: **Y\nDate of Birth: ******\nGender: ***\n"
            "Doctor: Dr. A Dr. B\nRace: ******\nOccupation: ******\n");
        QTest::newRow("on screen, policy on") << true << false << false << masked;
        QTest::newRow("export skips the policy") << true << false << true << clear;
        QTest::newRow("policy off") << false << false << false << clear;
        QTest::newRow("policy off, mask all") << false << true << false << masked;
        // Mask-all wins over skipping the policy, just as the row above shows it winning over a
        // policy that is off.
        QTest::newRow("skip and mask all") << true << true << true << masked;
    }

    void patientText()
    {
        QFETCH(bool, policyOn);
        QFETCH(bool, maskAll);
        QFETCH(bool, skipPrivacy);
        QFETCH(QString, expected);
        // init() has already switched on the field switches and the view lines, so the row's flags
        // are the only things that vary.
        policy()->setUsePrivacyPolicySetting(policyOn);
        QCOMPARE(getPatientInfoText(maskAll, skipPrivacy), expected);
    }

    void patientTextLinesAndValues()
    {
        policy()->setUsePrivacyPolicySetting(false);
        showLines(false);
        // With no line switched on the text is empty, without a stray newline.
        QCOMPARE(getPatientInfoText(false, false), QString());
        view()->setDisplayGender(true);
        view()->setDisplayRace(true);
        CPatientInfo p = samplePatient();
        // " m " is reported as Other, while " F" further down is recognised as Female, so a
        // leading blank alone does not spoil a code.
        p.setGender(QStringLiteral(" m "));
        p.setRace(QString());
        // getPatientInfoText() takes no patient argument; it works from the registered patient
        // object, so the edited record is handed over before the call.
        m_patient->setPatientInfo(p);
        QCOMPARE(getPatientInfoText(false, false), QStringLiteral("Gender: Other\nRace: None\n"));
        p.setGender(QStringLiteral(" F"));
        m_patient->setPatientInfo(p);
        QVERIFY(getPatientInfoText(false, false).startsWith(QLatin1String("Gender: Female\n")));

        policy()->setUsePrivacyPolicySetting(true);
        // Export is anonymised only when the master switch and the export switch are both on.
        // init() does not set the export switch, so this check relies on its being on already, and
        // it is switched back on before the last check.
        QCOMPARE(isAnonymizeExport(), true);
        policy()->setUseAnonymizeExport(false);
        QCOMPARE(isAnonymizeExport(), false);
        policy()->setUseAnonymizeExport(true);
        policy()->setUsePrivacyPolicySetting(false);
        QCOMPARE(isAnonymizeExport(), false);
    }

    void nameOrder_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("expected");
        QTest::newRow("last first") << 0 << "Smith John";
        QTest::newRow("first last") << 1 << "John Smith";
        QTest::newRow("last, first") << 2 << "Smith, John";
        // Despite the row's name, option 3 gives the last name alone.
        QTest::newRow("full name") << 3 << "Smith";
    }

    void nameOrder()
    {
        QFETCH(int, option);
        QFETCH(QString, expected);
        m_settings->getSharingSettingData()->getEnvironment()->setPatientNameOption(static_cast<EPatientName>(option));
        QCOMPARE(formatPatientName(QStringLiteral("John"), QStringLiteral("Smith")), expected);
    }

    void dateFormats_data()
    {
        // The locale is a QByteArray because qputenv() takes its value in that type.
        QTest::addColumn<QByteArray>("locale");
        QTest::addColumn<QString>("format");
        // In Qt format strings "MM" is the month and "mm" the minutes, so a lower-case month would
        // print minutes in a date.
        QTest::newRow("lower-case month becomes MM") << QByteArray("en_US.UTF-8") << "MM/dd/yyyy";
        QTest::newRow("C locale") << QByteArray("C") << "yyyy-MM-dd";
    }

    void dateFormats()
    {
        QFETCH(QByteArray, locale);
        QFETCH(QString, format);
        // The format has to be worked out at call time; a value cached from the first row would
        // fail the second.
        qputenv("LC_ALL", locale);
        QCOMPARE(getDateFormat(), format);
        // A single "z" prints the milliseconds without leading zeros, so 7 ms appears as ".7".
        QCOMPARE(getDateTimeFormat(true), format + QStringLiteral(" hh:mm:ss.z"));
        QCOMPARE(getDateTimeFormat(false), format + QStringLiteral(" hh:mm:ss"));
        QCOMPARE(getTimeFormat(true), QStringLiteral("hh:mm:ss.z"));
        // Puts back the locale chosen in initTestCase(), on which the date in the patient text
        // depends.
        qputenv("LC_ALL", "en_US.UTF-8");
    }
};

KALVORA_TEST_MAIN(TestPatientDisplay)
#include "test_patientdisplay.moc"
