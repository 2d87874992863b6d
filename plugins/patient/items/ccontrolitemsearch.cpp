/*
 * Runs a search box in which a click on the Search button and the Return key both end in
 * slotSearchPressed, which sends the text out as a signal and disables the whole item for a short
 * while. An icon button inside the field, created on the first show, opens the on-screen keyboard.
 * An event filter on the field closes that keyboard again on Escape, Return or Enter, and so does
 * the destructor.
 */
#include "ccontrolitemsearch.h"

#include "cscreenkeyboard.h"
#include "itemform.h"
#include "logsink.h"
#include "translation.h"
#include "windowsversion.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>

CControlitemSearch::CControlitemSearch(QWidget* parent)
    : CUIFXControlPanelitem(parent)
{
    QGridLayout* grid = buildItemFrame(this, QStringLiteral("CControlitemSearch"),
                                       QStringLiteral("wdgControlPanelitem"), 282, 76);
    m_pEdtSearch = new QLineEdit;
    m_pEdtSearch->setObjectName(QStringLiteral("edtControlSearch"));
    m_pEdtSearch->setFixedHeight(26);
    m_pBtnSearch = new QPushButton;
    m_pBtnSearch->setObjectName(QStringLiteral("btnControlSearch"));
    m_pBtnSearch->setFixedHeight(26);
    m_pBtnDetail = new QPushButton;
    m_pBtnDetail->setObjectName(QStringLiteral("btnControlSearchDetail"));
    m_pBtnDetail->setFixedSize(40, 26);
    grid->addWidget(m_pEdtSearch, 0, 0, 1, 2);
    grid->addWidget(m_pBtnSearch, 1, 0);
    grid->addWidget(m_pBtnDetail, 1, 1);

    m_pKeyboard = new kalvora::CScreenKeyboard(this);
    m_pBtnSearch->setText(kalvora::msg("Search"));
    m_pBtnDetail->setText(kalvora::msg("+"));
    // The filter sees the field's key presses before the field does; without this call eventFilter
    // would not run for them.
    m_pEdtSearch->installEventFilter(this);
    connect(m_pBtnSearch, &QPushButton::clicked, this, &CControlitemSearch::slotSearchPressed);
    connect(m_pEdtSearch, &QLineEdit::returnPressed, this, &CControlitemSearch::slotSearchPressed);
    connect(m_pBtnDetail, &QPushButton::clicked, this, &CControlitemSearch::signalSearchDetail);
}

CControlitemSearch::~CControlitemSearch()
{
    closeScreenKeyboard();
}

void CControlitemSearch::setSearchText(const QString& text)
{
    m_pEdtSearch->setText(text);
}

// The item is disabled before the signal goes out, so a second click cannot start another search
// while directly connected slots run. The timer starts only after they return: if they take 2 s,
// the item comes back about 2.5 s after the press. Passing this as context drops the pending call
// if the item is destroyed first.
void CControlitemSearch::slotSearchPressed()
{
    const QString text = m_pEdtSearch->text();
    setEnabled(false);
    emit signalSearch(text);
    QTimer::singleShot(500, this, &CControlitemSearch::slotUnFreeze);
}

void CControlitemSearch::slotUnFreeze()
{
    setEnabled(true);
}

void CControlitemSearch::slotScreenKeyboard()
{
    kalvora::SWindowsVersion version;
    if (kalvora::queryWindowsVersion(&version) != 0) {
        Logsink::GetInstance().Log("Main", Logsink::Warning, QStringLiteral("Failed to get windows version."));
        return;
    }
    // Version 6.0 and below is turned away, while 6.1 (Windows 7) and 10.0 pass.
    if (version.major < 6 || (version.major == 6 && version.minor == 0)) {
        Logsink::GetInstance().Log("Main", Logsink::Warning,
                                   QStringLiteral("Onscreen Keyboard has been supported by Windows 7 or later."));
        return;
    }
    m_pKeyboard->start();
}

void CControlitemSearch::closeScreenKeyboard()
{
    if (m_pKeyboard)
        m_pKeyboard->close();
}

bool CControlitemSearch::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pEdtSearch && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter)
            closeScreenKeyboard();
    }
    // False lets the key travel on to the field, so one Return both closes the keyboard and fires
    // returnPressed, which starts the search.
    return false;
}

void CControlitemSearch::showEvent(QShowEvent* event)
{
    CUIFXControlPanelitem::showEvent(event);
    // A show event comes each time the item is shown; without this test each one would add another
    // button and widen the margin again.
    if (m_pBtnKeyboard)
        return;
    // The picture only gives the size; the skin draws the button by its name.
    const QSize size = QPixmap(QStringLiteral(":/images/ic/ic_keyboard_normal.png")).size();
    m_pBtnKeyboard = new QPushButton(m_pEdtSearch);
    m_pBtnKeyboard->setObjectName(QStringLiteral("ic_keyboard"));
    m_pBtnKeyboard->setCursor(Qt::ArrowCursor);
    m_pBtnKeyboard->setIconSize(size);
    m_pBtnKeyboard->setFixedSize(size);
    // Right-aligned with a gap of 6 and centred vertically: in a field of 260 x 26, an icon of 20
    // x 16 lands at x = 234, y = 5.
    m_pBtnKeyboard->move(m_pEdtSearch->width() - size.width() - 6, (m_pEdtSearch->height() - size.height()) / 2);
    m_pBtnKeyboard->show();
    QMargins margins = m_pEdtSearch->textMargins();
    // Keeps typed text from running under the button; the width is added to the margin already
    // set, not put in its place.
    margins.setRight(margins.right() + size.width() + 6);
    m_pEdtSearch->setTextMargins(margins);
    connect(m_pBtnKeyboard, &QPushButton::clicked, this, &CControlitemSearch::slotScreenKeyboard);
}
