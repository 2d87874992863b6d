/*
 * Builds the panel's controls, turns what the user does with them into signals, and loads the
 * attributes of the selection back into them. Constructors lay out the controls through the shared
 * helpers and connect them; the attribute setters go the other way under QSignalBlocker, so that
 * showing a selection is not taken for an edit. The box item has no lasting control for thickness
 * and line type: it keeps both in members and builds a combo box over the button on each click.
 * The insertion items only forward clicks, and the setting item opens a modal dialog.
 */
#include "chartcontrolitems.h"
#include "showntext.h"

#include "ccolorbutton.h"
#include "labeltext.h"
#include "linepickers.h"
#include "translation.h"
#include "treatmentcategory.h"

#include <QComboBox>
#include <QFontComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>

namespace {

using kalvora::msg;

// The shared frame: the item's grid holding one inner widget with its grid.
QGridLayout* frame(QWidget* item, const QString& name, const QString& inner, bool defaultInner = false)
{
    // Callers create their controls with the item as parent; Qt moves them under the inner widget
    // once they reach the returned grid, directly or through a nested layout. The item must not
    // have a layout yet, since a QWidget takes only one.
    item->setObjectName(name);
    item->setWindowTitle(QStringLiteral("Form"));
    auto* grid = new QGridLayout(item);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    auto* widget = new QWidget(item);
    widget->setObjectName(inner);
    grid->addWidget(widget, 0, 0);
    auto* innerGrid = new QGridLayout(widget);
    innerGrid->setObjectName(QStringLiteral("gridLayout_2"));
    // With defaultInner the spacing and margins of the widget style stay in force. Otherwise the
    // side margins of 10 px leave 220 px for the controls of a 240 px wide item.
    if (!defaultInner) {
        innerGrid->setSpacing(8);
        innerGrid->setContentsMargins(10, 8, 10, 8);
    }
    return innerGrid;
}

// A checkable button flips itself on a click and passes its new state in clicked(bool); one that
// is not checkable passes false. The tip is the text before msg() is applied.
QPushButton* squareButton(QWidget* parent, const QString& name, const char* tip, bool checkable)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setFixedSize(26, 26);
    button->setToolTip(kalvora::plainToolTip(msg(tip)));
    button->setCheckable(checkable);
    return button;
}

CColorButton* makeColorButton(QWidget* parent, const QString& name, const char* tip)
{
    auto* button = new CColorButton(parent);
    button->setObjectName(name);
    button->setFixedSize(26, 26);
    button->setToolTip(kalvora::plainToolTip(msg(tip)));
    // Reads the size fixed above, so setFixedSize has to come first. (26 - 18) / 2 gives 4 px on
    // the left and right, 26 - 8 gives 18 px at the top, and 4 px stay at the bottom: the margins
    // leave an area of 18 x 4 px low in the button.
    const int side = (button->width() - 18) / 2;
    button->setMargins(QMargins(side, button->height() - 8, side, 4));
    return button;
}

// Only the height is fixed; the width follows the grid column, so buttons stacked in one column
// come out equally wide.
QPushButton* wideButton(QWidget* parent, const QString& name, const char* text)
{
    auto* button = new QPushButton(msg(text), parent);
    button->setObjectName(name);
    button->setFixedHeight(26);
    return button;
}

} // namespace

// --- font -----------------------------------------------------------------------------

CControlitemChartFont::CControlitemChartFont(QWidget* parent)
    : CUIFXControlPanelitem(parent)
{
    setFixedWidth(240);
    resize(240, 80);
    QGridLayout* grid = frame(this, QStringLiteral("CControlitemChartFont"), QStringLiteral("wdgControlPanelitem_2"));
    auto* row1 = new QHBoxLayout;
    row1->setObjectName(QStringLiteral("grlControlFont_1"));
    m_pFamily = new QFontComboBox(this);
    m_pFamily->setObjectName(QStringLiteral("cmbControlFont"));
    m_pFamily->setMinimumHeight(26);
    m_pFamily->setEditable(false);
    m_pFamily->setToolTip(msg("Font"));
    m_pSize = new QComboBox(this);
    m_pSize->setObjectName(QStringLiteral("cmbControlFontSize"));
    m_pSize->setFixedSize(60, 26);
    m_pSize->setToolTip(msg("Font size"));
    // The item data is a float, and setTextAttribute searches with a float too. Keep both types
    // the same so that the lookup compares like with like.
    for (int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 24, 28, 32, 36, 40, 44, 48, 54, 60, 72, 80, 88, 96})
        m_pSize->addItem(QString::number(size), float(size));
    row1->addWidget(m_pFamily);
    row1->addWidget(m_pSize);
    grid->addLayout(row1, 0, 0);
    auto* row2 = new QHBoxLayout;
    row2->setObjectName(QStringLiteral("grlControlFont_2"));
    row2->setSpacing(4);
    const char* names[] = {"btnControlFontBold", "btnControlFontItalic", "btnControlFontUnderline",
                           "btnControlFontStrike"};
    // QT_TRANSLATE_NOOP only marks the literals for translation extraction and leaves them
    // unchanged; msg() is applied later, in squareButton.
    const char* tips[] = {
        QT_TRANSLATE_NOOP("messages", "Bold"),
        QT_TRANSLATE_NOOP("messages", "Italic"),
        QT_TRANSLATE_NOOP("messages", "Underline"),
        QT_TRANSLATE_NOOP("messages", "Strikeout"),
    };
    // One index serves names, tips and m_pStyle. The order bold, italic, underline, strikeout is
    // relied on by the connections below, by setTextAttribute and by callers of styleButton, so
    // change it in all of them together.
    for (int i = 0; i < 4; ++i) {
        m_pStyle[i] = squareButton(this, QString::fromLatin1(names[i]), tips[i], true);
        row2->addWidget(m_pStyle[i]);
    }
    m_pHighlight = makeColorButton(this, QStringLiteral("btnControlFontHighlight"), "Text Highlight Color");
    m_pColor = makeColorButton(this, QStringLiteral("btnControlFontColor"), "Font Color");
    row2->addWidget(m_pHighlight);
    row2->addWidget(m_pColor);
    grid->addLayout(row2, 1, 0);

    // currentFontChanged also fires when code sets the font, not just on a user's choice, which is
    // why setTextAttribute blocks this box.
    connect(m_pFamily, &QFontComboBox::currentFontChanged, this,
            [this](const QFont& font) { emit signalTextFontFamily(font.family()); });
    connect(m_pSize, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int index) {
        // The index is -1 when no entry is selected; there is no size to report then.
        if (index >= 0)
            emit signalTextFontSize(m_pSize->itemData(index).toDouble());
    });
    // clicked is sent for user clicks but not for setChecked, so loading attributes into the style
    // buttons does not come back as an edit.
    connect(m_pStyle[0], &QPushButton::clicked, this, [this](bool on) { emit signalTextBold(on); });
    connect(m_pStyle[1], &QPushButton::clicked, this, [this](bool on) { emit signalTextItalic(on); });
    connect(m_pStyle[2], &QPushButton::clicked, this, [this](bool on) { emit signalTextUnderline(on); });
    connect(m_pStyle[3], &QPushButton::clicked, this, [this](bool on) { emit signalTextStrikeOut(on); });
    // QColor::name() gives #RRGGBB without alpha, so the colour sent is always opaque: a
    // half-transparent red goes out as plain #ff0000.
    connect(m_pHighlight, &CColorButton::signalColorChanged, this,
            [this] { emit signalTextBackgroundColor(QColor(m_pHighlight->getColor().name())); });
    connect(m_pColor, &CColorButton::signalColorChanged, this,
            [this] { emit signalTextForegroundColor(QColor(m_pColor->getColor().name())); });
}

void CControlitemChartFont::setTextAttribute(const SChartTextAttribute& attribute, bool isLabel)
{
    // The blockers last until the method returns and then restore the earlier state. Without them,
    // setting the family or size would emit the edit signals and send the selection's own values
    // back as changes.
    const QSignalBlocker family(m_pFamily);
    const QSignalBlocker size(m_pSize);
    const QSignalBlocker b0(m_pStyle[0]), b1(m_pStyle[1]), b2(m_pStyle[2]), b3(m_pStyle[3]);
    const QSignalBlocker c0(m_pHighlight), c1(m_pColor);
    m_pFamily->setCurrentFont(QFont(attribute.fontFamily));
    // A size missing from the list gives -1 and leaves the box blank: 12 selects its entry, 13
    // selects nothing.
    m_pSize->setCurrentIndex(m_pSize->findData(float(attribute.pointSize)));
    m_pStyle[0]->setChecked(attribute.bold);
    m_pStyle[1]->setChecked(attribute.italic);
    m_pStyle[2]->setChecked(attribute.underline);
    m_pStyle[3]->setChecked(attribute.strikeOut);
    m_pHighlight->setColor(attribute.backColor);
    m_pColor->setColor(attribute.textColor);
    // setControlsEnabled writes this state as well, and the later call wins. For a label, call
    // this method after setControlsEnabled(true), or the family box ends up enabled.
    m_pFamily->setEnabled(!isLabel);
}

void CControlitemChartFont::setControlsEnabled(bool enabled)
{
    m_pFamily->setEnabled(enabled);
    m_pSize->setEnabled(enabled);
    for (QPushButton* button : m_pStyle)
        button->setEnabled(enabled);
    m_pHighlight->setEnabled(enabled);
    m_pColor->setEnabled(enabled);
}

// --- paragraph ------------------------------------------------------------------------

CControlitemParagraph::CControlitemParagraph(QWidget* parent)
    : CUIFXControlPanelitem(parent)
{
    setMinimumWidth(240);
    setMaximumWidth(246);
    resize(246, 160);
    QGridLayout* grid =
        frame(this, QStringLiteral("CControlitemParagraph"), QStringLiteral("wdgControlPanelitem_2"));
    auto* row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("grlControlFont_1"));
    const char* names[] = {"btnControlAlignLeft", "btnControlAlignCenter", "btnControlAlignRight",
                           "btnControlAlignJustify"};
    const char* tips[] = {
        QT_TRANSLATE_NOOP("messages", "Align Left"),
        QT_TRANSLATE_NOOP("messages", "Center"),
        QT_TRANSLATE_NOOP("messages", "Align Right"),
        QT_TRANSLATE_NOOP("messages", "Justify"),
    };
    // Same order as names, tips and m_pAlign; setParagraphAttribute repeats this list and must be
    // kept in step with it.
    const int values[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
    for (int i = 0; i < 4; ++i) {
        m_pAlign[i] = squareButton(this, QString::fromLatin1(names[i]), tips[i], true);
        row->addWidget(m_pAlign[i]);
        const int value = values[i];
        // The lambda copies its own value, because the array and the loop variable are gone when
        // the constructor returns. The checked state is ignored: a click on a button that is
        // already checked sends its alignment again.
        connect(m_pAlign[i], &QPushButton::clicked, this,
                [this, value](bool) { emit signalTextAlignment(Qt::Alignment(value)); });
    }
    // Index 1 is Center, shown until setParagraphAttribute supplies the real alignment. No button
    // group ties the four together; that method sets each of them.
    m_pAlign[1]->setChecked(true);
    // The expanding spacer takes up the free width and pushes the two list level buttons to the
    // right edge.
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_pDecrease = squareButton(this, QStringLiteral("btnControlDecrease"), "Decrease List Level", false);
    m_pIncrease = squareButton(this, QStringLiteral("btnControlIncrease"), "Increase List Level", false);
    row->addWidget(m_pDecrease);
    row->addWidget(m_pIncrease);
    grid->addLayout(row, 0, 0);

    auto* lists = new QGridLayout;
    lists->setObjectName(QStringLiteral("gridLayout_3"));
    auto* spacingLabel = new QLabel(msg("Line Spacing"), this);
    spacingLabel->setObjectName(QStringLiteral("lblControlLineSpacing"));
    spacingLabel->setFixedHeight(24);
    lists->addWidget(spacingLabel, 0, 1, 1, 2);
    m_pSpacing = new QComboBox(this);
    m_pSpacing->setObjectName(QStringLiteral("cmbControlLineSpacing"));
    m_pSpacing->setFixedHeight(26);
    m_pSpacing->setToolTip(msg("Line Spacing"));
    // Stored as double, the type setParagraphAttribute searches with. The text has one decimal, so
    // 2.0 reads "2.0" and not "2".
    for (double spacing : {1.0, 1.5, 2.0, 2.5, 3.0})
        m_pSpacing->addItem(QString::number(spacing, 'f', 1), spacing);
    m_pSpacing->setCurrentIndex(0);
    lists->addWidget(m_pSpacing, 1, 1);
    lists->addItem(new QSpacerItem(20, 6, QSizePolicy::Minimum, QSizePolicy::Fixed), 2, 1);
    auto* bulletsLabel = new QLabel(msg("Bullets"), this);
    bulletsLabel->setObjectName(QStringLiteral("lblControlBullets"));
    bulletsLabel->setFixedHeight(24);
    auto* numberingLabel = new QLabel(msg("Numbering"), this);
    numberingLabel->setObjectName(QStringLiteral("lblControlNumbering"));
    numberingLabel->setFixedHeight(24);
    lists->addWidget(bulletsLabel, 3, 1);
    lists->addWidget(numberingLabel, 3, 2);
    m_pBullets = new QComboBox(this);
    m_pBullets->setObjectName(QStringLiteral("cmbControlBullets"));
    m_pBullets->setToolTip(msg("Bullets"));
    // The item data is the style number that the signal carries: 0 for none and -1 to -3 for the
    // glyphs. The numbering styles start at -4, so one signal can serve both boxes without
    // overlap.
    m_pBullets->addItem(msg("None"), 0);
    m_pBullets->addItem(QString(QChar(0x25CF)), -1);
    m_pBullets->addItem(QString(QChar(0x25CB)), -2);
    m_pBullets->addItem(QString(QChar(0x25A0)), -3);
    m_pNumbering = new QComboBox(this);
    m_pNumbering->setObjectName(QStringLiteral("cmbControlNumbering"));
    m_pNumbering->setToolTip(msg("Numbering"));
    m_pNumbering->addItem(msg("None"), 0);
    const QString small = QString(QChar(0x2170)) + QStringLiteral(". ") + QChar(0x2171) + QStringLiteral(". ") +
                          QChar(0x2172) + QStringLiteral(". ...");
    const QString large = QString(QChar(0x2160)) + QStringLiteral(". ") + QChar(0x2161) + QStringLiteral(". ") +
                          QChar(0x2162) + QStringLiteral(". ...");
    const QStringList numbering {QStringLiteral("1. 2. 3. ..."), QStringLiteral("1) 2) 3) ..."),
                                 QStringLiteral("1 2 3 ..."),    QStringLiteral("a. b. c. ..."),
                                 QStringLiteral("A. B. C. ..."), small, large};
    // Row 0 is None, so i + 1 equals the row of the entry. The handler below looks up its table by
    // row and not by this data, so a new entry needs a table row at the same position and a higher
    // limit there.
    for (int i = 0; i < numbering.size(); ++i)
        m_pNumbering->addItem(numbering.at(i), i + 1);
    for (QComboBox* box : {m_pBullets, m_pNumbering}) {
        box->setFixedHeight(26);
        box->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
        box->setCurrentIndex(0);
    }
    lists->addWidget(m_pBullets, 4, 1);
    lists->addWidget(m_pNumbering, 4, 2);
    grid->addLayout(lists, 1, 0);

    connect(m_pSpacing, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int index) {
        if (index >= 0)
            emit signalControlLineSpacing(m_pSpacing->itemData(index).toDouble());
    });
    // A bullet has neither prefix nor suffix, so both strings are sent empty. The two list boxes
    // work separately: a choice in one does not reset the other, and None in either sends style 0.
    connect(m_pBullets, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int index) {
        if (index >= 0)
            emit signalControlLineStyle(m_pBullets->itemData(index).toInt(), QString(), QString());
    });
    connect(m_pNumbering, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int index) {
        struct SStyle
        {
            int style = 0;
            const char* suffix = nullptr;
        };
        // One entry for each row of the numbering box, in the same order. Several rows share a
        // style and differ only in the suffix: row 2, "1) 2) 3) ...", sends -4 with ")", while row
        // 3, "1 2 3 ...", sends -4 with an empty suffix.
        static const SStyle styles[] = {{0, ""}, {-4, "."}, {-4, ")"}, {-4, ""},
                                        {-5, "."}, {-6, "."}, {-7, ")"}, {-8, ")"}};
        // Keeps the lookup inside the eight table entries; -1 means that nothing is selected.
        if (index < 0 || index > 7)
            return;
        emit signalControlLineStyle(styles[index].style, QString(), QString::fromLatin1(styles[index].suffix));
    });
    connect(m_pDecrease, &QPushButton::clicked, this, &CControlitemParagraph::signalControlDecrease);
    connect(m_pIncrease, &QPushButton::clicked, this, &CControlitemParagraph::signalControlIncrease);
}

void CControlitemParagraph::setParagraphAttribute(const SChartParaAttribute& attribute, bool isLabel)
{
    const QSignalBlocker b0(m_pAlign[0]), b1(m_pAlign[1]), b2(m_pAlign[2]), b3(m_pAlign[3]);
    const QSignalBlocker spacing(m_pSpacing);
    const int values[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
    // This is an exact comparison, so at most one button ends up checked. A value combined with
    // another flag, such as a vertical alignment, matches none and clears all four.
    for (int i = 0; i < 4; ++i)
        m_pAlign[i]->setChecked(attribute.alignment == values[i]);
    // A line height of 0 is shown as single spacing. 1.5 selects row 1, while a value outside the
    // list, such as 1.2, gives -1 and a blank box.
    const double lineSpacing = attribute.lineHeight == 0 ? 1.0 : attribute.lineHeight;
    m_pSpacing->setCurrentIndex(m_pSpacing->findData(lineSpacing));
    // The first alignment button stands for the whole panel: when setControlsEnabled(false) has
    // switched it off, a new selection must not switch part of it on again. For a label only the
    // alignment buttons stay usable, so enable the panel before loading the attributes.
    if (m_pAlign[0]->isEnabled()) {
        // The casts give the braced list one element type; with mixed QComboBox and QPushButton
        // pointers it could not be deduced.
        for (QWidget* widget : {static_cast<QWidget*>(m_pBullets), static_cast<QWidget*>(m_pSpacing),
                                static_cast<QWidget*>(m_pNumbering), static_cast<QWidget*>(m_pDecrease),
                                static_cast<QWidget*>(m_pIncrease)})
            widget->setEnabled(!isLabel);
    }
}

// Sets all the controls without regard to labels, so after enabling the panel
// setParagraphAttribute has to run again to restrict it for a label.
void CControlitemParagraph::setControlsEnabled(bool enabled)
{
    for (QPushButton* button : m_pAlign)
        button->setEnabled(enabled);
    for (QWidget* widget : {static_cast<QWidget*>(m_pDecrease), static_cast<QWidget*>(m_pIncrease),
                            static_cast<QWidget*>(m_pSpacing), static_cast<QWidget*>(m_pBullets),
                            static_cast<QWidget*>(m_pNumbering)})
        widget->setEnabled(enabled);
}

// --- box property ---------------------------------------------------------------------

CControlitemBoxProperty::CControlitemBoxProperty(QWidget* parent)
    : CUIFXControlPanelitem(parent)
{
    setMinimumWidth(240);
    setMaximumWidth(260);
    resize(240, 44);
    QGridLayout* grid =
        frame(this, QStringLiteral("CControlitemBoxProperty"), QStringLiteral("wdgControlPanelitem_2"), true);
    m_pFill = makeColorButton(this, QStringLiteral("btnControlBoxBackground"), "Fill Color");
    m_pLineColor = makeColorButton(this, QStringLiteral("btnControlBoxLineColor"), "Outline Color");
    m_pThickness = squareButton(this, QStringLiteral("btnControlBoxLineThick"), "Line Weight", false);
    m_pLineType = squareButton(this, QStringLiteral("btnControlBoxLineType"), "Line Type", false);
    grid->addWidget(m_pFill, 0, 0);
    grid->addWidget(m_pLineColor, 0, 1);
    grid->addWidget(m_pThickness, 0, 2);
    grid->addWidget(m_pLineType, 0, 3);
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 4);
    connect(m_pFill, &CColorButton::signalColorChanged, this,
            [this] { emit signalBoxBackground(QColor(m_pFill->getColor().name())); });
    connect(m_pLineColor, &CColorButton::signalColorChanged, this,
            [this] { emit signalBoxLineColor(QColor(m_pLineColor->getColor().name())); });
    connect(m_pThickness, &QPushButton::clicked, this, &CControlitemBoxProperty::slotLineThick);
    connect(m_pLineType, &QPushButton::clicked, this, &CControlitemBoxProperty::slotLineType);
}

// Builds a fresh picker on each click, as a child of the button and laid over its whole area,
// preselects the current thickness and opens the list at once.
void CControlitemBoxProperty::slotLineThick()
{
    auto* picker = new CLineThicknessComboBox(m_pThickness);
    // Gives 15 entries from 0.0 to 7.0 in steps of 0.5; i = 3 yields 1.5 and the text "1.5px".
    // Multiples of 0.5 are exact in a float, so findData can compare them directly.
    for (int i = 0; i <= 14; ++i) {
        const float value = 0.5f * i;
        picker->addItem(QStringLiteral("%1px").arg(double(value), 0, 'f', 1), value);
    }
    // A thickness of 1.0 selects row 2. One that lies between the steps, such as 1.2, gives -1 and
    // no selection.
    picker->setCurrentIndex(picker->findData(float(m_dThickness)));
    picker->setGeometry(0, 0, m_pThickness->width(), m_pThickness->height());
    picker->show();
    m_pThicknessPicker = picker;
    // Connected after the preselection, so that filling the list and choosing the current entry
    // are not reported as the user's choice.
    connect(picker, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this, picker](int index) {
        if (index < 0)
            return;
        m_dThickness = picker->itemData(index).toDouble();
        emit signalBoxLineThickness(m_dThickness);
        // The picker is still emitting its signal here, so it must not be deleted directly.
        // deleteLater waits for the event loop, and the QPointer member then turns null by itself.
        picker->deleteLater();
    });
    picker->showPopup();
}

// Works like slotLineThick, with the line type taken from and stored in m_nLineType.
void CControlitemBoxProperty::slotLineType()
{
    auto* picker = new CLineTypeComboBox(m_pLineType);
    const char* names[] = {"None", "Slide line", "Dash line", "Dot line", "Dash Dot line", "Dash Dot Dot line"};
    // The row number doubles as the stored line type and follows the order of Qt::PenStyle, where
    // Qt::SolidLine is 1 and so the second row. Inserting or moving a name would change what is
    // sent.
    for (int i = 0; i < 6; ++i)
        picker->addItem(QString::fromLatin1(names[i]), i);
    // Adding the first item has already selected row 0. Clearing the selection makes the next call
    // a real index change even when the current type is 0.
    picker->setCurrentIndex(-1);
    picker->setCurrentIndex(picker->findData(m_nLineType));
    picker->setGeometry(0, 0, m_pLineType->width(), m_pLineType->height());
    picker->show();
    m_pLineTypePicker = picker;
    connect(picker, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this, picker](int index) {
        if (index < 0)
            return;
        m_nLineType = picker->itemData(index).toInt();
        emit signalBoxLineType(m_nLineType);
        picker->deleteLater();
    });
    picker->showPopup();
}

void CControlitemBoxProperty::setBoxAttribute(const SChartBoxAttribute& attribute)
{
    const QSignalBlocker fill(m_pFill), line(m_pLineColor);
    // With an opacity of 0 the stored colour is not visible in the chart, so the button shows a
    // neutral one: white for the fill and black for the outline. A red fill with opacity 0
    // therefore appears as white.
    m_pFill->setColor(attribute.fillOpacity == 0 ? QColor(Qt::white) : attribute.fillColor);
    m_pLineColor->setColor(attribute.strokeOpacity == 0 ? QColor(Qt::black) : attribute.strokeColor);
    // These two have no control to update. They are only remembered, and the next picker opened
    // preselects them; one that is already open does not change.
    m_dThickness = attribute.strokeThickness;
    m_nLineType = attribute.lineStyle;
}

void CControlitemBoxProperty::setControlsEnabled(bool enabled)
{
    for (QWidget* widget : {static_cast<QWidget*>(m_pFill), static_cast<QWidget*>(m_pLineColor),
                            static_cast<QWidget*>(m_pThickness), static_cast<QWidget*>(m_pLineType)})
        widget->setEnabled(enabled);
}

// --- insertion and setting ------------------------------------------------------------

CControlitemChartItem::CControlitemChartItem(QWidget* parent)
    : CUIFXControlPanelitem(parent)
{
    setMinimumWidth(240);
    setMaximumWidth(260);
    // The height follows from the content: three buttons of 26 px, two gaps of 8 px and margins of
    // 8 px above and below make 110.
    resize(240, 110);
    QGridLayout* grid = frame(this, QStringLiteral("CControlitemChartItem"), QStringLiteral("wdgControlPanelitem"));
    // Local pointers are enough: the widgets belong to their Qt parent and are not changed after
    // construction.
    QPushButton* label = wideButton(this, QStringLiteral("btnControlChartLabel"), "Label");
    QPushButton* text = wideButton(this, QStringLiteral("btnControlChartTextBox"), "Text Box");
    QPushButton* image = wideButton(this, QStringLiteral("btnControlChartImageBox"), "Image Box");
    grid->addWidget(label, 0, 0);
    grid->addWidget(text, 1, 0);
    grid->addWidget(image, 2, 0);
    // Connects signal to signal. The checked flag of clicked is dropped, since the target takes no
    // argument.
    connect(label, &QPushButton::clicked, this, &CControlitemChartItem::signalLabel);
    connect(text, &QPushButton::clicked, this, &CControlitemChartItem::signalTextBox);
    connect(image, &QPushButton::clicked, this, &CControlitemChartItem::signalImageBox);
}

CControlitemTreatmentItem::CControlitemTreatmentItem(QWidget* parent)
    : CUIFXControlPanelitem(parent)
{
    setFixedWidth(240);
    // Two buttons of 26 px, one gap and two margins of 8 px each make 76.
    resize(240, 76);
    QGridLayout* grid =
        frame(this, QStringLiteral("CControlitemTreatmentItem"), QStringLiteral("wdgControlPanelitem"));
    QPushButton* teeth = wideButton(this, QStringLiteral("btnControlToothCode"), "Dental Chart");
    QPushButton* category = wideButton(this, QStringLiteral("btnControlTreatmentCategory"), "Treatment Category");
    grid->addWidget(teeth, 0, 0);
    grid->addWidget(category, 1, 0);
    connect(teeth, &QPushButton::clicked, this, &CControlitemTreatmentItem::signalToothCode);
    connect(category, &QPushButton::clicked, this, &CControlitemTreatmentItem::signalTreatmentCategory);
}

CControlitemTreatmentSetting::CControlitemTreatmentSetting(QWidget* parent)
    : CUIFXControlPanelitem(parent)
{
    setFixedWidth(240);
    resize(240, 56);
    QGridLayout* grid =
        frame(this, QStringLiteral("CControlitemTreatmentSetting"), QStringLiteral("wdgControlPanelitem"));
    m_pButton = new QPushButton(msg("Treatment Category Setting"), this);
    m_pButton->setObjectName(QStringLiteral("btnControlTreatmentSetting"));
    // 220 px is the fixed width of 240 less the two side margins of 10 px; with 8 px above and
    // below, the height of 40 fills the 56 px item.
    m_pButton->setMinimumSize(220, 40);
    m_pButton->setFixedHeight(40);
    grid->addWidget(m_pButton, 0, 0);
    kalvora::adjustButtonText(m_pButton);
    connect(m_pButton, &QPushButton::clicked, this, &CControlitemTreatmentSetting::slotTreatmentSetting);
}

void CControlitemTreatmentSetting::slotTreatmentSetting()
{
    // The dialog lives on the stack with this item as parent, so the item has to outlive exec(),
    // which blocks until the dialog closes. Its result is not used.
    CChartCategorySettingDialog dialog(this);
    dialog.exec();
}
