#pragma once
// The landmarks to trace on the open image, in anatomical order for lateral
// and PA cephalograms, with the traced ones marked. "All Landmark" lists every
// landmark of the modality; "Simple Landmark" what the analysis needs, widened
// on request by the simulation, superimposition and profilogram sets.

#include "cuifxcontrolpanelitem.h"

#include <QStringList>

class QCheckBox;
class QGroupBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class CLandmarkItemDelegate;

namespace kalvora {
class CLandmark;
// The simulation kind at a position of "All, VTOSTO, Profilogram"; empty for
// a position outside it.
QString simulationName(int index);
} // namespace kalvora

class CControlitemLandmarkList : public CUIFXControlPanelitem
{
    Q_OBJECT
public:
    // Data roles of a row.
    enum ERole {
        eRoleShortName = 257,
        eRoleMarked = 258,
        eRoleType = 259,
        eRoleName = 260,
        eRoleLabel = 261
    };

    explicit CControlitemLandmarkList(QWidget* parent = nullptr);
    ~CControlitemLandmarkList() override;

    void setAllLandmarkList(const QString& modality);
    void setSimpleLandmarkList(const QString& modality, const QString& analysis);
    void setLandmarkMode(bool all);
    bool isSimpleLandmarkMode() const;
    void setExtraLandmarkChecksEnabled(bool enabled);
    void setExtraLandmarkGroupVisible(bool visible);

    void setTracedLandmarks(const QStringList& names) { m_tracedLandmarks = names; }
    QStringList getTracedLandmarks() const { return m_tracedLandmarks; }
    void addTracedLandmark(const QString& name) { m_tracedLandmarks.append(name); }
    bool removeTracedLandmark(const QString& name) { return m_tracedLandmarks.removeOne(name); }
    void clearTracedLandmarks() { m_tracedLandmarks.clear(); }

    void markLandmark(const QString& name);
    QString unmarkCurrentLandmark();
    void resetLandmarkMarks();
    bool isLandmarkMarked(const QString& name) const;
    void markCurrentAndMoveNext();
    void selectFirstUnmarkedLandmark();
    void selectLandmark(const QString& name);
    void selectPreviousLandmark();
    void setCurrentLandmark(const QString& name);

    QListWidget* getList() const { return m_pList; }

signals:
    void signalLandmarkAll();
    void signalSimpleLandmark();
    void signalCheckedSimpleLandmarkSimulation();
    void signalDeleteAllLandmark();
    void signalSelectLandmark(const QString& name, const QString& shortName);
    void signalSelectSkeletonOutlineLandmark(const QString& name);
    void signalSelectSoftTissueOutlineLandmark(const QString& name);
    void signalRemarkLandmark(const QString& name);

public slots:
    void slotLandmarkAll();
    void slotSelectLandmark(int nIndex);
    void slotShowLandmarkContextMenu(const QPoint& position);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QListWidgetItem* createLandmarkItem(const kalvora::CLandmark* landmark) const;
    void appendRow(const kalvora::CLandmark* landmark);
    bool hasShownText(const QString& text) const;
    QListWidgetItem* rowOfName(const QString& name) const;
    void emitSelection(const QListWidgetItem* row);
    void addSimulationLandmarks(const QString& modality, const QString& simulation);
    void addSuperimpositionLandmarks(const QString& modality);
    // False when a definition could not be read.
    bool requestSuperimpositions(const QString& modality, const QStringList& names);
    void addSuperimpositionRows(const QString& modality, const QVector<QString>& guidelines,
                                const QVector<QString>& landmarks);
    void addPlainLandmark(const QString& modality, const QString& name);
    void collectSourceLandmarks(const QString& modality, const kalvora::CLandmark* landmark, QStringList& output,
                                QStringList& visiting) const;
    void arrangeCephaloLandmarks(const QString& modality);

    QStringList m_tracedLandmarks;
    CLandmarkItemDelegate* m_pDelegate = nullptr;
    QGroupBox* m_pGrbExtra = nullptr;
    QCheckBox* m_pChkVtosto = nullptr;
    QCheckBox* m_pChkSuperimposition = nullptr;
    QCheckBox* m_pChkProfilogram = nullptr;
    QPushButton* m_pBtnDeleteAll = nullptr;
    QRadioButton* m_pRdoAll = nullptr;
    QRadioButton* m_pRdoSimple = nullptr;
    QListWidget* m_pList = nullptr;
    // The current row when the list was last pressed: a click on it selects it again.
    int m_rowBeforePress = -1;
};
