#include "clayoutmodalitydialog.h"

#include "layoutdialogframe.h"
#include "translation.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpacerItem>
#include <QStyledItemDelegate>

namespace {

using kalvora::msg;

} // namespace

const QStringList& CLayoutModalityDialog::xrayModalities()
{
    static const QStringList codes {"Cephalo_Lateral", "Cephalo_PA", "Cephalo_SMV", "Panorama", "TMJ", "Cephalo_Carpus"};
    return codes;
}

const QStringList& CLayoutModalityDialog::photo3DModalities()
{
    static const QStringList codes {"Photo_3D"};
    return codes;
}

const QStringList& CLayoutModalityDialog::photoModalities()
{
    static const QStringList codes {"Photo_Lateral",    "Photo_PA",         "Photo_A45",       "Photo_Smile",
                                    "Intraoral_Right",  "Intraoral_Front",  "Intraoral_Left",  "Intraoral_Upper",
                                    "Intraoral_Lower",  "ModelPhoto",       "ModelPhoto_Right", "ModelPhoto_Front",
                                    "ModelPhoto_Left",  "ModelPhoto_Upper", "ModelPhoto_Lower", "Captured",
                                    "Intraoral_Bite"};
    return codes;
}

const QStringList& CLayoutModalityDialog::extraModalities()
{
    static const QStringList codes = [] {
        QStringList list;
        for (int i = 1; i <= 15; ++i)
            list.append(QStringLiteral("Extra%1").arg(i));
        return list;
    }();
    return codes;
}

CLayoutModalityDialog::CLayoutModalityDialog(QWidget* parent)
    : CUIFXDialogBase(parent)
{
    const SLayoutDialogFrame frame = buildLayoutDialogFrame(this, "CLayoutModalityDialog", 250, "grlDialogCenter");
    QWidget* center = frame.center;
    QGridLayout* grid = frame.grid;
    QGridLayout* outer = frame.outer;
    grid->setHorizontalSpacing(20);

    auto label = [center](const char* name, const char* text) {
        auto* l = new QLabel(msg(text), center);
        l->setObjectName(QLatin1String(name));
        l->setFixedHeight(24);
        return l;
    };
    auto radio = [this, center](const char* name, const char* text, void (CLayoutModalityDialog::*slot)()) {
        auto* r = new QRadioButton(msg(text), center);
        r->setObjectName(QLatin1String(name));
        r->setFixedHeight(26);
        connect(r, &QRadioButton::clicked, this, slot);
        return r;
    };
    auto spacer = [] { return new QSpacerItem(20, 8, QSizePolicy::Minimum, QSizePolicy::Fixed); };

    grid->addWidget(label("lblLayoutModalityType", "Type"), 0, 0);
    QRadioButton* none = radio("rdoLayoutModalityNone", "None", &CLayoutModalityDialog::slotRadioNone);
    none->setChecked(true);
    grid->addWidget(none, 1, 0);
    grid->addWidget(radio("rdoLayoutModalityLogo", "Clinic Logo", &CLayoutModalityDialog::slotRadioLogo), 1, 1);
    grid->addItem(spacer(), 2, 0);
    grid->addWidget(radio("rdoLayoutModalityXray", "X-Ray", &CLayoutModalityDialog::slotRadioXray), 3, 0);
    grid->addWidget(radio("rdoLayoutModality3DPhoto", "3D Photo", &CLayoutModalityDialog::slotRadio3DPhoto), 3, 1);
    grid->addItem(spacer(), 4, 0);
    grid->addWidget(radio("rdoLayoutModalityPhoto", "Photo", &CLayoutModalityDialog::slotRadioPhoto), 5, 0);
    grid->addWidget(radio("rdoLayoutModalityExtra", "Extra", &CLayoutModalityDialog::slotRadioExtra), 5, 1);
    grid->addItem(spacer(), 6, 0);
    grid->addWidget(label("lblLayoutModality", "Modality"), 7, 0);
    m_pCombo = new QComboBox(center);
    m_pCombo->setObjectName(QStringLiteral("cmbLayoutModality"));
    m_pCombo->setFixedHeight(26);
    m_pCombo->setItemDelegate(new QStyledItemDelegate(m_pCombo));
    grid->addWidget(m_pCombo, 8, 0, 1, 2);

    QDialogButtonBox* box = buildButtonBox();
    translateButtonBox(box);
    outer->addWidget(box, 1, 0);
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    setWindowTitle(msg("MODALITY"));
}

QString CLayoutModalityDialog::getModality() const
{
    switch (m_nGroup) {
    case eNone:
        return QStringLiteral("None");
    case eLogo:
        return QStringLiteral("Clinic Logo");
    default:
        return m_pCombo->currentText();
    }
}

void CLayoutModalityDialog::offer(int group, const QStringList& codes)
{
    m_pCombo->clear();
    m_pCombo->addItems(codes);
    m_pCombo->setEnabled(!codes.isEmpty());
    m_nGroup = group;
}

void CLayoutModalityDialog::slotRadioNone() { offer(eNone, {}); }
void CLayoutModalityDialog::slotRadioLogo() { offer(eLogo, {}); }
void CLayoutModalityDialog::slotRadioXray() { offer(eXray, xrayModalities()); }
void CLayoutModalityDialog::slotRadio3DPhoto() { offer(e3DPhoto, photo3DModalities()); }
void CLayoutModalityDialog::slotRadioPhoto() { offer(ePhoto, photoModalities()); }
void CLayoutModalityDialog::slotRadioExtra() { offer(eExtra, extraModalities()); }
