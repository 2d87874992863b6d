/*
 * Shows a text and a progress bar that the caller drives through the setters, while the dialog
 * result tells how the wait ended. Cancel and Escape both lead to reject(), but separately: the
 * button through its signal, the key through m_bCancelable.
 */
#include "cuiprogressdialog.h"

#include "translation.h"
#include "ui_cuiprogressdialog.h"
#include "labeltext.h"

#include <QKeyEvent>

CUIProgressDialog::CUIProgressDialog(const QString& text, int minimum, int maximum, bool cancelable, QWidget* parent)
    : CUIFXDialogBase(parent)
    , m_ui(std::make_unique<Ui_CUIProgressDialog>())
{
    m_ui->setupUi(this);
    connect(m_ui->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    kalvora::setPlainLabelText(m_ui->lblText, text);
    m_ui->prgProgressRate->setRange(minimum, maximum);
    // The range goes first because QProgressBar ignores a value outside it; a range of 0 to 0
    // shows a busy bar instead.
    m_ui->prgProgressRate->setValue(minimum);
    setCancelable(cancelable);
}

CUIProgressDialog::CUIProgressDialog(QWidget* parent)
    : CUIFXDialogBase(parent)
    , m_ui(std::make_unique<Ui_CUIProgressDialog>())
{
    m_ui->setupUi(this);
    connect(m_ui->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    setCancelable(true);
}

CUIProgressDialog::~CUIProgressDialog() = default;

void CUIProgressDialog::setCancelable(bool cancelable)
{
    setWindowTitle(kalvora::msg("Progress"));
    translateButtonBox(m_ui->buttonBox);
    Qt::WindowFlags flags = windowFlags() | Qt::MSWindowsFixedSizeDialogHint;
    if (!cancelable) {
        m_ui->buttonBox->hide();
        // Relative to the current height: 200 becomes 172.
        resize(width(), height() - 28);
        flags &= ~Qt::WindowCloseButtonHint;
    }
    // Qt hides a visible widget when its flags change, so call this before showing the dialog.
    setWindowFlags(flags);
    m_bCancelable = cancelable;
}

void CUIProgressDialog::setText(const QString& text)
{
    kalvora::setPlainLabelText(m_ui->lblText, text);
}

void CUIProgressDialog::setMinimum(int minimum)
{
    m_ui->prgProgressRate->setMinimum(minimum);
}

void CUIProgressDialog::setMaximum(int maximum)
{
    m_ui->prgProgressRate->setMaximum(maximum);
}

void CUIProgressDialog::setValue(int value)
{
    m_ui->prgProgressRate->setValue(value);
    // update() only queues a repaint; it appears once events are processed.
    update();
}

void CUIProgressDialog::keyPressEvent(QKeyEvent* event)
{
    // Escape is handled here because QDialog would reject on it regardless of m_bCancelable.
    if (event->key() == Qt::Key_Escape) {
        if (m_bCancelable)
            reject();
        else
            event->accept();
        return;
    }
    CUIFXDialogBase::keyPressEvent(event);
}
