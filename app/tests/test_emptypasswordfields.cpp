// The password and security-code fields of the settings pages and dialogs,
// shown empty: they draw no mask characters, so that an empty field does not
// look filled.
#include "settings/csettingdata.h"
#include "settings/csettingpageenvironment.h"
#include "settings/csettingpageservice.h"
#include "cpatientdeletedialog.h"
#include "cpatientexportdialog.h"
#include "cpatientimportenterpassworddialog.h"
#include "ctestenvironment.h"
#include "hub/ccommonstore.h"
#include "csecuritycodedialog.h"

#include <QLineEdit>
#include <QtTest>
#include <functional>
#include <memory>

using namespace kalvora;

// Runs one check over a table of windows, each given as a factory plus the object name of its
// password field. For each row the factory builds the window, the window is shown, the field is
// looked up by name and emptied, and its remaining text is searched for mask characters. All rows
// share one settings object, which the common store points to from before the first row until
// after the last. The metatype declaration lets the factory type travel through a test data
// column.
Q_DECLARE_METATYPE(std::function<QWidget*(CSettingData*)>)

class TestEmptyPasswordFields : public QObject
{
    Q_OBJECT

    CSettingData m_settings {nullptr};

private slots:
    void initTestCase() { CCommonstore::getInstance().setSettingData(&m_settings); }
    // Withdrawn before m_settings is destroyed with the test object, so the store does not keep a
    // dangling pointer.
    void cleanupTestCase() { CCommonstore::getInstance().setSettingData(nullptr); }

    void noMaskWhenEmpty_data()
    {
        using Make = std::function<QWidget*(CSettingData*)>;
        QTest::addColumn<Make>("make");
        QTest::addColumn<QString>("field");
        // The explicit Make matters: a data column accepts only its exact type, and a bare lambda
        // has a type of its own.
        QTest::newRow("security code") << Make([](CSettingData*) -> QWidget* { return new CSecurityCodeDialog; })
                                       << QStringLiteral("edtSecurityCode");
        QTest::newRow("patient delete") << Make([](CSettingData*) -> QWidget* {
            auto* dialog = new CPatientDeleteDialog;
            dialog->setSecurityCodeRequired(true);
            return dialog;
        }) << QStringLiteral("edtSecurityCode");
        QTest::newRow("patient export") << Make([](CSettingData*) -> QWidget* { return new CPatientExportDialog; })
                                        << QStringLiteral("edtlExportPatientFilePW");
        QTest::newRow("import password")
            << Make([](CSettingData*) -> QWidget* { return new CPatientImportEnterPasswordDialog; })
            << QStringLiteral("edtPassword");
        QTest::newRow("service") << Make([](CSettingData* s) -> QWidget* { return new CSettingPageService(s); })
                                 << QStringLiteral("edtSetNimbrelPassword");
        QTest::newRow("e-mail settings") << Make([](CSettingData* s) -> QWidget* { return new CSettingPageEnvironment(s); })
                                         << QStringLiteral("edtSetEmailPassword");
    }
    void noMaskWhenEmpty()
    {
        QFETCH(std::function<QWidget*(CSettingData*)>, make);
        QFETCH(QString, field);
        // Repeated for each row because the rows share m_settings.
        m_settings.setDefaultSharingSettings();
        // The owner also deletes the window when a failed check returns early.
        std::unique_ptr<QWidget> window(make(&m_settings));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        auto* edit = window->findChild<QLineEdit*>(field);
        QVERIFY(edit);
        // A page may have filled the field from the settings; once cleared, only the placeholder
        // can still draw something.
        edit->clear();
        QCOMPARE(edit->echoMode(), QLineEdit::Password);
        // What the empty field draws: the placeholder, which must not be a row of stars or dots.
        const QString shown = edit->displayText() + edit->placeholderText();
        // A placeholder such as "****" fails here, while a plain word passes.
        QVERIFY2(!shown.contains(QLatin1Char('*')) && !shown.contains(QChar(0x25cf)) && !shown.contains(QChar(0x2022)),
                 qPrintable(QStringLiteral("%1 shows \"%2\" empty").arg(field, shown)));
    }
};

KALVORA_TEST_MAIN(TestEmptyPasswordFields)
#include "test_emptypasswordfields.moc"
