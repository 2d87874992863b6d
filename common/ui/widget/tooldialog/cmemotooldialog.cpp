/*
 * Builds the memo property form in code and turns the user's choices back into an overlay style.
 * The constructor keeps a copy of the style it is given, fills the combos and presets the controls
 * from that copy. Nothing is written back while the user edits. When a button with the accept role
 * is clicked, slotClickedButtonBox reads the controls, applies them to a fresh copy of the kept
 * style and emits it, then hands the click to the base class.
 */
#include "cmemotooldialog.h"

#include "ccolorbutton.h"
#include "translation.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <cmath>

namespace {

QLabel* makeLabel(QWidget* parent, const char* name, const char* text)
{
    auto* label = new QLabel(kalvora::msg(text), parent);
    label->setObjectName(QLatin1String(name));
    label->setFixedHeight(24);
    return label;
}

} // namespace

CMemoToolDialog::CMemoToolDialog(const viewdeck::SOverlayStyleInfo& overlayStyleInfo, QWidget* parent)
    : CUIFXDialogBase(parent)
    , m_style(overlayStyleInfo)
{
    setObjectName(QStringLiteral("CMemoToolDialog"));
    setFixedWidth(584);
    resize(584, 186);
    auto* outer = new QVBoxLayout(this);
    auto* center = new QWidget(this);
    center->setObjectName(QStringLiteral("widgetDialogCenter"));
    auto* grid = new QGridLayout(center);
    grid->setObjectName(QStringLiteral("grlDialogCenter"));

    m_pCmbFontSize = new QComboBox(center);
    m_pCmbFontSize->setObjectName(QStringLiteral("cmbMemoFontSize"));
    m_pBtnTextColor = new CColorButton(center);
    m_pBtnTextColor->setObjectName(QStringLiteral("btnMemoTextColor"));
    m_pCmbBackOpacity = new QComboBox(center);
    m_pCmbBackOpacity->setObjectName(QStringLiteral("cmbMemoBackOpacity"));
    m_pBtnBackColor = new CColorButton(center);
    m_pBtnBackColor->setObjectName(QStringLiteral("btnMemoBackColor"));
    for (QWidget* w : {static_cast<QWidget*>(m_pCmbFontSize), static_cast<QWidget*>(m_pBtnTextColor),
                       static_cast<QWidget*>(m_pCmbBackOpacity), static_cast<QWidget*>(m_pBtnBackColor)})
        w->setFixedHeight(26);

    grid->addWidget(makeLabel(center, "lblMemoFontSize", "Font size"), 0, 0);
    grid->addWidget(makeLabel(center, "lblMemoTextColor", "Memo Text Color"), 0, 1);
    grid->addWidget(m_pCmbFontSize, 1, 0);
    grid->addWidget(m_pBtnTextColor, 1, 1);
    grid->addItem(new QSpacerItem(10, 8, QSizePolicy::Minimum, QSizePolicy::Fixed), 2, 0);
    grid->addWidget(makeLabel(center, "lblMemoBackOpacity", "Memo Background Opacity"), 3, 0);
    grid->addWidget(makeLabel(center, "lblMemoBackColor", "Memo Background Color"), 3, 1);
    grid->addWidget(m_pCmbBackOpacity, 4, 0);
    grid->addWidget(m_pBtnBackColor, 4, 1);
    outer->addWidget(center);

    m_pButtonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_pButtonBox->setObjectName(QStringLiteral("buttonBox"));
    m_pButtonBox->setFixedHeight(46);
    outer->addWidget(m_pButtonBox);

    setWindowTitle(kalvora::msg("Memo Property"));
    translateButtonBox(m_pButtonBox);

    for (int size : {6, 8, 9, 10, 11, 12, 14, 16, 18, 20})
        m_pCmbFontSize->addItem(QString::number(size), size);
    // The item data is the fraction the style uses: tenth 3 shows "30%" and carries 0.3f.
    for (int tenth = 0; tenth <= 10; ++tenth)
        m_pCmbBackOpacity->addItem(QStringLiteral("%1%").arg(tenth * 10), tenth / 10.0f);

    // The presets come from entry 1, the second in the list. With fewer than two entries a
    // default-constructed style stands in, so at(1) never goes out of range.
    const viewdeck::SOverlayLabelStyle label =
        m_style.labelStyles.size() > 1 ? m_style.labelStyles.at(1) : viewdeck::SOverlayLabelStyle();
    const viewdeck::SOverlayLineStyle line =
        m_style.lineStyles.size() > 1 ? m_style.lineStyles.at(1) : viewdeck::SOverlayLineStyle();
    // A size the list lacks, such as 13, is shown as 8, and OK then writes 8 into the style.
    int font = m_pCmbFontSize->findData(label.fontSize);
    if (font < 0)
        font = m_pCmbFontSize->findData(8);
    m_pCmbFontSize->setCurrentIndex(font);
    // The text colour lives in the line style, while background colour and opacity live in the
    // label style. slotClickedButtonBox writes them back by the same split.
    m_pBtnTextColor->setColorName(line.strColor);
    m_pBtnBackColor->setColorName(label.strColor);

    // Rounded up to the next tenth; an exact tenth stays itself.
    const int tenths = static_cast<int>(std::ceil(label.alpha * 10.0f));
    // An alpha of 0.25 gives ceil(2.5) = 3 and so selects 30%.
    int opacity = -1;
    // Compared as whole tenths, because values such as 0.3f are not exact and a plain float
    // comparison could miss.
    for (int i = 0; i < m_pCmbBackOpacity->count(); ++i) {
        if (qRound(m_pCmbBackOpacity->itemData(i).toFloat() * 10.0f) == tenths)
            opacity = i;
    }
    // An alpha above 1 matches no entry (1.5 gives 15 tenths) and falls back to the last one,
    // 100%.
    m_pCmbBackOpacity->setCurrentIndex(opacity >= 0 ? opacity : m_pCmbBackOpacity->count() - 1);

    m_pCmbFontSize->setItemDelegate(new QStyledItemDelegate(m_pCmbFontSize));
    m_pCmbBackOpacity->setItemDelegate(new QStyledItemDelegate(m_pCmbBackOpacity));
    connect(m_pButtonBox, &QDialogButtonBox::clicked, this, &CMemoToolDialog::slotClickedButtonBox);
}

void CMemoToolDialog::slotClickedButtonBox(QAbstractButton* button)
{
    if (m_pButtonBox->buttonRole(button) == QDialogButtonBox::AcceptRole) {
        const int font = m_pCmbFontSize->currentData().toInt();
        const float opacity = m_pCmbBackOpacity->currentData().toFloat();
        const QString back = m_pBtnBackColor->getColorName();
        const QString text = m_pBtnTextColor->getColorName();
        viewdeck::SOverlayStyleInfo style = m_style;
        // The choices go into all label entries, not just entry 1 that supplied the presets.
        for (int i = 0; i < style.labelStyles.size(); ++i) {
            viewdeck::SOverlayLabelStyle& label = style.labelStyles[i];
            label.fontSize = font;
            label.strColor = back;
            // Entry 3 stays fully opaque whatever opacity is chosen.
            label.alpha = i == 3 ? 1.0f : opacity;
        }
        for (viewdeck::SOverlayLineStyle& line : style.lineStyles) {
            line.strColor = text;
            line.alpha = 1.0f;
        }
        // Emitted before the base class handles the click, so directly connected receivers have
        // the new style first.
        emit signalEditMemoPropertyDone(style);
    }
    CUIFXDialogBase::slotClickedButtonBox(m_pButtonBox, button);
}
