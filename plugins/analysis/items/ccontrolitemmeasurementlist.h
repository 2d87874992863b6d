/*
 * Declares the list widget together with the names counted as measured, which are kept apart from
 * the marks on its rows. The names decide the marks when setMeasurementList builds the rows; after
 * that, each side is changed through its own methods.
 */
#pragma once
// The measurements to take on a model photo, in the order of the model
// analysis's item table, with the measured ones marked.

#include "cuifxcontrolpanelitem.h"

#include <QStringList>

class QListWidget;
class QListWidgetItem;
class QPushButton;
class CMeasurementItemDelegate;

class CControlitemMeasurementList : public CUIFXControlPanelitem
{
    Q_OBJECT
public:
    // The values lie above Qt::UserRole (256), in the range Qt leaves to applications.
    enum ERole {
        eRoleMarked = 257,
        eRoleOverlayType = 258
    };

    explicit CControlitemMeasurementList(QWidget* parent = nullptr);
    ~CControlitemMeasurementList() override;

    void setMeasurementList(const QString& modality);
    void setMeasuredMeasurements(const QStringList& names) { m_measured = names; }
    QStringList getMeasuredMeasurements() const { return m_measured; }
    // Duplicates are kept, and removal takes out one entry, so a name added twice needs two
    // removals.
    void addMeasuredMeasurement(const QString& name) { m_measured.append(name); }
    bool removeMeasuredMeasurement(const QString& name) { return m_measured.removeOne(name); }
    void clearMeasuredMeasurements() { m_measured.clear(); }

    void markMeasurement(const QString& name);
    QString unmarkCurrentMeasurement();
    void resetMeasurementMarks();
    QString getCurrentMeasurement() const;
    // Only reports the named row; setCurrentMeasurement is the one that moves to it.
    void selectMeasurement(const QString& name);
    void setCurrentMeasurement(const QString& name);
    void selectFirstUnmarkedMeasurement();
    void selectNextMeasurementLater();
    void selectPrevMeasurementLater();

    QListWidget* getList() const { return m_pList; }

signals:
    void signalDeleteAllMeasurement();
    void signalSelectMeasurement(const QString& name, int eType);
    // Sent after signalSelectMeasurement for a selection, but alone by setCurrentMeasurement.
    void signalMeasurementInfo(const QString& name, bool bFirst, bool bLast);
    void signalMeasurementAgain(QString name);

public slots:
    void slotSelectMeasurement(int nIndex);
    void slotSelectNextMeasurement();
    void slotSelectPrevMeasurement();
    void slotShowMeasurementContextMenu(const QPoint& position);

private:
    void emitSelection(int row);

    QStringList m_measured;
    CMeasurementItemDelegate* m_pDelegate = nullptr;
    QPushButton* m_pBtnDeleteAll = nullptr;
    QListWidget* m_pList = nullptr;
};
