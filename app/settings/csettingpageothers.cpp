/*
 * Builds a form of two radio buttons and a run of check boxes and keeps it in step with the
 * privacy policy object in the settings' working copy. The index into kRows ties the parts
 * together: it picks the check box in m_boxes, the getter used on loading, the slot connected to
 * the box and the setter that apply calls. The constructor builds, loads and only then connects,
 * so the first load writes nothing back. After that a toggle goes from the box through its slot to
 * the policy's setter.
 */
#include "settings/csettingpageothers.h"

#include "settings/csettingdata.h"
#include "settings/csharingsettingdata.h"
#include "translation.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

using Policy = kalvora::CSharingSettingData::CPrivacyPolicy;

namespace {

using kalvora::msg;

// The seventeen switches in slot order: box, text, the group's getter and setter.
const struct SRow
{
    const char* name = nullptr;
    const char* text = nullptr;
    // Pointers to member functions, so that loadSettings and apply reach a switch by its row
    // number. Both must belong to the same switch, or a box would load one value and store
    // another.
    bool (Policy::*get)() const = nullptr;
    void (Policy::*set)(bool) = nullptr;
} kRows[] = {
    {"chkSetAnonymizeName", QT_TRANSLATE_NOOP("messages", "Patient Name"), &Policy::isUseAnonymizeName, &Policy::setUseAnonymizeName},
    {"chkSetAnonymizeGender", QT_TRANSLATE_NOOP("messages", "Gender"), &Policy::isUseAnonymizeGender, &Policy::setUseAnonymizeGender},
    {"chkSetAnonymizeBirth", QT_TRANSLATE_NOOP("messages", "Date of Birth"), &Policy::isUseAnonymizeDateOfBirth, &Policy::setUseAnonymizeDateOfBirth},
    {"chkSetAnonymizeAge", QT_TRANSLATE_NOOP("messages", "Age"), &Policy::isUseAnonymizeAge, &Policy::setUseAnonymizeAge},
    {"chkSetAnonymizeSocialID", QT_TRANSLATE_NOOP("messages", "Social ID"), &Policy::isUseAnonymizeSocialID, &Policy::setUseAnonymizeSocialID},
    {"chkSetAnonymizeRace", QT_TRANSLATE_NOOP("messages", "Race"), &Policy::isUseAnonymizeRace, &Policy::setUseAnonymizeRace},
    {"chkSetAnonymizeJob", QT_TRANSLATE_NOOP("messages", "Job"), &Policy::isUseAnonymizeJob, &Policy::setUseAnonymizeJob},
    {"chkSetAnonymizeMobile", QT_TRANSLATE_NOOP("messages", "Mobile"), &Policy::isUseAnonymizeMobile, &Policy::setUseAnonymizeMobile},
    {"chkSetAnonymizePhone", QT_TRANSLATE_NOOP("messages", "Phone"), &Policy::isUseAnonymizePhone, &Policy::setUseAnonymizePhone},
    {"chkSetAnonymizeEmail", QT_TRANSLATE_NOOP("messages", "E-Mail"), &Policy::isUseAnonymizeEmail, &Policy::setUseAnonymizeEmail},
    {"chkSetAnonymizeAddress", QT_TRANSLATE_NOOP("messages", "Address"), &Policy::isUseAnonymizeAddress, &Policy::setUseAnonymizeAddress},
    {"chkSetAnonymizeZipCode", QT_TRANSLATE_NOOP("messages", "Zip Code"), &Policy::isUseAnonymizeZipCode, &Policy::setUseAnonymizeZipCode},
    {"chkSetAnonymizePhoto", QT_TRANSLATE_NOOP("messages", "Profile Photo"), &Policy::isUseAnonymizeProfilePhoto, &Policy::setUseAnonymizeProfilePhoto},
    {"chkSetAnonymizeExport", QT_TRANSLATE_NOOP("messages", "Export"), &Policy::isUseAnonymizeExport, &Policy::setUseAnonymizeExport},
    {"chkSetAnonymizeSendEmail", QT_TRANSLATE_NOOP("messages", "Send E-mail"), &Policy::isUseAnonymizeSendEmail, &Policy::setUseAnonymizeSendEmail},
    {"chkSetAnonymizeExportChart", QT_TRANSLATE_NOOP("messages", "Export Chart"), &Policy::isUseAnonymizeExportChart, &Policy::setUseAnonymizeExportChart},
    {"chkSetAnonymizePrint", QT_TRANSLATE_NOOP("messages", "Print"), &Policy::isUseAnonymizePrint, &Policy::setUseAnonymizePrint},
};
// Rows 0 (name) to 12 (photo) go into the upper grid, 13 (export) to 16 (print) into the lower
// one.
constexpr int kOnScreen = 13;

} // namespace

CSettingPageOthers::CSettingPageOthers(kalvora::CSettingData* settingData, QWidget* parent)
    : QWidget(parent)
    , m_pSettingData(settingData)
{
    buildForm();
    loadSettings();
    connectSignals();
}

CSettingPageOthers::~CSettingPageOthers() = default;

void CSettingPageOthers::buildForm()
{
    setObjectName(QStringLiteral("CSettingPageOthers"));
    resize(766, 649);
    auto* layout = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("wdgSettingTab"));
    layout->addWidget(tabs);
    auto* tab = new QWidget(tabs);
    tab->setObjectName(QStringLiteral("TabSettingPrivacyPolicy"));
    tabs->addTab(tab, msg("Privacy Policy"));
    auto* column = new QVBoxLayout(tab);
    auto label = [tab](const char* name, const char* text) {
        auto* l = new QLabel(msg(text), tab);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    auto line = [tab](const char* name) {
        auto* l = new QFrame(tab);
        l->setObjectName(QLatin1String(name));
        l->setFrameShape(QFrame::HLine);
        l->setFrameShadow(QFrame::Sunken);
        return l;
    };

    auto* policy = new QGridLayout;
    policy->setObjectName(QStringLiteral("grlSetPrivacyPolicy"));
    policy->addWidget(label("lblSetPrivacyPolicy", "Privacy Policy Setting"), 0, 0, 1, 3);
    // Both buttons have the tab as parent, which makes them exclude each other without a button
    // group.
    m_pRdoEnable = new QRadioButton(msg("Enable"), tab);
    m_pRdoEnable->setObjectName(QStringLiteral("rdoSetPrivacyEnable"));
    m_pRdoDisable = new QRadioButton(msg("Disable"), tab);
    m_pRdoDisable->setObjectName(QStringLiteral("rdoSetPrivacyDisable"));
    policy->addWidget(m_pRdoEnable, 1, 0);
    policy->addWidget(m_pRdoDisable, 1, 1);
    policy->addWidget(label("lblSetAnonymizeTitle", "Anonymize Information Displayed On Screen"), 3, 0, 1, 3);
    auto* outgoing = new QGridLayout;
    outgoing->setObjectName(QStringLiteral("grlSettingAnonymize"));
    outgoing->addWidget(label("lblSetAnonymizeInfo", "Anonymize Patient Infomation"), 0, 0, 1, 3);
    // Appending in this order makes the position in m_boxes equal to the row in kRows, on which
    // loading and connecting rely.
    for (int i = 0; i < int(std::size(kRows)); ++i) {
        auto* box = new QCheckBox(msg(kRows[i].text), tab);
        box->setObjectName(QLatin1String(kRows[i].name));
        m_boxes << box;
        // Three boxes to a grid row: i = 12 lands in row 8, column 0. The lower grid counts
        // afresh, so i = 13 is row 1, column 0 and i = 16 is row 2, column 0.
        if (i < kOnScreen)
            policy->addWidget(box, 4 + i / 3, i % 3);
        else
            outgoing->addWidget(box, 1 + (i - kOnScreen) / 3, (i - kOnScreen) % 3);
    }
    column->addLayout(policy);
    column->addWidget(line("lineDialogHorizontal_1"));
    column->addLayout(outgoing);
    column->addWidget(line("lineDialogHorizontal_2"));
    column->addStretch();
}

void CSettingPageOthers::connectSignals()
{
    using P = CSettingPageOthers;
    // The Enable button alone is enough: choosing Disable unticks it, which emits toggled with
    // false.
    connect(m_pRdoEnable, &QRadioButton::toggled, this, &P::slotChangedPrivacyEnable);
    // In the order of kRows: handler i passes i to apply. A row added or moved there needs the
    // same change here and in the numbers of the header's slots.
    void (P::*handlers[])(bool) = {
        &P::slotChangedAnonymizeName,        &P::slotChangedAnonymizeGender,   &P::slotChangedAnonymizeDateOfBirth,
        &P::slotChangedAnonymizeAge,         &P::slotChangedAnonymizeSocialID, &P::slotChangedAnonymizeRace,
        &P::slotChangedAnonymizeJob,         &P::slotChangedAnonymizeMobile,   &P::slotChangedAnonymizePhone,
        &P::slotChangedAnonymizeEmail,       &P::slotChangedAnonymizeAddress,  &P::slotChangedAnonymizeZipCode,
        &P::slotChangedAnonymizeProfilePhoto, &P::slotChangedAnonymizeExport,  &P::slotChangedAnonymizeSendEmail,
        &P::slotChangedAnonymizeExportChart, &P::slotChangedAnonymizePrint};
    for (int i = 0; i < m_boxes.size(); ++i)
        connect(m_boxes.at(i), &QCheckBox::toggled, this, handlers[i]);
}

// The row is not checked and has to lie within kRows. Row 13 with true, for example, calls
// setUseAnonymizeExport(true).
void CSettingPageOthers::apply(int row, bool on)
{
    (m_pSettingData->getSharingSettingData()->getPrivacyPolicy()->*kRows[row].set)(on);
}

// Greys the boxes but leaves their ticks and stored values, so turning the policy on again brings
// back the earlier choice.
void CSettingPageOthers::slotChangedPrivacyEnable(bool enabled)
{
    m_pSettingData->getSharingSettingData()->getPrivacyPolicy()->setUsePrivacyPolicySetting(enabled);
    for (QCheckBox* box : qAsConst(m_boxes))
        box->setEnabled(enabled);
}

// On a later reload the slots are connected; a box that changes then writes back the value just
// read, which alters nothing.
void CSettingPageOthers::loadSettings()
{
    const Policy* policy = m_pSettingData->getSharingSettingData()->getPrivacyPolicy();
    for (int i = 0; i < m_boxes.size(); ++i)
        m_boxes.at(i)->setChecked((policy->*kRows[i].get)());
    if (policy->isUsePrivacyPolicySetting()) {
        m_pRdoEnable->setChecked(true);
    } else {
        // The boxes are greyed by hand as well, because during the first load
        // slotChangedPrivacyEnable is not connected yet.
        m_pRdoDisable->setChecked(true);
        for (QCheckBox* box : qAsConst(m_boxes))
            box->setEnabled(false);
    }
}

// Enabling or greying a control emits no toggled signal, so the working copy stays as it is.
void CSettingPageOthers::setPageEnabled(bool enabled)
{
    m_pRdoEnable->setEnabled(enabled);
    m_pRdoDisable->setEnabled(enabled);
    for (QCheckBox* box : qAsConst(m_boxes))
        box->setEnabled(enabled);
}
