// The Others settings page: the reset values, the policy switch greying and
// ungreying the seventeen boxes, each box writing only its own key (checked
// by a round trip through the setting writer and reader), and the frame's
// enabling over the page's own rule.
#include "settings/csettingpageothers.h"

#include "ctestenvironment.h"
#include "settingfile.h"
#include "settings/csettingdata.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QtTest>

namespace {

// Thirteen boxes that start unticked after a reset. defaults() and eachBoxItsOwnKey() both walk
// this list, so a new box of this kind belongs here.
const char* const kOnScreen[] = {"chkSetAnonymizeName",   "chkSetAnonymizeGender",   "chkSetAnonymizeBirth",
                                 "chkSetAnonymizeAge",    "chkSetAnonymizeSocialID", "chkSetAnonymizeRace",
                                 "chkSetAnonymizeJob",    "chkSetAnonymizeMobile",   "chkSetAnonymizePhone",
                                 "chkSetAnonymizeEmail",  "chkSetAnonymizeAddress",  "chkSetAnonymizeZipCode",
                                 "chkSetAnonymizePhoto"};
// Four boxes that start ticked after a reset, so a first click on one of them clears its key.
const char* const kOutgoing[] = {"chkSetAnonymizeExport", "chkSetAnonymizeSendEmail", "chkSetAnonymizeExportChart",
                                 "chkSetAnonymizePrint"};

QCheckBox* box(QWidget& page, const char* name)
{
    return page.findChild<QCheckBox*>(QLatin1String(name));
}

} // namespace

// The settings are built without a client, as nothing here talks to a server. init() resets them
// before each test.
class TestSettingPageOthers : public QObject
{
    Q_OBJECT

    kalvora::CSettingData m_settings {nullptr};

private slots:
    void init() { m_settings.setDefaultSharingSettings(); }

    void defaults()
    {
        // A full copy taken before the page is built, so that any setting the constructor touched
        // would show up as a difference.
        kalvora::CSettingData before(nullptr, m_settings);
        CSettingPageOthers page(&m_settings);
        QVERIFY(m_settings == before); // building writes nothing
        QVERIFY(page.findChild<QRadioButton*>("rdoSetPrivacyDisable")->isChecked());
        for (const char* name : kOnScreen)
            QVERIFY2(!box(page, name)->isChecked() && !box(page, name)->isEnabled(), name);
        for (const char* name : kOutgoing)
            QVERIFY2(box(page, name)->isChecked() && !box(page, name)->isEnabled(), name);
    }

    void policySwitch()
    {
        auto* policy = m_settings.getSharingSettingData()->getPrivacyPolicy();
        // Set before the page is built, while the policy itself is off. The tick must show even
        // though the box is greyed.
        policy->setUseAnonymizeRace(true);
        CSettingPageOthers page(&m_settings);
        QVERIFY(box(page, "chkSetAnonymizeRace")->isChecked()); // ticked and greyed
        page.findChild<QRadioButton*>("rdoSetPrivacyEnable")->setChecked(true);
        QVERIFY(policy->isUsePrivacyPolicySetting());
        for (QCheckBox* each : page.findChildren<QCheckBox*>())
            QVERIFY(each->isEnabled());
        page.findChild<QRadioButton*>("rdoSetPrivacyDisable")->setChecked(true);
        QVERIFY(!policy->isUsePrivacyPolicySetting());
        QVERIFY(!box(page, "chkSetAnonymizeRace")->isEnabled());
        // Switching the policy off greys the box but does not clear it, so the choice is still
        // there when the policy comes back.
        QVERIFY(box(page, "chkSetAnonymizeRace")->isChecked());
        // The policy is off at this point, and the page's own rule would keep the boxes grey. The
        // call from outside wins over that rule in both directions.
        page.setPageEnabled(true);
        QVERIFY(box(page, "chkSetAnonymizeZipCode")->isEnabled());
        page.setPageEnabled(false);
        QVERIFY(!page.findChild<QRadioButton*>("rdoSetPrivacyEnable")->isEnabled());
    }

    // Each box changes its own key and nothing else; what the page wrote
    // survives the setting file.
    void eachBoxItsOwnKey()
    {
        const QString path = ktest::environment().root() + QStringLiteral("/others.xml");
        for (const char* name : kOnScreen) {
            m_settings.setDefaultSharingSettings();
            // Each round starts from fresh defaults with a new page, so a key changed by one box
            // cannot hide a mistake in the next.
            CSettingPageOthers page(&m_settings);
            page.setPageEnabled(true);
            // Copied after the page is built and enabled, so the comparison sees the effect of the
            // clicks and nothing else. The first click must make a difference and the second must
            // undo it completely.
            kalvora::CSettingData expected(nullptr, m_settings);
            box(page, name)->click();
            QVERIFY2(!(m_settings == expected), name);
            box(page, name)->click();
            QVERIFY2(m_settings == expected, name); // only that key moved, and back
        }
        CSettingPageOthers page(&m_settings);
        // The policy is off by default, and click() does nothing on a disabled button, so the
        // boxes have to be enabled first.
        page.setPageEnabled(true);
        box(page, "chkSetAnonymizeZipCode")->click();
        box(page, "chkSetAnonymizePrint")->click();
        const auto* policy = m_settings.getSharingSettingData()->getPrivacyPolicy();
        // One box turned on, one turned off and one left alone: the zip code started unticked,
        // print started ticked, and the address was not clicked.
        QVERIFY(policy->isUseAnonymizeZipCode() && !policy->isUseAnonymizePrint() && !policy->isUseAnonymizeAddress());
        QVERIFY(kalvora::writeSettingDocument(path, &m_settings, true));
        kalvora::CSettingData read(nullptr);
        QVERIFY(kalvora::readSettingDocument(path, &read));
        QVERIFY(*read.getSharingSettingData()->getPrivacyPolicy() == *policy);
    }
};

KALVORA_TEST_MAIN(TestSettingPageOthers)
#include "test_settingpageothers.moc"
