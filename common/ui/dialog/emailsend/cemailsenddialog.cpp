/*
 * Shows the form for writing a mail, prepares its attachments and hands the mail to a thread that
 * sends it. The constructor builds, fills and connects the widgets, and setAttachments puts
 * working copies of the files into a temporary folder. A press of Send runs in a fixed order:
 * checkInput fills m_listTo and m_listCC, the copies are converted or anonymized, and sendEmail
 * starts the thread. The run ends in slotSendDone or slotCancelProgress, which clear m_pSendThread
 * and enable the button again. The text tools act on the QTextEdit directly, and its format
 * signals set some of them in return.
 */
#include "cemailsenddialog.h"
#include "showntext.h"

#include "analyticsevents.h"
#include "appfolders.h"
#include "ccolorbutton.h"
#include "cdelbtnlistwidgetitem.h"
#include "csmtpsendthread.h"
#include "cuifxmessagedialog.h"
#include "dicomtext.h"
#include "emailconnection.h"
#include "errormessagetable.h"
#include "hub/ccommonstore.h"
#include "imagefile/imagefileloading.h"
#include "labeltext.h"
#include "logsink.h"
#include "settings/csettingdata.h"
#include "translation.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include "cdurablefile.h"
#include <QSpacerItem>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include <cmath>

using kalvora::CSharingSettingData;

namespace {

using kalvora::msg;

// The result can be null, so the callers test it: without settings initialize hides the
// anonymizing choice, sendEmail sends nothing and slotSendDone leaves the address in its message
// empty.
CSharingSettingData* sharingSettings()
{
    kalvora::CSettingData* data = kalvora::CCommonstore::getInstance().getSettingData();
    return data ? data->getSharingSettingData() : nullptr;
}

// A comma or semicolon with at most one blank on each side; the longer forms
// first, so that "a; b" leaves no blank on "b".
const QRegularExpression& separatorPattern()
{
    // Built once, at the first call, and kept for the later ones. With two blanks, "a;  b" still
    // leaves one on " b", and addressPattern then refuses that part.
    static const QRegularExpression pattern(QStringLiteral(" ?[,;] ?"));
    return pattern;
}

// Without regard to letter case, and top-level domains of two letters or more.
const QRegularExpression& addressPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("^[_a-z0-9-]+(\\.[_a-z0-9-]+)*@[a-z0-9-]+(\\.[a-z0-9-]+)*(\\.[a-z]{2,})$"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// Empty parts are dropped, so "a;;b" and "a;b;" both give a and b. That lets saveRecentRecipients
// and slotAddSendTo join texts with a semicolon even when one side is empty or already ends in
// one.
QStringList splitAddresses(const QString& text)
{
    return text.split(separatorPattern(), Qt::SkipEmptyParts);
}

// Everything behind the first dot, not the last: "scan.tar.gz" gives "tar.gz". A name with no dot,
// or with its only dot at the end, gives an empty suffix.
QString completeSuffix(const QString& fileName)
{
    const int dot = fileName.indexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : fileName.mid(dot + 1);
}

// The counterpart of completeSuffix, cut at the same first dot, so that "scan.tar.gz" gives
// "scan". Both must split at the same place, because setAttachments puts the two parts together
// again around a number.
QString completeBaseName(const QString& fileName)
{
    const int dot = fileName.indexOf(QLatin1Char('.'));
    return dot < 0 ? fileName : fileName.left(dot);
}

QPushButton* toolButton(const char* name, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(30, 26);
    // A checkable button has already changed its state when clicked arrives, so the slots read
    // isChecked as the new state.
    button->setCheckable(true);
    return button;
}

// The text is left empty here; initialize finds the label again by this object name and sets it.
QLabel* fieldLabel(const char* name, int minimumWidth, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setMinimumWidth(minimumWidth);
    label->setFixedHeight(26);
    return label;
}

} // namespace

// The order matters: initialize looks up widgets that buildForm has made, and the buttons for
// recent recipients need both the grid and the list that loadRecentRecipients fills. Signals are
// connected after initialize, so the values it sets do not reach the slots.
CEmailSendDialog::CEmailSendDialog(QWidget* parent)
    : CUIFXDialogBase(parent)
{
    buildForm();
    initialize();
    connectSignals();
    loadRecentRecipients();
    createRecentRecipientButtons();
    m_pButtonBox->button(QDialogButtonBox::Ok)->setEnabled(true);
}

CEmailSendDialog::~CEmailSendDialog()
{
    // A send still running finishes on its own thread and deletes itself.
    if (m_pSendThread)
        disconnect(m_pSendThread, nullptr, this, nullptr);
}

// The file holds one line of addresses joined by semicolons, as saveRecentRecipients writes it and
// loadRecentRecipients reads it.
QString CEmailSendDialog::recentRecipientsPath()
{
    return kalvora::getAppDataLocation() + QStringLiteral("/RecentTo.txt");
}

void CEmailSendDialog::buildForm()
{
    setObjectName(QStringLiteral("CEmailSendDialog"));
    resize(884, 657);
    // Equal limits fix the width and leave the height free. The recent recipient buttons depend on
    // this: they are fitted to the To field when the dialog is shown, not on a later change of
    // size.
    setMinimumWidth(884);
    setMaximumWidth(884);

    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(0);
    grid->setContentsMargins(6, 6, 6, 0);
    auto* center = new QWidget(this);
    center->setObjectName(QStringLiteral("wdgDialogCenter"));
    grid->addWidget(center, 0, 0);
    auto* centerGrid = new QGridLayout(center);
    centerGrid->setSpacing(0);
    centerGrid->setContentsMargins(0, 0, 0, 0);
    auto* grlCenter = new QGridLayout;
    grlCenter->setObjectName(QStringLiteral("grlCenter"));
    grlCenter->setSpacing(0);
    grlCenter->setContentsMargins(20, 16, 20, 16);
    centerGrid->addLayout(grlCenter, 0, 0);

    // Column 0 holds the labels. The address and subject fields span columns 1 and 2, while the
    // attachment list keeps to column 1 and leaves column 2 to the format and anonymizing boxes.
    auto* info = new QGridLayout;
    info->setObjectName(QStringLiteral("grlSendInfo"));
    info->setHorizontalSpacing(0);
    info->setVerticalSpacing(8);
    grlCenter->addLayout(info, 0, 0);
    grlCenter->addItem(new QSpacerItem(367, 13, QSizePolicy::Minimum, QSizePolicy::Fixed), 1, 0);

    buildAddressRows(info, center);
    buildAttachmentRows(info, center);
    buildTextInput(grlCenter, center);

    // The Ok button is the one that sends; initialize gives it the text Send. Code that enables or
    // disables it must go on asking for QDialogButtonBox::Ok.
    m_pButtonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    m_pButtonBox->setObjectName(QStringLiteral("buttonBox"));
    m_pButtonBox->setFixedHeight(46);
    m_pButtonBox->setCenterButtons(true);
    grid->addWidget(m_pButtonBox, 1, 0);
}


// To, CC, the recent recipients and the subject: the rows 0 to 5 of info.
void CEmailSendDialog::buildAddressRows(QGridLayout* info, QWidget* center)
{
    const QString placeholder = QStringLiteral(" name@example.com");
    info->addWidget(fieldLabel("lblSendEmailTo", 120, center), 0, 0);
    m_pEdtTo = new QLineEdit(center);
    m_pEdtTo->setObjectName(QStringLiteral("edtSendEmailTo"));
    m_pEdtTo->setMinimumHeight(26);
    m_pEdtTo->setMaxLength(32767);
    m_pEdtTo->setPlaceholderText(placeholder);
    info->addWidget(m_pEdtTo, 0, 1, 1, 2);
    // CC takes two grid rows, 1 and 2, and the recent recipients take 3 and 4, which is why the
    // subject stands in row 5 and the attachments begin in row 6.
    info->addWidget(fieldLabel("lblSendEmailCC", 120, center), 1, 0, 2, 1);
    m_pEdtCC = new QLineEdit(center);
    m_pEdtCC->setObjectName(QStringLiteral("edtSendEmailCC"));
    m_pEdtCC->setMinimumHeight(26);
    m_pEdtCC->setMaxLength(32767);
    m_pEdtCC->setPlaceholderText(placeholder);
    info->addWidget(m_pEdtCC, 1, 1, 2, 2);
    m_pLblRecentTo = fieldLabel("lblSendEmailRecentTo", 122, center);
    info->addWidget(m_pLblRecentTo, 3, 0, 2, 1);
    auto* recent = new QWidget(center);
    recent->setObjectName(QStringLiteral("wdgSendEmailRecentTo"));
    recent->setMinimumHeight(26);
    // The holder fills the row, as high as its buttons: at a fixed 711 x 31 it
    // reached past the row's right and bottom edges.
    auto* recentRow = new QVBoxLayout(recent);
    recentRow->setContentsMargins(0, 0, 0, 0);
    auto* recentHolder = new QWidget(recent);
    recentHolder->setObjectName(QStringLiteral("gridLayoutWidget"));
    recentRow->addWidget(recentHolder);
    // Filled later by createRecentRecipientButtons, which takes the parent of the new buttons from
    // this grid's parentWidget, so the grid has to be installed on recentHolder.
    m_pGridRecentTo = new QGridLayout(recentHolder);
    m_pGridRecentTo->setObjectName(QStringLiteral("gridLayoutRecentTo"));
    m_pGridRecentTo->setContentsMargins(0, 0, 0, 0);
    for (int column = 0; column < 5; ++column)
        m_pGridRecentTo->setColumnStretch(column, 1); // five even places, also with fewer buttons
    info->addWidget(recent, 3, 1, 2, 2);
    info->addWidget(fieldLabel("lblSendEmailSubject", 120, center), 5, 0);
    m_pEdtSubject = new QLineEdit(center);
    m_pEdtSubject->setObjectName(QStringLiteral("edtSendEmailSubject"));
    m_pEdtSubject->setFixedHeight(26);
    m_pEdtSubject->setMaxLength(500);
    info->addWidget(m_pEdtSubject, 5, 1, 1, 2);
}

// The attachment list with the picture format and the anonymizing choice beside it.
void CEmailSendDialog::buildAttachmentRows(QGridLayout* info, QWidget* center)
{
    auto* attachColumn = new QVBoxLayout;
    attachColumn->setObjectName(QStringLiteral("verticalLayout_2"));
    attachColumn->setSpacing(0);
    auto* attachLabel = new QLabel(center);
    attachLabel->setObjectName(QStringLiteral("lblSendEmailAttachment"));
    attachLabel->setMinimumSize(120, 24);
    attachLabel->setMaximumHeight(22);
    attachColumn->addWidget(attachLabel);
    // The stretching spacer takes up the spare height, so the label stays at the top beside the
    // first row of the list.
    attachColumn->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    info->addLayout(attachColumn, 6, 0, 3, 1);
    m_pLswAttachment = new QListWidget(center);
    m_pLswAttachment->setObjectName(QStringLiteral("lswSendEmailAttachment"));
    m_pLswAttachment->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_pLswAttachment->setMinimumHeight(120);
    // With the bar shown at all times, the room for the row widgets has the same width whether or
    // not the list is long enough to scroll.
    m_pLswAttachment->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_pLswAttachment->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Nothing can be selected, so a row is removed through the delete button in its own widget,
    // not through a current selection.
    m_pLswAttachment->setSelectionMode(QAbstractItemView::NoSelection);
    info->addWidget(m_pLswAttachment, 6, 1, 3, 1);

    auto* convert = new QWidget(center);
    convert->setObjectName(QStringLiteral("wdgConvertImage"));
    convert->setMaximumWidth(260);
    auto* convertGrid = new QGridLayout(convert);
    convertGrid->setSpacing(0);
    convertGrid->setContentsMargins(20, 0, 0, 0);
    auto* convertLabel = new QLabel(convert);
    convertLabel->setObjectName(QStringLiteral("lblSendEmailConvert"));
    convertLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    convertLabel->setMinimumWidth(104);
    convertLabel->setFixedHeight(24);
    convertGrid->addWidget(convertLabel, 0, 0);
    m_pCmbConvert = new QComboBox(convert);
    m_pCmbConvert->setObjectName(QStringLiteral("cmbSendEmailConvert"));
    m_pCmbConvert->setMinimumWidth(180);
    m_pCmbConvert->setFixedHeight(26);
    convertGrid->addWidget(m_pCmbConvert, 1, 0);
    info->addWidget(convert, 6, 2);

    auto* anonymize = new QWidget(center);
    anonymize->setObjectName(QStringLiteral("wdgAnonymizePatient"));
    anonymize->setMaximumWidth(260);
    auto* anonymizeGrid = new QGridLayout(anonymize);
    anonymizeGrid->setHorizontalSpacing(8);
    anonymizeGrid->setContentsMargins(20, 0, 0, 0);
    m_pLblAnonymize = new QLabel(anonymize);
    m_pLblAnonymize->setObjectName(QStringLiteral("lblAnonymize"));
    m_pLblAnonymize->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_pLblAnonymize->setMinimumWidth(104);
    m_pLblAnonymize->setFixedHeight(24);
    anonymizeGrid->addWidget(m_pLblAnonymize, 0, 0, 1, 2);
    // Both radio buttons have the same parent, and Qt makes such buttons exclusive by themselves.
    // Moving one to another parent would let both be checked.
    m_pRdoAnonymizeUse = new QRadioButton(anonymize);
    m_pRdoAnonymizeUse->setObjectName(QStringLiteral("rdoAnonymizeUse"));
    m_pRdoAnonymizeUse->setFixedHeight(24);
    anonymizeGrid->addWidget(m_pRdoAnonymizeUse, 1, 0);
    m_pRdoAnonymizeNotUse = new QRadioButton(anonymize);
    m_pRdoAnonymizeNotUse->setObjectName(QStringLiteral("rdoAnonymizeNotUse"));
    m_pRdoAnonymizeNotUse->setFixedHeight(24);
    anonymizeGrid->addWidget(m_pRdoAnonymizeNotUse, 1, 1);
    info->addWidget(anonymize, 7, 2);
    // Row 8 takes the height that the two option boxes leave over beside the list, which spans
    // rows 6 to 8, so the boxes stay together at the top.
    info->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 8, 2);
}

// The text tools and the message text, the row 2 of grlCenter.
void CEmailSendDialog::buildTextInput(QGridLayout* grlCenter, QWidget* center)
{
    auto* textInput = new QGridLayout;
    textInput->setObjectName(QStringLiteral("grlTextInput"));
    textInput->setSpacing(0);
    grlCenter->addLayout(textInput, 2, 0);
    auto* content = new QWidget(center);
    content->setObjectName(QStringLiteral("grlSendEmailContent"));
    content->setMinimumHeight(300);
    content->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    textInput->addWidget(content, 0, 0);
    auto* contentGrid = new QGridLayout(content);
    contentGrid->setHorizontalSpacing(0);
    contentGrid->setVerticalSpacing(10);
    contentGrid->setContentsMargins(0, 0, 0, 0);
    auto* tools = new QHBoxLayout;
    tools->setObjectName(QStringLiteral("horizontalLayout"));
    tools->setSpacing(8);
    contentGrid->addLayout(tools, 0, 0);
    m_pCmbFont = new QFontComboBox(content);
    m_pCmbFont->setObjectName(QStringLiteral("cmbTextToolFont"));
    m_pCmbFont->setMaximumHeight(26);
    m_pCmbFont->setEditable(false);
    m_pCmbFontSize = new QComboBox(content);
    m_pCmbFontSize->setObjectName(QStringLiteral("cmbTextToolFontSize"));
    m_pCmbFontSize->setMinimumWidth(50);
    m_pCmbFontSize->setFixedHeight(26);
    m_pBtnBold = toolButton("btnTextToolBold", content);
    m_pBtnItalic = toolButton("btnTextToolItalic", content);
    m_pBtnUnderline = toolButton("btnTextToolUnderline", content);
    // Push buttons are not exclusive on their own, even with one parent, so each alignment slot
    // unchecks the other two buttons itself.
    m_pBtnAlignLeft = toolButton("btnTextToolAlignLeft", content);
    m_pBtnAlignCenter = toolButton("btnTextToolAlignCenter", content);
    m_pBtnAlignRight = toolButton("btnTextToolAlignRight", content);
    m_pBtnColor = new CColorButton(content);
    m_pBtnColor->setObjectName(QStringLiteral("btnTextToolColor"));
    m_pBtnColor->setFixedSize(30, 26);
    m_pBtnBackColor = new CColorButton(content);
    m_pBtnBackColor->setObjectName(QStringLiteral("btnTextToolBackColor"));
    m_pBtnBackColor->setFixedSize(30, 26);
    // A new spacer for each call, because the layout takes ownership of every item added to it;
    // one shared spacer would be deleted more than once.
    auto fixedGap = [] { return new QSpacerItem(4, 20, QSizePolicy::Fixed, QSizePolicy::Minimum); };
    tools->addWidget(m_pCmbFont);
    tools->addWidget(m_pCmbFontSize);
    tools->addItem(fixedGap());
    tools->addWidget(m_pBtnBold);
    tools->addWidget(m_pBtnItalic);
    tools->addWidget(m_pBtnUnderline);
    tools->addItem(fixedGap());
    tools->addWidget(m_pBtnAlignLeft);
    tools->addWidget(m_pBtnAlignCenter);
    tools->addWidget(m_pBtnAlignRight);
    tools->addItem(fixedGap());
    tools->addWidget(m_pBtnColor);
    tools->addWidget(m_pBtnBackColor);
    tools->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_pTedText = new QTextEdit(content);
    m_pTedText->setObjectName(QStringLiteral("tedTextEdit"));
    contentGrid->addWidget(m_pTedText, 1, 0);
}

void CEmailSendDialog::initialize()
{
    setWindowTitle(msg("SEND E-MAIL"));
    // Before the Ok button gets its own text further down, so that Send is what remains on it.
    translateButtonBox(m_pButtonBox);
    // The names must match the object names given in the build methods: findChild returns null for
    // an unknown one, and the loop uses its result untested. QT_TRANSLATE_NOOP only marks the
    // texts for translation; msg looks them up when the loop runs.
    const std::pair<const char*, const char*> labels[] = {
        {"lblSendEmailTo", QT_TRANSLATE_NOOP("messages", "To")},
        {"lblSendEmailCC", QT_TRANSLATE_NOOP("messages", "CC")},
        {"lblSendEmailRecentTo", QT_TRANSLATE_NOOP("messages", "Recent Recipients")},
        {"lblSendEmailSubject", QT_TRANSLATE_NOOP("messages", "Subject")},
        {"lblSendEmailAttachment", QT_TRANSLATE_NOOP("messages", "Attachment")},
        {"lblSendEmailConvert", QT_TRANSLATE_NOOP("messages", "Convert Image to")},
        {"lblAnonymize", QT_TRANSLATE_NOOP("messages", "Anonymize Patient Information")},
    };
    for (const auto& [name, text] : labels)
        findChild<QLabel*>(QLatin1String(name))->setText(msg(text));
    m_pRdoAnonymizeUse->setText(msg("Use"));
    m_pRdoAnonymizeNotUse->setText(msg("Not Use"));

    // Original has to stay at index 0. slotButtonBox, sendEmail and the slots that end a send take
    // any index above 0 to mean that converted files are sent.
    m_pCmbConvert->addItem(msg("Original"), 0);
    // These texts are also the file suffixes: convertAttachments puts the chosen one into lower
    // case, so "JPG" gives "a.jpg". Unlike "Original" they are therefore not translated.
    const char* const formats[] = {"BMP", "JPG", "PNG", "TIF"};
    for (int i = 0; i < 4; ++i)
        m_pCmbConvert->addItem(QLatin1String(formats[i]), i + 1);
    for (int size : {6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
        m_pCmbFontSize->addItem(QString::number(size), size);
    // The default delegate of a combo box ignores item rules of a style sheet that a
    // QStyledItemDelegate follows. Each delegate belongs to its combo box and is deleted with it.
    m_pCmbConvert->setItemDelegate(new QStyledItemDelegate(m_pCmbConvert));
    m_pCmbFontSize->setItemDelegate(new QStyledItemDelegate(m_pCmbFontSize));
    // Only after the sizes have been added, because it picks one of the entries in the list.
    showBodyFontSize();

    // Off unless settings exist, the privacy policy is in use and it asks for anonymizing on
    // sending.
    bool anonymize = false;
    if (const CSharingSettingData* sharing = sharingSettings()) {
        const auto* policy = sharing->getPrivacyPolicy();
        if (policy->isUsePrivacyPolicySetting())
            anonymize = policy->isUseAnonymizeSendEmail();
    }
    m_pLblAnonymize->setVisible(anonymize);
    m_pRdoAnonymizeUse->setVisible(anonymize);
    m_pRdoAnonymizeNotUse->setVisible(anonymize);
    // With the policy on, Use is preselected. With it off, the hidden button stays unchecked, so
    // slotButtonBox does not anonymize.
    m_pRdoAnonymizeUse->setChecked(anonymize);

    m_pButtonBox->button(QDialogButtonBox::Ok)->setText(msg("Send"));
    m_pBtnColor->setToolTip(msg("Font Color"));
    m_pBtnBackColor->setToolTip(msg("Text Highlight Color"));
    m_pBtnColor->setColor(Qt::black);
    m_pBtnBackColor->setColor(Qt::white);
    for (CColorButton* button : {m_pBtnColor, m_pBtnBackColor}) {
        const QSize size = button->size();
        // For the 30 by 26 buttons made above, side is (30 - 18) / 2 = 6 and the top margin 26 - 8
        // = 18. With 4 at the bottom this leaves an area 18 wide and 4 high near the lower edge.
        const int side = (size.width() - 18) / 2;
        button->setMargins(QMargins(side, size.height() - 8, side, 4));
    }
    // As wide as its text in the skin's font, up to 180; a longer one is elided.
    m_pLblRecentTo->ensurePolished();
    m_pLblRecentTo->setMinimumWidth(qBound(122, m_pLblRecentTo->fontMetrics().horizontalAdvance(m_pLblRecentTo->text()), 180));
    kalvora::elideLabelText(m_pLblRecentTo);
}

// The slots hang on signals of user action where Qt has them: clicked and activated are not sent
// by setChecked or setCurrentIndex. So when slotChangeCurrentCharFormat shows a size in the box,
// that does not set the format a second time.
void CEmailSendDialog::connectSignals()
{
    // One slot for both buttons; slotButtonBox tells them apart by the pointer. Since accepted is
    // not connected, Ok does not close the dialog by itself, and it stays open while the mail is
    // sent.
    connect(m_pButtonBox, &QDialogButtonBox::clicked, this, &CEmailSendDialog::slotButtonBox);
    connect(m_pEdtTo, &QLineEdit::editingFinished, this, &CEmailSendDialog::slotFocusedTo);
    connect(m_pEdtCC, &QLineEdit::editingFinished, this, &CEmailSendDialog::slotFocusedCC);
    connect(m_pCmbFont, &QComboBox::textActivated, this,
            &CEmailSendDialog::slotChangeFontFamily);
    connect(m_pCmbFontSize, QOverload<int>::of(&QComboBox::activated), this, &CEmailSendDialog::slotChangeFontSize);
    connect(m_pBtnBold, &QPushButton::clicked, this, &CEmailSendDialog::slotClickTextBold);
    connect(m_pBtnItalic, &QPushButton::clicked, this, &CEmailSendDialog::slotClickTextItalic);
    connect(m_pBtnUnderline, &QPushButton::clicked, this, &CEmailSendDialog::slotClickTextUnderline);
    connect(m_pBtnAlignLeft, &QPushButton::clicked, this, &CEmailSendDialog::slotClickAlignLeft);
    connect(m_pBtnAlignCenter, &QPushButton::clicked, this, &CEmailSendDialog::slotClickAlignCenter);
    connect(m_pBtnAlignRight, &QPushButton::clicked, this, &CEmailSendDialog::slotClickAlignRight);
    connect(m_pBtnBackColor, &CColorButton::signalColorChanged, this, &CEmailSendDialog::slotChangeTextBackColor);
    connect(m_pBtnColor, &CColorButton::signalColorChanged, this, &CEmailSendDialog::slotChangeTextForeColor);
    connect(m_pTedText, &QTextEdit::cursorPositionChanged, this, &CEmailSendDialog::slotChangeCursorPosition);
    connect(m_pTedText, &QTextEdit::currentCharFormatChanged, this, &CEmailSendDialog::slotChangeCurrentCharFormat);
}

void CEmailSendDialog::showEvent(QShowEvent* event)
{
    CUIFXDialogBase::showEvent(event);
    if (!event)
        return;
    // The constructor has fitted the buttons once already, but to a To field that had no final
    // width yet.
    fitRecentRecipientButtons();
    // The skin's text colour also colours the example address, so that an
    // empty field looked filled: the example is a lighter grey that still
    // reads at 4.5:1 on the field.
    for (QLineEdit* edit : {m_pEdtTo, m_pEdtCC}) {
        if (!edit)
            continue;
        // Polishing applies the style sheet and may set the palette. Done first, it cannot replace
        // the colour that is set below.
        edit->ensurePolished();
        QPalette palette = edit->palette();
        palette.setColor(QPalette::PlaceholderText, QColor(QStringLiteral("#5f6b72")));
        edit->setPalette(palette);
    }
    if (const CSharingSettingData* sharing = sharingSettings())
        kalvora::showMailProviderPolicyNotice(sharing->getEnvironment()->getEmailAddress(), this);
}

// Recent recipients ---------------------------------------------------------

void CEmailSendDialog::loadRecentRecipients()
{
    // Cleared before the file is opened, so a missing or unreadable file leaves an empty list and
    // the dialog simply shows no buttons.
    m_listRecent.clear();
    QFile file(recentRecipientsPath());
    if (!file.open(QIODevice::ReadOnly))
        return;
    // Only the first line counts. readLine keeps the line end, which would otherwise become part
    // of the last address.
    const QString line = QString::fromUtf8(file.readLine()).remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
    m_listRecent = line.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

void CEmailSendDialog::createRecentRecipientButtons()
{
    for (int i = 0; i < m_listRecent.size(); ++i) {
        const QString& address = m_listRecent.at(i);
        auto* button = new QPushButton(m_pGridRecentTo->parentWidget());
        button->setObjectName(QStringLiteral("btnSendEmailRecentTo"));
        button->setStyleSheet(QStringLiteral("border:none;"));
        // The tool tip carries the address for the rest of the code: the visible text may be
        // elided, so fitRecentRecipientButtons shortens the tool tip anew each time and
        // slotAddSendTo inserts it into the field.
        button->setToolTip(kalvora::plainToolTip(address));
        // Five to a row, to match the five stretched columns: the button with i = 7 goes to row 1,
        // column 2.
        m_pGridRecentTo->addWidget(button, i / 5, i % 5);
        connect(button, &QPushButton::clicked, this, &CEmailSendDialog::slotAddSendTo);
    }
    fitRecentRecipientButtons();
}

// Can be repeated freely, because the text is made from the tool tip and not from the text
// shortened before.
void CEmailSendDialog::fitRecentRecipientButtons()
{
    // A fifth of the To field each; the field has its width only once the
    // dialog is laid out for showing, so this runs again then.
    const int width = static_cast<int>((m_pEdtTo->width() / 5) * 0.9);
    for (int i = 0; i < m_pGridRecentTo->count(); ++i) {
        auto* button = qobject_cast<QPushButton*>(m_pGridRecentTo->itemAt(i)->widget());
        if (!button)
            continue;
        button->setFixedWidth(width);
        // Elided to the room the style leaves for the text inside its padding.
        QStyleOptionButton option;
        // The option has to carry the new width itself: initFrom copies the button's present
        // rectangle, which the layout may not have updated yet.
        option.initFrom(button);
        option.rect.setWidth(width);
        const int room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
        button->setText(button->fontMetrics().elidedText(button->toolTip(), Qt::ElideRight, room));
    }
}

// Appends the address to the field left last, To at first. The button is known only through
// sender(), so a direct call, which has no sender, does nothing.
void CEmailSendDialog::slotAddSendTo()
{
    auto* button = qobject_cast<QPushButton*>(sender());
    if (!button)
        return;
    QLineEdit* target = m_nLastEdited == 1 ? m_pEdtCC : m_pEdtTo;
    if (target->text().isEmpty())
        target->setText(button->toolTip());
    else
        target->setText(target->text() + QLatin1Char(';') + button->toolTip());
}

void CEmailSendDialog::slotFocusedTo()
{
    // editingFinished comes when the field loses the focus or Enter is pressed, so m_nLastEdited
    // names the field the user was in before going to a button: 0 for To, 1 for CC.
    m_nLastEdited = 0;
}

void CEmailSendDialog::slotFocusedCC()
{
    m_nLastEdited = 1;
}

void CEmailSendDialog::saveRecentRecipients()
{
    QStringList all = m_listRecent;
    all += splitAddresses(m_pEdtTo->text() + QLatin1Char(';') + m_pEdtCC->text());
    all.removeDuplicates();
    kalvora::CDurableFile file(recentRecipientsPath());
    // The folder may not exist on the first run, and opening a file for writing does not create
    // it.
    QDir().mkpath(QFileInfo(file.fileName()).absolutePath());
    // The conditions run from left to right, so nothing is written without an open file and
    // nothing is committed after a failed write. A failure is only logged, since the mail itself
    // has gone out by then.
    if (!file.open(QIODevice::WriteOnly) || file.write(all.join(QLatin1Char(';')).toUtf8()) < 0 || !file.commit())
        Logsink::GetInstance().Log(getOwner(), Logsink::Warning,
                                   QStringLiteral("Cannot write %1").arg(recentRecipientsPath()));
}

// Input check ---------------------------------------------------------------

void CEmailSendDialog::warn(const QString& text)
{
    kalvora::showMessageBox(msg("WARNING"), text, 2, this);
}

// Stops at the first address that does not match and leaves it in m_strInvalidAddress, where
// checkInput finds the part to select. An empty list is valid, which lets one of the two fields
// stay empty.
bool CEmailSendDialog::isValidAddressList(const QStringList& addresses)
{
    m_strInvalidAddress.clear();
    for (const QString& address : addresses) {
        if (!addressPattern().match(address).hasMatch()) {
            m_strInvalidAddress = address;
            return false;
        }
    }
    return true;
}

// Besides checking, this fills m_listTo and m_listCC, which sendEmail turns into recipients, so it
// has to run before each send. It stops at the first problem, shows one message and puts the focus
// where the input is to be corrected.
bool CEmailSendDialog::checkInput()
{
    if (m_pEdtTo->text().isEmpty() && m_pEdtCC->text().isEmpty()) {
        warn(msg("Please type an Address in the 'To box'."));
        m_pEdtTo->setFocus();
        return false;
    }
    const std::pair<QLineEdit*, QStringList*> fields[] = {{m_pEdtTo, &m_listTo}, {m_pEdtCC, &m_listCC}};
    for (const auto& [edit, list] : fields) {
        *list = splitAddresses(edit->text());
        if (!isValidAddressList(*list)) {
            warn(msg("The format of E-Mail address is invalid!"));
            edit->setFocus();
            // Selected after the focus moved: a line edit losing the focus drops its selection.
            const int at = edit->text().lastIndexOf(m_strInvalidAddress);
            if (at >= 0)
                edit->setSelection(at, m_strInvalidAddress.size());
            return false;
        }
    }
    if (m_pEdtSubject->text().isEmpty()) {
        warn(msg("Please type subject in the 'Subject box'."));
        m_pEdtSubject->setFocus();
        return false;
    }
    return true;
}

// Attachments ---------------------------------------------------------------

void CEmailSendDialog::setAttachments(const QStringList& files)
{
    m_strAttachFolder = kalvora::getTempFolder() + QStringLiteral("/attach");
    QDir(m_strAttachFolder).removeRecursively();
    QDir().mkpath(m_strAttachFolder);

    m_listAttachments.clear();
    for (const QString& path : files) {
        const QString name = QFileInfo(path).fileName();
        const QString base = completeBaseName(name);
        // Only the suffix is put into lower case: "Scan.PNG" is copied as "Scan.png".
        const QString suffix = completeSuffix(name).toLower();
        // Two files of one name get distinct copies: "a.png", "a (2).png", ...
        QString copy;
        for (int n = 1;; ++n) {
            const QString stem = n == 1 ? base : QStringLiteral("%1 (%2)").arg(base, QString::number(n));
            copy = m_strAttachFolder + QLatin1Char('/') + (suffix.isEmpty() ? stem : stem + QLatin1Char('.') + suffix);
            if (!QFileInfo::exists(copy))
                break;
        }
        QString error;
        if (!kalvora::CDurableFile::copy(path, copy, &error)) {
            Logsink::GetInstance().Log(getOwner(), Logsink::Warning, QStringLiteral("Cannot copy %1: %2").arg(path, error));
            // A file that is there but could not be copied (a full disk) is said as such.
            if (QFileInfo::exists(path)) {
                warn(msg("The file could not be attached:\n%1\n%2").arg(QDir::toNativeSeparators(path), error));
                continue;
            }
        }
        // A source that no longer exists also gets here, without a copy. The loop below then finds
        // nothing at that path, tells the user and drops the entry, so each missing file is
        // reported in one place.
        m_listAttachments << copy;
    }

    // The iterator moves on inside the body, because erase already returns the entry behind the
    // removed one; a step in the loop head would skip it.
    for (auto it = m_listAttachments.begin(); it != m_listAttachments.end();) {
        const QFileInfo file(*it);
        if (!file.exists()) {
            warn(msg("File not found : ") + *it);
            it = m_listAttachments.erase(it);
            continue;
        }
        if (file.suffix().compare(QLatin1String("3dp"), Qt::CaseInsensitive) == 0)
            m_bHas3DPhoto = true;
        // Made with the list as its parent, the item is in the list at once and needs no addItem.
        auto* row = new QListWidgetItem(file.fileName(), m_pLswAttachment);
        // slotClickedItemDelBtn searches m_listAttachments for this very text, so it must equal
        // the entry there, not merely name the same file.
        row->setData(Qt::UserRole, file.absoluteFilePath());
        auto* widget = new CDelBtnListWidgetItem(m_pLswAttachment);
        widget->setListWidgetItem(row);
        m_pLswAttachment->setItemWidget(row, widget);
        connect(widget, &CDelBtnListWidgetItem::ClickedDelBtn, this, &CEmailSendDialog::slotClickedItemDelBtn);
        ++it;
    }
    // One 3dp file locks the format choice for the whole mail, not just for that file.
    if (m_bHas3DPhoto)
        m_pCmbConvert->setEnabled(false);
}

void CEmailSendDialog::slotClickedItemDelBtn(QListWidgetItem* row)
{
    if (!row)
        return;
    if (QWidget* widget = m_pLswAttachment->itemWidget(row)) {
        m_pLswAttachment->removeItemWidget(row);
        widget->deleteLater(); // its click is still being delivered
    }
    // takeItem removes the row from the list and passes its ownership to the caller, so it is
    // deleted here, but only after its path has been read to find the attachment. The copy on disk
    // remains.
    QListWidgetItem* taken = m_pLswAttachment->takeItem(m_pLswAttachment->row(row));
    m_listAttachments.removeOne(row->data(Qt::UserRole).toString());
    delete taken;
}

// Writes each attachment as a picture in the chosen format and lists the results in
// m_listConverted. It is all or nothing: one file that cannot be read or saved removes those
// already made and returns false, and no mail is sent.
bool CEmailSendDialog::convertAttachments()
{
    m_listConverted.clear();
    const QString suffix = m_pCmbConvert->currentText().toLower();
    // Beside the copies, in a folder of their own: a converted file never
    // replaces the copy it was made from, so the next send can convert again.
    const QString folder = m_strAttachFolder + QStringLiteral("/converted");
    QDir().mkpath(folder);
    for (const QString& path : qAsConst(m_listAttachments)) {
        const QFileInfo file(path);
        const QString base = completeBaseName(file.fileName());
        QString target;
        // Names are compared with this run's list, not with the disk, so files left from an
        // earlier run do not raise the number. "a.png" and "a.bmp" sent as JPG become "a.jpg" and
        // "a (2).jpg".
        for (int n = 1;; ++n) {
            target = folder + QLatin1Char('/') + (n == 1 ? base : QStringLiteral("%1 (%2)").arg(base, QString::number(n)))
                + QLatin1Char('.') + suffix;
            if (!m_listConverted.contains(target))
                break;
        }
        const QImage image = kalvora::loadImageFile(path);
        if (image.isNull() || !kalvora::CDurableFile::savePicture(image, target)) {
            Logsink::GetInstance().Log(getOwner(), Logsink::Warning,
                                       QStringLiteral("Cannot convert %1 to %2").arg(path, target));
            warn(msg("Failed to convert the image.") + QStringLiteral("\n(") + file.fileName() + QLatin1Char(')'));
            deleteConvertedFiles();
            return false;
        }
        m_listConverted << target;
    }
    return true;
}

// Works on the copies themselves, and the same paths go into the mail. DICOM files are known by
// their content, whatever their suffix; other files stay as they are. The first failure ends the
// loop and stops the send, while the copies done before it stay anonymized.
bool CEmailSendDialog::anonymizeAttachments()
{
    for (const QString& path : qAsConst(m_listAttachments)) {
        if (kalvora::isDicomFileContent(path) && !anonymizeDicomFile(path))
            return false;
    }
    return true;
}

// The member hides the function of the same name in kalvora, so the namespace in the call below is
// needed; without it the method would look no further than itself.
bool CEmailSendDialog::anonymizeDicomFile(const QString& path)
{
    QString error;
    if (kalvora::anonymizeDicomFile(path, msg("None"), &error))
        return true;
    Logsink::GetInstance().Log(getOwner(), Logsink::Warning, QStringLiteral("Cannot anonymize %1: %2").arg(path, error));
    warn(msg("Failed to anonymize the patient information.") + QStringLiteral("\n(") + QFileInfo(path).fileName()
         + QLatin1Char(')'));
    return false;
}

void CEmailSendDialog::deleteConvertedFiles()
{
    for (const QString& path : qAsConst(m_listConverted)) {
        if (QFileInfo::exists(path))
            QFile::remove(path);
    }
    // Emptied so that a second call, or the next send, does not work on paths that are gone.
    m_listConverted.clear();
}

// Sending -------------------------------------------------------------------

void CEmailSendDialog::slotButtonBox(QAbstractButton* button)
{
    if (button != m_pButtonBox->button(QDialogButtonBox::Ok)) {
        reject();
        return;
    }
    if (!checkInput())
        return;
    if (m_pCmbConvert->currentIndex() > 0) {
        if (!convertAttachments())
            return;
    } else if (m_pRdoAnonymizeUse->isChecked()) {
        if (!anonymizeAttachments())
            return;
    }
    sendEmail();
}

// Expects checked input and prepared attachments. Collects all it needs from the widgets and
// settings before the thread starts, and returns while the mail is still being sent; the result
// comes through slotSendDone.
void CEmailSendDialog::sendEmail()
{
    // Disabled for as long as the send runs, so a second press cannot replace m_pSendThread; each
    // way out of the send enables it again.
    m_pButtonBox->button(QDialogButtonBox::Ok)->setEnabled(false);
    CSharingSettingData* sharing = sharingSettings();
    if (!sharing) {
        deleteConvertedFiles();
        m_pButtonBox->button(QDialogButtonBox::Ok)->setEnabled(true);
        return;
    }
    const CSharingSettingData::CEnvironment* environment = sharing->getEnvironment();

    m_pProgressDialog = nullptr; // earlier ones stay children of the dialog
    // No Qt parent: it deletes itself once its run has returned.
    m_pSendThread = new CSmtpSendThread;
    connect(m_pSendThread, &CSmtpSendThread::SignalDone, this, &CEmailSendDialog::slotSendDone);
    connect(m_pSendThread, &QThread::finished, m_pSendThread, &QObject::deleteLater);

    const Mailcourier::SEMailConnectionInfo info = kalvora::makeEMailConnectionInfo(
        environment->getUserSMTPAddress(), environment->getUserSMTPPort(), environment->getEmailAddress(),
        environment->getEmailPassword(), static_cast<int>(environment->getUserSMTPSecurity()));

    Mailcourier::SEmailData data;
    data.fromName = environment->getEmailName();
    data.fromAddress = environment->getEmailAddress();
    // The number is the recipient's type: 1 for the To list, 2 for the CC list.
    const std::pair<const QStringList*, int> lists[] = {{&m_listTo, 1}, {&m_listCC, 2}};
    for (const auto& [list, type] : lists) {
        for (const QString& address : *list) {
            Mailcourier::SEmailRecipient recipient;
            recipient.name = address.left(address.indexOf(QLatin1Char('@'))).trimmed();
            recipient.address = address.trimmed();
            recipient.type = type;
            data.recipients << recipient;
        }
    }
    data.subject = m_pEdtSubject->text();
    data.body = m_pTedText->toHtml();
    data.attachments = m_pCmbConvert->currentIndex() < 1 ? m_listAttachments : m_listConverted;

    // The progress dialog is made only after this call. A result emitted on the worker thread is
    // queued for the dialog's thread, so slotSendDone finds m_pProgressDialog set.
    m_pSendThread->StartSendEmail(info, data, QThread::NormalPriority);

    // With minimum and maximum both 0, the bar shows that work goes on without showing how far it
    // is.
    m_pProgressDialog = new QProgressDialog(msg("Sending E-Mail ..."), msg("Cancel"), 0, 0, this);
    m_pProgressDialog->setObjectName(QStringLiteral("prgSendEmail"));
    m_pProgressDialog->setWindowTitle(msg("Information"));
    m_pProgressDialog->setAutoClose(false);
    m_pProgressDialog->setAutoReset(false);
    connect(m_pProgressDialog, &QProgressDialog::canceled, this, &CEmailSendDialog::slotCancelProgress);
    // Closing the box in another way than by Cancel counts as a cancel as well. Both signals may
    // come for one action: the second call finds m_pSendThread null and only repeats the harmless
    // steps at the end.
    connect(m_pProgressDialog, &QDialog::finished, this, &CEmailSendDialog::slotCancelProgress);
    m_pProgressDialog->show();
}

void CEmailSendDialog::slotCancelProgress()
{
    // The mail action may be inside a TLS session: it is never terminated.
    // It finishes on its own; its late result is only logged, and the thread
    // deletes itself when it has finished.
    if (m_pSendThread) {
        CSmtpSendThread* thread = m_pSendThread;
        m_pSendThread = nullptr;
        disconnect(thread, &CSmtpSendThread::SignalDone, this, &CEmailSendDialog::slotSendDone);
        // The running send may still read the converted files, so they cannot be deleted now.
        // Their paths go to the lambda, which removes them once the result is in, and clearing
        // m_listConverted keeps this dialog from deleting them earlier.
        const QStringList converted = m_pCmbConvert->currentIndex() >= 1 ? m_listConverted : QStringList();
        m_listConverted.clear();
        const QByteArray owner(getOwner());
        // The lambda captures copies and not the dialog, which may be gone by the time the result
        // comes. With the thread object as context, the connection ends together with that object.
        connect(thread, &CSmtpSendThread::SignalDone, thread, [owner, converted](int result, const QString&) {
            Logsink::GetInstance().Log(owner.constData(), Logsink::Info,
                                       QStringLiteral("Cancelled Email send finished ret - %1").arg(result));
            for (const QString& path : converted)
                QFile::remove(path);
        });
    }
    if (m_pProgressDialog)
        m_pProgressDialog->hide();
    m_pButtonBox->button(QDialogButtonBox::Ok)->setEnabled(true);
}

void CEmailSendDialog::slotSendDone(int result, const QString& message)
{
    Q_UNUSED(message)
    Logsink::GetInstance().Log(getOwner(), Logsink::Info, QStringLiteral("Send Email Done ret - %1").arg(result));
    // After a cancel m_pSendThread is null or already points to a newer send, so a late result
    // must not hide that send's progress box or enable its button.
    if (sender() != m_pSendThread)
        return; // the result of a cancelled send, already on its way
    m_pSendThread = nullptr; // it deletes itself once finished
    if (m_pProgressDialog) {
        // Hiding is not a cancel.
        disconnect(m_pProgressDialog, nullptr, this, nullptr);
        m_pProgressDialog->hide();
    }
    // The send has ended, so nothing reads these files any more. m_listAttachments stays, and
    // after a failure the user can press Send again, even with another format.
    if (m_pCmbConvert->currentIndex() >= 1)
        deleteConvertedFiles();
    m_pButtonBox->button(QDialogButtonBox::Ok)->setEnabled(true);

    if (result == 0) {
        kalvora::postAnalyticsEvent(kalvora::eDataExport, QStringLiteral("Send E-mail: %1 Files, %2")
                                                              .arg(m_listAttachments.size())
                                                              .arg(m_listAttachments.join(QStringLiteral(", "))));
        kalvora::showMessageBox(msg("SUCCESS"), msg("The E-Mail has been sent successfully."), 1, this);
        // Before accept, while the address fields still hold what was sent.
        saveRecentRecipients();
        accept();
        return;
    }
    QString text;
    // This one result gets a text of its own that names the sender's address from the settings;
    // the others share the general message with the error text in brackets.
    if (result == -110255) {
        const CSharingSettingData* sharing = sharingSettings();
        text = kalvora::mailErrorTextUntranslated(result) + QLatin1Char('\n')
            + msg("Please retry the verification process with (%1).")
                  .arg(sharing ? sharing->getEnvironment()->getEmailAddress() : QString());
    } else {
        text = msg("Failed to send your E-Mail.") + QStringLiteral("\n(") + kalvora::mailErrorText(result)
            + QLatin1Char(')');
    }
    warn(text);
}

// Text tools ----------------------------------------------------------------

void CEmailSendDialog::applyCharFormat(const QTextCharFormat& format)
{
    QTextCursor cursor = m_pTedText->textCursor();
    if (!cursor.hasSelection())
        cursor.select(QTextCursor::WordUnderCursor);
    cursor.mergeCharFormat(format);
    m_pTedText->mergeCurrentCharFormat(format);
}

void CEmailSendDialog::slotChangeFontFamily(const QString& family)
{
    QTextCharFormat format;
    format.setFontFamily(family);
    applyCharFormat(format);
}

void CEmailSendDialog::slotChangeFontSize(int index)
{
    // An index without an entry gives an invalid value, which reads as 0 and is turned away here.
    const qreal size = m_pCmbFontSize->itemData(index).toReal();
    if (size <= 0)
        return;
    QTextCharFormat format;
    format.setFontPointSize(size);
    applyCharFormat(format);
}

void CEmailSendDialog::slotChangeTextBackColor()
{
    QTextCharFormat format;
    format.setBackground(QBrush(QColor(m_pBtnBackColor->getColorName())));
    applyCharFormat(format);
}

void CEmailSendDialog::slotChangeTextForeColor()
{
    QTextCharFormat format;
    format.setForeground(QBrush(QColor(m_pBtnColor->getColorName())));
    applyCharFormat(format);
}

void CEmailSendDialog::slotClickTextBold()
{
    QTextCharFormat format;
    // 75 and 50 are the weights QFont calls Bold and Normal on its scale from 0 to 99. Normal is
    // set expressly, because a merge leaves an unset property as it was and could not take bold
    // away.
    format.setFontWeight(m_pBtnBold->isChecked() ? 75 : 50);
    applyCharFormat(format);
}

void CEmailSendDialog::slotClickTextItalic()
{
    QTextCharFormat format;
    format.setFontItalic(m_pBtnItalic->isChecked());
    applyCharFormat(format);
}

void CEmailSendDialog::slotClickTextUnderline()
{
    QTextCharFormat format;
    // NoUnderline is set rather than left out, for the same reason as the normal weight in
    // slotClickTextBold.
    format.setUnderlineStyle(m_pBtnUnderline->isChecked() ? QTextCharFormat::SingleUnderline
                                                          : QTextCharFormat::NoUnderline);
    applyCharFormat(format);
}

void CEmailSendDialog::slotClickAlignLeft()
{
    // Without AlignAbsolute, Qt takes left as the leading edge, which is the right side in
    // right-to-left text. The alignment belongs to the paragraph, so it does not go through
    // applyCharFormat.
    m_pTedText->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    m_pBtnAlignCenter->setChecked(false);
    m_pBtnAlignRight->setChecked(false);
}

void CEmailSendDialog::slotClickAlignCenter()
{
    m_pTedText->setAlignment(Qt::AlignHCenter);
    m_pBtnAlignLeft->setChecked(false);
    m_pBtnAlignRight->setChecked(false);
}

void CEmailSendDialog::slotClickAlignRight()
{
    m_pTedText->setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    m_pBtnAlignLeft->setChecked(false);
    m_pBtnAlignCenter->setChecked(false);
}

void CEmailSendDialog::slotChangeCursorPosition()
{
    const Qt::Alignment alignment = m_pTedText->alignment();
    if (alignment & Qt::AlignLeft)
        m_pBtnAlignLeft->setChecked(true);
    else if (alignment & Qt::AlignHCenter)
        m_pBtnAlignCenter->setChecked(true);
    else if (alignment & Qt::AlignRight)
        m_pBtnAlignRight->setChecked(true);
}

void CEmailSendDialog::showBodyFontSize()
{
    // The body's own size (its style sheet's, once polished), in points, the
    // nearest the list offers.
    m_pTedText->ensurePolished();
    const QFont font = m_pTedText->font();
    double points = font.pointSizeF();
    // pointSizeF is -1 for a font sized in pixels. 14 pixels at 96 dots per inch make 14 * 72 / 96
    // = 10.5 points.
    if (points <= 0 && font.pixelSize() > 0)
        points = font.pixelSize() * 72.0 / m_pTedText->logicalDpiY();
    int best = 0;
    for (int i = 1; i < m_pCmbFontSize->count(); ++i) {
        // Only a strictly smaller distance wins, so of two equally near sizes the first stays:
        // 10.5 points shows 10, not 11.
        if (std::abs(m_pCmbFontSize->itemData(i).toReal() - points)
            < std::abs(m_pCmbFontSize->itemData(best).toReal() - points))
            best = i;
    }
    m_pCmbFontSize->setCurrentIndex(best);
}

void CEmailSendDialog::slotChangeCurrentCharFormat(const QTextCharFormat& format)
{
    // A format without a size of its own reports 0, and the box then keeps what it shows. It also
    // does so for a size the list lacks, such as 13.
    if (format.fontPointSize() > 0) {
        const int index = m_pCmbFontSize->findData(format.fontPointSize());
        if (index >= 0)
            m_pCmbFontSize->setCurrentIndex(index);
    }
    const QBrush foreground = format.foreground();
    // Text without a colour of its own has a brush of style NoBrush; the button then shows black,
    // and the highlight button below shows white. Colours that are partly transparent are treated
    // the same way.
    m_pBtnColor->setColor(foreground.isOpaque() && foreground.style() != Qt::NoBrush ? foreground.color() : QColor(Qt::black));
    const QBrush background = format.background();
    m_pBtnBackColor->setColor(background.isOpaque() && background.style() != Qt::NoBrush ? background.color()
                                                                                         : QColor(Qt::white));
}
