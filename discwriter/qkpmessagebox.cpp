/*
 * Builds a modal message window out of three stacked strips inside one styled frame: title, icon
 * with text, and button row. ShowKpMessage drives it from start to end: it lays the box out, fills
 * it, lets SetText enlarge it, adds the buttons and runs exec. A click travels from the button
 * group through SlotClickedButton to done, which stores the button's code and hides the box, and
 * exec then returns that code. The setters rely on sizes the layout has already worked out, and
 * the buttons must be in the row before CenterButtons puts a spacer at either end.
 */
#include "qkpmessagebox.h"
#include "showntext.h"

#include "discwritertext.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QtMath>

namespace {

// Limits the text area, not the window. The box adds its margins, title and button row on top, so
// it can be larger than this.
constexpr int kMaxExtent = 1000;

// One row per button code that has a caption. The message id doubles as the key for the
// translation lookup.
struct SButtonText
{
    int code = 0;
    const char* messageId = nullptr;
    const char16_t* fallback = nullptr;
};
// Read in two places: AddButton takes the caption from here, and normalizedResult accepts a code
// only if it has a row here. A new button code without a row would show no caption and come back
// as kKpInvalidResult. kKpButtonNone has no row because both users test for it first.
const SButtonText kButtonTexts[] = {
    {kKpButtonOk, "OK", u"OK"},           {kKpButtonOpen, "Open", u"Open"},
    {kKpButtonSave, "Save", u"Save"},     {kKpButtonCancel, "Cancel", u"Cancel"},
    {kKpButtonClose, "Close", u"Close"},  {kKpButtonDiscard, "Discard", u"Discard"},
    {kKpButtonApply, "Apply", u"Apply"},  {kKpButtonYes, "Yes", u"Yes"},
    {kKpButtonNo, "No", u"No"},           {kKpButtonAbort, "Abort", u"Abort"},
    {kKpButtonRetry, "Retry", u"Retry"},  {kKpButtonIgnore, "Ignore", u"Ignore"},
};

// The selectors match the object names given in the constructor, so a widget renamed there loses
// its look. The 16 pixel Tahoma of _txtMessage is also set through setFont in the constructor,
// because SetText measures with that font; change the two together.
const char* const kStyleSheet = R"(
#wdgFrame { border-image: url(:/images/FrmDlg.png) 41 15 72 9; border-width: 41px 15px 72px 9px; }
#wdgMain { border-image: url(:/images/FrmDlgInner.png) 8 8 8 8; border-width: 8px; }
#lblTitle { font-family: Tahoma; font-size: 15px; font-weight: bold; color: #8c8c8c; }
#_txtMessage { font-family: Tahoma; font-size: 16px; color: #404040; background: transparent; }
#wdgBottom QPushButton { font-family: Tahoma; font-size: 16px; color: #404040; min-width: 148px; min-height: 19px;
    border-image: url(:/images/BtnNormal.png) 8 8 8 8; border-width: 8px; }
#wdgBottom QPushButton:hover { border-image: url(:/images/BtnOver.png) 8 8 8 8; }
#wdgBottom QPushButton:pressed { border-image: url(:/images/BtnPressed.png) 8 8 8 8; color: white; }
#btnClose { min-width: 44px; max-width: 44px; min-height: 23px; max-height: 23px; border: none;
    image: url(:/images/BtnDlgCloseNormal.png); }
#btnClose:hover { image: url(:/images/BtnDlgCloseOver.png); }
#btnClose:pressed { image: url(:/images/BtnDlgClosePressed.png); }
#btnClose:focus { image: url(:/images/BtnDlgCloseSelected.png); }
)";

} // namespace

QKpMessageBox::QKpMessageBox(QWidget* parent)
    : QDialog(parent)
    , m_parentWidget(parent)
{
    initDiscwriterResources();
    setObjectName(QStringLiteral("QKpMessageBox"));
    // Starting size. SetText adds to it when the text needs more room, so a short text leaves the
    // box at 392 by 282.
    resize(392, 282);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_wdgFrame = new QWidget(this);
    m_wdgFrame->setObjectName(QStringLiteral("wdgFrame"));
    m_wdgFrame->setStyleSheet(QString::fromLatin1(kStyleSheet));
    m_wdgFrame->setAttribute(Qt::WA_StyledBackground); // plain widgets draw their border image only so
    outer->addWidget(m_wdgFrame);
    auto* frameLayout = new QVBoxLayout(m_wdgFrame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->setSpacing(0);

    m_wdgTop = new QWidget(m_wdgFrame);
    m_wdgTop->setObjectName(QStringLiteral("wdgTop"));
    m_wdgTop->setMinimumHeight(39);
    auto* topLayout = new QHBoxLayout(m_wdgTop);
    topLayout->setContentsMargins(20, 0, 9, 0);
    m_lblTitle = new QLabel(m_wdgTop);
    m_lblTitle->setObjectName(QStringLiteral("lblTitle"));
    m_lblTitle->setMinimumWidth(300);
    m_lblTitle->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_lblTitle->setWordWrap(false);
    topLayout->addWidget(m_lblTitle, 1);
    m_btnClose = new QPushButton(m_wdgTop);
    m_btnClose->setObjectName(QStringLiteral("btnClose"));
    m_btnClose->setFocusPolicy(Qt::NoFocus);
    topLayout->addWidget(m_btnClose);
    frameLayout->addWidget(m_wdgTop);

    m_wdgMain = new QWidget(m_wdgFrame);
    m_wdgMain->setObjectName(QStringLiteral("wdgMain"));
    m_wdgMain->setAttribute(Qt::WA_StyledBackground);
    auto* mainLayout = new QHBoxLayout(m_wdgMain);
    mainLayout->setContentsMargins(38, 38, 50, 44);
    mainLayout->setSpacing(25);
    m_lblIcon = new QLabel(m_wdgMain);
    m_lblIcon->setObjectName(QStringLiteral("lblIcon"));
    m_lblIcon->setFixedSize(77, 70);
    m_lblIcon->setAlignment(Qt::AlignCenter);
    mainLayout->addWidget(m_lblIcon, 0, Qt::AlignTop);
    m_txtMessage = new QTextEdit(m_wdgMain);
    m_txtMessage->setObjectName(QStringLiteral("_txtMessage"));
    m_txtMessage->setMinimumSize(5, 5);
    m_txtMessage->setFrameShape(QFrame::NoFrame);
    // Without scroll bars the text has to fit its area, which is why SetText resizes the whole
    // box.
    m_txtMessage->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_txtMessage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_txtMessage->setFocusPolicy(Qt::NoFocus);
    m_txtMessage->setTextInteractionFlags(Qt::NoTextInteraction);
    m_txtMessage->setAcceptDrops(false);
    m_txtMessage->setReadOnly(true);
    // Set on the widget as well as in the style sheet, since SetText copies this font into a
    // measuring edit that is outside the style sheet's reach.
    QFont font = m_txtMessage->font();
    font.setFamily(QStringLiteral("Tahoma"));
    font.setPixelSize(16);
    m_txtMessage->setFont(font);
    mainLayout->addWidget(m_txtMessage, 1);
    frameLayout->addWidget(m_wdgMain, 1);

    m_wdgBottom = new QWidget(m_wdgFrame);
    m_wdgBottom->setObjectName(QStringLiteral("wdgBottom"));
    m_wdgBottom->setMinimumHeight(72);
    m_layoutButton = new QHBoxLayout(m_wdgBottom);
    m_layoutButton->setObjectName(QStringLiteral("_layoutButton"));
    m_layoutButton->setContentsMargins(10, 0, 10, 0);
    frameLayout->addWidget(m_wdgBottom);

    // A frameless window gets no title bar from the system, so the title strip, the close button
    // and dragging by mouse are provided by this class. The translucent attribute leaves the
    // picture of wdgFrame as the visible outline.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    connect(m_btnClose, &QPushButton::clicked, this, &QKpMessageBox::SlotClickedClose);
    // The box filters its own events, which lets eventFilter swallow keys sent to the dialog
    // itself, Escape among them.
    installEventFilter(this);
    m_buttonGroup = new QButtonGroup(this);
    m_buttonGroup->setExclusive(true);
    connect(m_buttonGroup, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
            &QKpMessageBox::SlotClickedButton);
    // Spacer items are not QObjects and have no parent. They belong to the box until CenterButtons
    // hands them to the button layout.
    m_spacerLeft = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    m_spacerRight = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

QKpMessageBox::~QKpMessageBox()
{
    // Once placed, the spacers are deleted by the layout that holds them, and deleting them here
    // as well would free them twice.
    if (!m_spacersPlaced) {
        delete m_spacerLeft;
        delete m_spacerRight;
    }
}

void QKpMessageBox::SetIconType(int icon)
{
    // Indexed directly by the icon code, so the order must follow EKpIcon. Entry 0 is not read, as
    // the range test below starts above kKpIconNone.
    static const char* const kIcons[] = {nullptr, ":/images/Warning.png", ":/images/Info.png",
                                         ":/images/Question.png", ":/images/Alert.png"};
    // kKpIconNone hides the label, while a code outside the table, such as 7, leaves it visible
    // but empty, so that its fixed 77 by 70 area still takes up room.
    m_lblIcon->setVisible(icon != kKpIconNone);
    if (icon > kKpIconNone && icon <= kKpIconAlert)
        m_lblIcon->setPixmap(QPixmap(QString::fromLatin1(kIcons[icon])));
    else
        m_lblIcon->clear();
}

void QKpMessageBox::SetTitle(const QString& title)
{
    // Shortens the title to the label's present width, so the layout must have run before. The
    // full title goes into the tool tip of the title strip, where it can still be read after "..."
    // has replaced its end.
    const QFontMetrics metrics(m_lblTitle->font());
    m_lblTitle->setText(metrics.elidedText(title, Qt::ElideRight, m_lblTitle->width()));
    m_wdgTop->setToolTip(kalvora::plainToolTip(title));
}

void QKpMessageBox::SetText(const QString& text)
{
    // An empty text returns before any change, so the box also keeps its size and is not centred
    // here.
    if (text.isEmpty())
        return;
    // A separate edit, never shown, finds out how much room the text wants without disturbing the
    // visible one. Its width of 2000 is twice kMaxExtent, so a line that fits the limit is
    // measured unwrapped.
    QTextEdit measure;
    measure.resize(2000, 2000);
    measure.setFont(m_txtMessage->font());
    measure.setPlainText(text);
    QTextDocument* document = measure.document();
    document->setTextWidth(2000); // the hidden edit lays nothing out by itself
    // The size the layout gave the text area. It is the base for the growth below, so it must be a
    // real size and not that of a widget that was never laid out.
    const QSize current = m_txtMessage->size();
    // Rounded up, with the cursor's pixel, so that the measured line does not wrap.
    const int width = qMin(kMaxExtent, qMax(qCeil(document->idealWidth()) + 2, current.width()));
    // Taking the larger of wanted and present size keeps a small text from shrinking the box; the
    // limit is applied last.
    const int height = qMin(kMaxExtent, qMax(int(document->size().height()), current.height()));
    // The window changes by the difference between the new and the present text area, which keeps
    // the margins and strips around it as they are. If the text area is 200 wide and the text
    // wants 302, a box of 392 becomes 392 + 302 - 200 = 494 wide.
    QRect box = geometry();
    box.setWidth(box.width() + width - current.width());
    box.setHeight(box.height() + height - current.height());
    setGeometry(box);
    m_txtMessage->setPlainText(text);
    centre();
}

void QKpMessageBox::AddButton(int button)
{
    // Callers that want a single button pass kKpButtonNone for the other one.
    if (button == kKpButtonNone)
        return;
    auto* push = new QPushButton(m_wdgBottom); // the row takes it over
    push->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    push->setCheckable(false);
    // A code without a row still gets its button, with an empty caption. Pressing it gives
    // kKpInvalidResult.
    for (const SButtonText& row : kButtonTexts) {
        if (row.code == button)
            push->setText(gettextWide("messages", row.messageId, row.fallback));
    }
    // A key goes to the widget that has the focus, so the filter on the dialog alone would not
    // stop Space or Return from pressing this button.
    push->installEventFilter(this);
    // The code is stored as the button's id in the group, from which SlotClickedButton reads it
    // back.
    m_buttonGroup->addButton(push, button);
    m_layoutButton->addWidget(push);
}

// Call it after the last AddButton: a button added later would land to the right of the right
// spacer. Without buttons, or on a second call, it does nothing.
void QKpMessageBox::CenterButtons()
{
    if (m_buttonGroup->buttons().isEmpty() || m_spacersPlaced)
        return;
    m_layoutButton->insertSpacerItem(0, m_spacerLeft);
    m_layoutButton->addSpacerItem(m_spacerRight);
    // From here on the layout owns the spacers, and the destructor leaves them alone.
    m_spacersPlaced = true;
}

// Replaces QDialog::done, which would take the value 1 for QDialog::Accepted. Here 1 is
// kKpButtonNone, the close button, and has to emit rejected, while other codes emit accepted. The
// result is stored before hide, because hiding ends the event loop of exec, which then returns it.
void QKpMessageBox::done(int result)
{
    setResult(result);
    hide();
    emit finished(result);
    if (result == kKpButtonNone)
        emit rejected();
    else
        emit accepted();
}

bool QKpMessageBox::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true ends the event's delivery. ShortcutOverride is stopped too, since Qt sends it
    // ahead of the key press while it looks for shortcuts. Other events take the normal path.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)
        return true;
    return QDialog::eventFilter(watched, event);
}

// Codes are compared whole, not as bit masks: 512 stays 512, but 6, which is 2 and 4 together,
// becomes kKpInvalidResult, and so does 0.
int QKpMessageBox::normalizedResult(int result)
{
    if (result == kKpButtonNone)
        return result;
    for (const SButtonText& row : kButtonTexts) {
        if (row.code == result)
            return result;
    }
    return kKpInvalidResult;
}

void QKpMessageBox::SlotClickedClose()
{
    done(kKpButtonNone);
}

void QKpMessageBox::SlotClickedButton(QAbstractButton* button)
{
    // The id is the code given to AddButton, so a button with an unknown code closes the box with
    // kKpInvalidResult.
    done(normalizedResult(m_buttonGroup->id(button)));
}

void QKpMessageBox::mousePressEvent(QMouseEvent* event)
{
    // The three mouse handlers pass the events on to m_titleDrag, which gets the title strip on a
    // press and the window itself on a move.
    m_titleDrag.press(m_wdgTop, event);
    event->accept();
}

void QKpMessageBox::mouseMoveEvent(QMouseEvent* event)
{
    m_titleDrag.move(this, event);
    event->accept();
}

void QKpMessageBox::mouseReleaseEvent(QMouseEvent* event)
{
    m_titleDrag.release();
    event->accept();
}

// Centres over the parent's frame, or on the primary screen when there is no parent. With a parent
// at left 100 and 500 wide, a box of 392 goes to 100 + 54 = 154.
void QKpMessageBox::centre()
{
    QRect area;
    if (m_parentWidget)
        area = m_parentWidget->frameGeometry();
    else if (QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->geometry();
    move(int(area.left() + (area.width() - width()) * 0.5f), int(area.top() + (area.height() - height()) * 0.5f));
}

// The order of the calls matters: the title is cut to a width and the text is measured against an
// area, and both need the layout from the first show. The spacers go in after both buttons.
int ShowKpMessage(QWidget* parent, int icon, const QString& title, const QString& text, int firstButton,
                  int secondButton)
{
    QKpMessageBox box(parent);
    // Shown and hidden once, so that the layout has real sizes.
    box.show();
    box.hide();
    box.SetIconType(icon);
    box.SetTitle(title);
    box.SetText(text);
    box.AddButton(firstButton);
    box.AddButton(secondButton);
    box.CenterButtons();
    // SetText has centred the box over the parent even if that parent is hidden. In that case, and
    // without a parent, the box is moved to the middle of the primary screen instead.
    if (!parent || !parent->isVisible()) {
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            const QSize size = screen->size();
            box.move((size.width() - box.width()) / 2, (size.height() - box.height()) / 2);
        }
    }
    // exec can also return a value that is no button code, which is turned into kKpInvalidResult
    // here.
    return QKpMessageBox::normalizedResult(box.exec());
}

// This and the two functions below differ only in the icon they pass. The header's defaults give
// them a single OK button.
int KpWarning(QWidget* parent, const QString& title, const QString& text, int firstButton, int secondButton)
{
    return ShowKpMessage(parent, kKpIconWarning, title, text, firstButton, secondButton);
}

int KpInformation(QWidget* parent, const QString& title, const QString& text, int firstButton, int secondButton)
{
    return ShowKpMessage(parent, kKpIconInformation, title, text, firstButton, secondButton);
}

int KpAlert(QWidget* parent, const QString& title, const QString& text, int firstButton, int secondButton)
{
    return ShowKpMessage(parent, kKpIconAlert, title, text, firstButton, secondButton);
}
