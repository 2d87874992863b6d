/*
 * Shows a modal question with a check box and reduces the outcome to one bool. The static call
 * builds the dialog on the stack, fills in the form, blocks in exec() and reads the box while the
 * widgets still exist. The constructor links the button box to accept() and reject(), which set
 * the result that exec() returns.
 */
#include "cuimessagedialog.h"
#include "boundedpicture.h"

#include "ui_cuimessagedialog.h"

#include <QPushButton>

CUIMessageDialog::CUIMessageDialog(QWidget* parent)
    : CUIFXDialogBase(parent)
    , m_ui(std::make_unique<Ui_CUIMessageDialog>())
{
    m_ui->setupUi(this);
    connect(m_ui->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

CUIMessageDialog::~CUIMessageDialog() = default;

bool CUIMessageDialog::askWithCheckBox(const QString& title, const QString& text, const QString& checkText,
                                       int iconType, QWidget* parent, bool okVisible, bool cancelVisible)
{
    CUIMessageDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.m_ui->LblMessageBoxText->setTextFormat(Qt::PlainText); // the text as it is
    dialog.m_ui->LblMessageBoxText->setText(text);
    dialog.m_ui->chkConfirm->setText(checkText);
    dialog.setIconType(iconType);
    // button() gives null for a standard button the box lacks, so the form must hold both Ok and
    // Cancel even when one is hidden.
    dialog.m_ui->buttonBox->button(QDialogButtonBox::Ok)->setVisible(okVisible);
    dialog.m_ui->buttonBox->button(QDialogButtonBox::Cancel)->setVisible(cancelVisible);
    dialog.translateButtonBox(dialog.m_ui->buttonBox);
    const int result = dialog.exec();
    // A tick counts only with acceptance: ticked and then cancelled gives false.
    return result == QDialog::Accepted && dialog.m_ui->chkConfirm->isChecked();
}

void CUIMessageDialog::setIconType(int iconType)
{
    const char* path = nullptr;
    switch (iconType) {
    case 1:
        path = ":/images/ic/ic_messageinfo.png";
        break;
    case 2:
        path = ":/images/ic/ic_messagewarning.png";
        break;
    case 4:
        path = ":/images/ic/ic_messagequestion.png";
        break;
    default:
        return;
    }
    m_ui->LblMessageBoxAlertIcon->setPixmap(QPixmap::fromImage(kalvora::resourcePicture(QString::fromLatin1(path))));
}
