/*
 * Asks for an ID and a password and keeps them in its input fields, where the caller reads them
 * after exec(). setupUi() builds the widgets and fills in first texts through retranslateUi(); the
 * constructor then puts the final texts over several of them and connects the buttons. The dialog
 * neither checks nor stores the account: it only reports whether it was accepted and whether the
 * account should be remembered. The getters read the widgets directly, so they must be called
 * while the dialog still exists.
 */
#include "cnimbrelsignindialog.h"
#include "showntext.h"

#include "hub/ccommonstore.h"
#include "settings/clocalsettingdata.h"
#include "settings/csettingdata.h"
#include "translation.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpacerItem>

namespace {

using kalvora::msg;

// The fixed vertical policy keeps the gap at exactly `height`, even when the dialog is taller than
// needed.
QSpacerItem* spacer(int height) { return new QSpacerItem(20, height, QSizePolicy::Minimum, QSizePolicy::Fixed); }

void fixHeight(QWidget* widget, int height)
{
    widget->setMinimumHeight(height);
    widget->setMaximumHeight(height);
}

// The shared minimum width of 120 lets the input fields beside both labels start at the same
// position.
QLabel* fieldLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setMinimumSize(120, 24);
    label->setMaximumHeight(24);
    return label;
}

} // namespace

void Ui_CNimbrelSigninDialog::setupUi(QDialog* dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("CNimbrelSigninDialog"));
    dialog->resize(414, 208);
    dialog->setMinimumSize(414, 0);
    // With the minimum above, this locks the width at 414. 16777215 is Qt's own upper limit for a
    // widget's size, so the height stays unrestricted.
    dialog->setMaximumSize(414, 16777215);
    gridLayout = new QGridLayout(dialog);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(0);
    gridLayout->setContentsMargins(6, 6, 6, 0);
    wdgDialogCenter = new QWidget(dialog);
    wdgDialogCenter->setObjectName(QStringLiteral("wdgDialogCenter"));
    gridLayout_3 = new QGridLayout(wdgDialogCenter);
    gridLayout_3->setObjectName(QStringLiteral("gridLayout_3"));
    gridLayout_3->setSpacing(0);
    gridLayout_3->setContentsMargins(0, 0, 0, 0);
    // Created without a parent; addLayout() further down hands it to gridLayout_3. Its vertical
    // spacing is 0, so the gaps are rows of their own: ID in row 0, password in 2, check box in 4
    // and the link line from 6, with spacers in 1, 3 and 5. The items are added in another order,
    // which is harmless because each names its cell.
    grlDialogCenter = new QGridLayout();
    grlDialogCenter->setObjectName(QStringLiteral("grlDialogCenter"));
    grlDialogCenter->setHorizontalSpacing(8);
    grlDialogCenter->setVerticalSpacing(0);
    grlDialogCenter->setContentsMargins(20, 16, 20, 16);
    lblNimbrelSigninID = fieldLabel(wdgDialogCenter, "lblNimbrelSigninID");
    grlDialogCenter->addWidget(lblNimbrelSigninID, 0, 0);
    grlDialogCenter->addItem(spacer(6), 3, 1);
    grlDialogCenter->addItem(spacer(8), 1, 1);
    chkNimbrelUserRemeber = new QCheckBox(wdgDialogCenter);
    chkNimbrelUserRemeber->setObjectName(QStringLiteral("chkNimbrelUserRemeber"));
    fixHeight(chkNimbrelUserRemeber, 26);
    grlDialogCenter->addWidget(chkNimbrelUserRemeber, 4, 1, 1, 2);
    edtNimbrelSigninPassword = new QLineEdit(wdgDialogCenter);
    edtNimbrelSigninPassword->setObjectName(QStringLiteral("edtNimbrelSigninPassword"));
    fixHeight(edtNimbrelSigninPassword, 26);
    edtNimbrelSigninPassword->setMaxLength(256);
    // Hides only what is displayed; text() still returns the characters as typed, which
    // getPassword() relies on.
    edtNimbrelSigninPassword->setEchoMode(QLineEdit::Password);
    grlDialogCenter->addWidget(edtNimbrelSigninPassword, 2, 1, 1, 2);
    edtNimbrelSigninID = new QLineEdit(wdgDialogCenter);
    edtNimbrelSigninID->setObjectName(QStringLiteral("edtNimbrelSigninID"));
    fixHeight(edtNimbrelSigninID, 26);
    edtNimbrelSigninID->setMaxLength(256);
    grlDialogCenter->addWidget(edtNimbrelSigninID, 0, 1, 1, 2);
    lblNimbrelSigninPassword = fieldLabel(wdgDialogCenter, "lblNimbrelSigninPassword");
    grlDialogCenter->addWidget(lblNimbrelSigninPassword, 2, 0);
    grlDialogCenter->addItem(spacer(6), 5, 1);
    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(10);
    lblNimbrelSigninMessage = new QLabel(wdgDialogCenter);
    lblNimbrelSigninMessage->setObjectName(QStringLiteral("lblNimbrelSigninMessage"));
    lblNimbrelSigninMessage->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    fixHeight(lblNimbrelSigninMessage, 24);
    horizontalLayout->addWidget(lblNimbrelSigninMessage);
    lblNimbrelSigninURL = new QLabel(wdgDialogCenter);
    lblNimbrelSigninURL->setObjectName(QStringLiteral("lblNimbrelSigninURL"));
    lblNimbrelSigninURL->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    horizontalLayout->addWidget(lblNimbrelSigninURL);
    grlDialogCenter->addLayout(horizontalLayout, 6, 0, 2, 3);
    gridLayout_3->addLayout(grlDialogCenter, 0, 0);
    gridLayout->addWidget(wdgDialogCenter, 0, 0);
    buttonBox = new QDialogButtonBox(dialog);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    fixHeight(buttonBox, 46);
    buttonBox->setOrientation(Qt::Horizontal);
    buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttonBox->setCenterButtons(true);
    gridLayout->addWidget(buttonBox, 1, 0);
    // Must follow the creation of the widgets, since it uses their pointers without testing them.
    retranslateUi(dialog);
    QMetaObject::connectSlotsByName(dialog);
}

// Several of these texts are provisional. Calling this again after the constructor would bring
// back "Dialog" as the title and "CheckBox" as the check box label, and would replace the web link
// with plain text. The placeholder of the ID field is set only here.
void Ui_CNimbrelSigninDialog::retranslateUi(QDialog* dialog)
{
    dialog->setWindowTitle(kalvora::msg("Dialog"));
    lblNimbrelSigninID->setText(kalvora::msg("ID"));
    chkNimbrelUserRemeber->setText(kalvora::msg("CheckBox"));
    edtNimbrelSigninID->setPlaceholderText(kalvora::msg(" ID"));
    lblNimbrelSigninPassword->setText(kalvora::msg("Password"));
    lblNimbrelSigninMessage->setText(kalvora::msg("To join, visit "));
    lblNimbrelSigninURL->setText(kalvora::msg("nimbrel"));
}

CNimbrelSigninDialog::CNimbrelSigninDialog(QWidget* parent)
    : CUIFXDialogBase(parent)
    , ui(new Ui_CNimbrelSigninDialog)
{
    ui->setupUi(this);
    translateButtonBox(ui->buttonBox);
    setWindowTitle(msg("SIGN-IN"));
    ui->chkNimbrelUserRemeber->setText(msg("Remember me"));
    ui->lblNimbrelSigninID->setText(msg("ID"));
    ui->lblNimbrelSigninPassword->setText(msg("Password"));
    ui->lblNimbrelSigninMessage->setText(msg("To join, visit "));
    // Stays empty when there is no setting data, and is passed on to the link markup like that.
    QString web;
    if (kalvora::CSettingData* settings = kalvora::CCommonstore::getInstance().getSettingData())
        web = settings->getLocalSettingData()->getNimbrelWebAddress();
    ui->lblNimbrelSigninURL->setTextFormat(Qt::RichText);
    ui->lblNimbrelSigninURL->setText(kalvora::webLinkMarkup(web));
    // Makes the label open a clicked link outside the program, so no slot is needed for it.
    ui->lblNimbrelSigninURL->setOpenExternalLinks(true);
    connect(ui->buttonBox, &QDialogButtonBox::clicked, this, &CNimbrelSigninDialog::slotClickedButtonBox);
}

// Frees only the structure of pointers. The widgets are children of the dialog, and Qt deletes
// them afterwards with it.
CNimbrelSigninDialog::~CNimbrelSigninDialog() { delete ui; }

QString CNimbrelSigninDialog::getID() const { return ui->edtNimbrelSigninID->text(); }

QString CNimbrelSigninDialog::getPassword() const { return ui->edtNimbrelSigninPassword->text(); }

bool CNimbrelSigninDialog::isRemembered() const { return ui->chkNimbrelUserRemeber->isChecked(); }

QString CNimbrelSigninDialog::linkText(const QString& webAddress)
{
    return kalvora::webLinkMarkup(webAddress);
}

// OK has the accept role and gives 1, Cancel gives 0. These equal QDialog::Accepted and
// QDialog::Rejected, which the caller of exec() compares with.
void CNimbrelSigninDialog::slotClickedButtonBox(QAbstractButton* button)
{
    done(ui->buttonBox->buttonRole(button) == QDialogButtonBox::AcceptRole ? 1 : 0);
}
