/*
 * Defines an abstract widget that stores the lists, layout names and current recordset, while
 * subclasses supply the controls and the behaviour. The setters and getters touch stored state
 * alone: setting the recordset neither refreshes nor emits.
 */
#pragma once
// The presentation view's thumbnail strip: lists filled by the subclass, a pin
// that keeps it up, and the signals the presentation view follows.

#include "data/recordset/crecordset.h"

#include <QVector>
#include <QWidget>

class QListWidget;
class QStyledItemDelegate;

class CPresentationThumbnailViewer : public QWidget
{
    Q_OBJECT
public:
    explicit CPresentationThumbnailViewer(QWidget* parent = nullptr);

    // Ignores the request by default, so a subclass that can be pinned must override it along with
    // isPinned().
    virtual void setPinned(bool bPinned) { Q_UNUSED(bPinned) }
    virtual bool isPinned() = 0;
    virtual void refresh() = 0;
    virtual void createControls() = 0;

    void setCurrentRecordset(const kalvora::CRecordset& recordset) { m_currentRecordset = recordset; }
    kalvora::CRecordset currentRecordset() const { return m_currentRecordset; }
    QListWidget* layoutList() const { return m_pLayoutList; }
    QVector<QString> builtInLayouts() const { return m_builtInLayouts; }
    QVector<QString> customLayouts() const { return m_customLayouts; }

signals:
    void signalLayoutChanged(QString strLayoutFileName);
    void signalRecordsetSelected(kalvora::CRecordset recordset);
    void signalLeaveLayouListView();
    void signalPinnedUp(bool bPinned);

public slots:
    virtual void slotRecordsetSelected() = 0;

protected:
    // Null until a subclass assigns it, so layoutList() can return null before then.
    QListWidget* m_pLayoutList = nullptr;
    QStyledItemDelegate* m_pDelegate = nullptr;
    QVector<QString> m_builtInLayouts;
    QVector<QString> m_customLayouts;
    kalvora::CRecordset m_currentRecordset;
};
