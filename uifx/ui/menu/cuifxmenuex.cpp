/*
 * Ties each action to an integer id in two places: in the action's data, which findAction
 * searches, and in a signal mapper, which turns a click into the id. The mapper first emits
 * signalMenuItemClicked, then calls the virtual slot, as connected in the constructor.
 */
#include "cuifxmenuex.h"

#include "logsink.h"

#include <QAction>
#include <QSignalMapper>

CUIFXMenuEx::CUIFXMenuEx(QWidget* parent)
    : QMenu(parent)
    , m_pSignalMapper(new QSignalMapper(this))
{
    connect(m_pSignalMapper, &QSignalMapper::mappedInt, this, &CUIFXMenuEx::signalMenuItemClicked);
    connect(m_pSignalMapper, &QSignalMapper::mappedInt, this, &CUIFXMenuEx::slotMenuItemClicked);
}

CUIFXMenuEx::~CUIFXMenuEx() = default;

void CUIFXMenuEx::appendMenuItem(int nItemId, const QString& text)
{
    // An id may be used once; with two alike, findAction would reach only the first.
    LOGSINK_ASSERT(0 == findAction(nItemId));
    // The action belongs to the menu's parent widget, as the menu itself may be replaced.
    QObject* owner = parentWidget() ? static_cast<QObject*>(parentWidget()) : static_cast<QObject*>(this);
    QAction* action = new QAction(text, owner);
    action->setData(QVariant(nItemId));
    connect(action, &QAction::triggered, m_pSignalMapper, QOverload<>::of(&QSignalMapper::map));
    m_pSignalMapper->setMapping(action, nItemId);
    addAction(action);
}

QAction* CUIFXMenuEx::findAction(int nItemId) const
{
    const QList<QAction*> list = actions();
    for (QAction* action : list) {
        bool ok = false;
        const int id = action->data().toInt(&ok);
        if (ok && id == nItemId)
            return action;
    }
    return nullptr;
}

void CUIFXMenuEx::setItemEnabled(int nItemId, bool bEnable)
{
    if (QAction* action = findAction(nItemId))
        action->setEnabled(bEnable);
}

void CUIFXMenuEx::removeItem(int nItemId)
{
    // This takes the action out of the menu but does not delete it; its owner still does that. An
    // unknown id changes nothing.
    if (QAction* action = findAction(nItemId))
        removeAction(action);
}

void CUIFXMenuEx::slotMenuItemClicked(int idItem)
{
    Q_UNUSED(idItem);
}
