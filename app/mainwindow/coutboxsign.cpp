#include "mainwindow/coutboxsign.h"

#include "cuifxmessagedialog.h"
#include "transfer/coutbox.h"
#include "translation.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include <utility>

COutboxSign::COutboxSign(QWidget* parent)
    : QToolButton(parent)
    , m_list(new QFrame(this, Qt::Popup))
    , m_items(new QListWidget(m_list))
{
    setObjectName(QStringLiteral("btnOutbox"));
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setFocusPolicy(Qt::TabFocus);
    m_list->setObjectName(QStringLiteral("frmOutboxItems"));
    m_items->setObjectName(QStringLiteral("lstOutboxItems"));
    m_items->setSelectionMode(QAbstractItemView::NoSelection);
    auto* title = new QLabel(kalvora::msg("Kept on this computer until the server takes it:"), m_list);
    title->setObjectName(QStringLiteral("lblOutboxItems"));
    auto* layout = new QVBoxLayout(m_list);
    layout->addWidget(title);
    layout->addWidget(m_items);
    hide();
    kalvora::COutbox& outbox = kalvora::COutbox::instance();
    connect(&outbox, &kalvora::COutbox::signalWaitingChanged, this, &COutboxSign::showCount);
    // Told once the pass that found them has ended: the box waits for the user.
    const auto tellLater = [this](const QString& text) {
        QMetaObject::invokeMethod(
            this, [this, text] { kalvora::showMessageBox(kalvora::msg("WARNING"), text, 2, window()); },
            Qt::QueuedConnection);
    };
    connect(&outbox, &kalvora::COutbox::signalUnreadable, this, tellLater);
    // Work the server refused for good is not sent again: the user is told what to do instead.
    connect(&outbox, &kalvora::COutbox::signalRefused, this, tellLater);
    connect(&outbox, &kalvora::COutbox::signalNotKept, this, &COutboxSign::tellNotKept);
    connect(this, &QToolButton::clicked, this, &COutboxSign::showList);
    m_list->installEventFilter(this);
}

bool COutboxSign::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list && event->type() == QEvent::Hide && std::exchange(m_bListingFinished, false))
        refresh();
    return QToolButton::eventFilter(watched, event);
}

void COutboxSign::tellNotKept(const QString& text)
{
    // One box: a later item not kept joins the one still shown.
    if (m_notKept) {
        if (!m_notKept->textLabel()->text().contains(text))
            m_notKept->setText(m_notKept->textLabel()->text() + QStringLiteral("\n\n") + text);
        m_notKept->raise();
        return;
    }
    m_notKept = new CUIFXMessageDialog(window());
    m_notKept->setObjectName(QStringLiteral("dlgOutboxNotKept"));
    m_notKept->setAttribute(Qt::WA_DeleteOnClose);
    m_notKept->setWindowTitle(kalvora::msg("WARNING"));
    m_notKept->setIconType(2);
    m_notKept->setText(text);
    m_notKept->buttonBox()->setStandardButtons(QDialogButtonBox::Ok);
    m_notKept->translateButtonBox(m_notKept->buttonBox());
    m_notKept->adjustSize();
    m_notKept->setModal(false);
    m_notKept->show();
}

// The last count stays shown until the worker's new one arrives.
void COutboxSign::refresh() { kalvora::COutbox::instance().countLater(); }

void COutboxSign::showFinished(const QStringList& finished, const QStringList& waiting)
{
    if (std::exchange(m_bFinishedTold, true) || finished.isEmpty())
        return;
    m_finished = finished;
    m_waiting = waiting;
    setText(finished.size() == 1 ? kalvora::msg("1 item kept from before was sent")
                                 : kalvora::msg("%1 items kept from before were sent").arg(finished.size()));
    setToolTip(kalvora::msg("Work kept from before the program was started was finished. Click to see it."));
    show();
}

void COutboxSign::showCount(int count)
{
    if (!m_finished.isEmpty() || m_bListingFinished)
        return; // what was finished stays told until it is seen
    if (count <= 0) {
        m_list->hide();
        hide();
        return;
    }
    setText(count == 1 ? kalvora::msg("1 item not sent yet")
                       : kalvora::msg("%1 items not sent yet").arg(count));
    setToolTip(kalvora::msg("Work the server has not taken yet. Click to see it."));
    show();
    if (m_list->isVisible())
        showList();
}

void COutboxSign::showList()
{
    m_items->clear();
    if (!m_finished.isEmpty()) {
        // Seen once: once the list closes the sign counts what waits.
        for (const QString& done : std::exchange(m_finished, {}))
            m_items->addItem(kalvora::msg("Sent: %1").arg(done));
        for (const QString& left : std::exchange(m_waiting, {}))
            m_items->addItem(kalvora::msg("Not sent yet: %1").arg(left));
        m_bListingFinished = true;
    } else {
        for (const kalvora::COutbox::SItem& item : kalvora::COutbox::allItems())
            m_items->addItem(kalvora::COutbox::describe(item));
    }
    if (m_items->count() == 0) {
        m_list->hide();
        return;
    }
    // As many rows as there are, up to a screenful of them.
    const int rows = qMin(m_items->count(), 12);
    const int frame = 2 * m_items->frameWidth();
    m_items->setFixedHeight(rows * m_items->sizeHintForRow(0) + frame);
    m_items->setMinimumWidth(qMin(m_items->sizeHintForColumn(0) + frame + 8, 900));
    m_list->adjustSize();
    const QPoint below = mapToGlobal(QPoint(width() - m_list->width(), height()));
    m_list->move(below);
    m_list->show();
}
