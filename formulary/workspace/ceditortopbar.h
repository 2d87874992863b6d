#pragma once
// The strip of Add, Copy && Add, Delete and Modify above the workspaces; each
// click becomes one signal that the main window routes to the shown workspace.

#include <QString>
#include <QWidget>

class QAbstractButton;
class QButtonGroup;
class QPushButton;

namespace kalvora {
class CAnalysisData;
}

class CEditorTopbar : public QWidget
{
    Q_OBJECT
public:
    explicit CEditorTopbar(kalvora::CAnalysisData* analysisData, QWidget* parent = nullptr);
    ~CEditorTopbar() override;

    QPushButton* addButton() const { return m_pAdd; }
    QPushButton* copyAddButton() const { return m_pCopyAdd; }
    QPushButton* deleteButton() const { return m_pDelete; }
    QPushButton* modifyButton() const { return m_pModify; }

signals:
    void signalTopbarAdd();
    void signalTopbarCopyAdd();
    void signalTopbarDelete();
    void signalTopbarModify();

private slots:
    void slotTopbarClicked(QAbstractButton* button);

private:
    QPushButton* m_pAdd = nullptr;
    QPushButton* m_pCopyAdd = nullptr;
    QPushButton* m_pDelete = nullptr;
    QPushButton* m_pModify = nullptr;
    QButtonGroup* m_pGroup = nullptr;
    kalvora::CAnalysisData* m_pAnalysisData = nullptr;
    QString m_strUnused;
};
