#pragma once
// "Superimposition Setting": the server's superimposition definitions in
// display order, and for the selected one its name, origin, reference line,
// guide lines and region of interest. Changes are kept in the dialog and sent
// when the user closes it with Close.

#include "cuifxdialogbase.h"
#include "zezedor/ssuperimpositioninfo.h"

#include <QMap>
#include <QStringList>
#include <QVector>

#include <functional>

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QDialogButtonBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class CUnsettledStrip;

namespace kpquellarclient {
class CApiBase;
namespace zezedor {
struct SSuperimpositionItemInfo;
}
} // namespace kpquellarclient

class CSuperimpositionSettingDialog : public CUIFXDialogBase
{
    Q_OBJECT
public:
    enum EEditMode { eBrowsing = 0, eAdding = 1, eModifying = 2 };

    explicit CSuperimpositionSettingDialog(QWidget* parent = nullptr);
    ~CSuperimpositionSettingDialog() override;

    // True once any request of a commit reached the server and was stored,
    // also when the dialog then ends rejected: the caller reloads then.
    bool hasStoredChanges() const { return m_bStoredChanges; }
    int getEditMode() const { return m_nEditMode; }

public slots:
    void slotClickedAddBtn();
    void slotClickedModifyBtn();
    void slotClickedDeleteBtn();
    void slotClickedResetBtn();
    void slotClickedSaveBtn();
    void slotClickedCancelBtn();
    void slotClickedMoveUpBtn();
    void slotClickedMoveDownBtn();
    void slotClickedButtonBox(QAbstractButton* pButton);
    void slotItemClicked(QListWidgetItem* pItem);
    void slotCurrentRowChanged(int nRow);

private:
    using SSuperimpositionInfo = kpquellarclient::zezedor::SSuperimpositionInfo;

    void buildForm();

    // Synchronous server calls; true when the request was stored or read.
    void loadLandmarkNames();
    void loadGuideLineNames();
    void loadInterestingLandmarkNames();
    void loadSuperimpositionList();
    void loadSuperimpositionDetails(const QVector<kpquellarclient::zezedor::SSuperimpositionItemInfo>& entries);
    // The definition as the server holds it now; false when it could not be read.
    bool readSuperimposition(const QString& name, kpquellarclient::zezedor::SSuperimpositionInfo* info);
    bool postSuperimposition(const SSuperimpositionInfo& info);
    bool putSuperimposition(const SSuperimpositionInfo& info);
    bool deleteSuperimposition(const QString& strName);
    // Sends `request` and waits for it in a local loop; onFinished runs on a
    // successful finish. False when it could not be sent, failed or did not answer.
    // *pSent tells a refused send from the other failures.
    bool callServer(kpquellarclient::CApiBase* request, const QString& strClass, const QString& strSendFailure,
                    const std::function<QString(int)>& errorText, const std::function<void()>& onFinished,
                    bool* pSent = nullptr);
    void logInfo(const QString& strText) const;

    void updateUI(const QVector<SSuperimpositionInfo>& list);
    // The new definitions whose create's outcome is not known yet, under the list.
    void showUnsettled();
    void showSuperimposition(const SSuperimpositionInfo& info);
    SSuperimpositionInfo fetchEditingSuperImpostionFromUI() const;
    bool validateName(const QString& strName, const SSuperimpositionInfo& reference);
    void appendEditedList(const QString& strName);
    void moveCurrentItem(bool bUp);
    void setEditMode(int nMode);
    void updateRowButtons(int nRow);
    // Sends what is pending; false at the first refusal, which the user is shown.
    bool commitChanges();
    // What is pending, kept as one outbox item held by this dialog until
    // its Close has sent it all (the outbox finishes it after a restart).
    void keepCommit();
    // A kept step done: `step` "delete", "add" or "edit" of `name`.
    void noteDone(const QString& step, const QString& name);
    // The kept Closes of earlier dialogs that wait for a choice, sent now,
    // asking here.
    void sendWaiting();

    QLabel* m_pLblTitle = nullptr;
    QListWidget* m_pList = nullptr;
    CUnsettledStrip* m_pUnsettled = nullptr;
    QPushButton* m_pBtnUp = nullptr;
    QPushButton* m_pBtnDown = nullptr;
    QButtonGroup* m_pButtonGroup = nullptr;
    QPushButton* m_pBtnAdd = nullptr;
    QPushButton* m_pBtnModify = nullptr;
    QPushButton* m_pBtnDelete = nullptr;
    QPushButton* m_pBtnReset = nullptr;
    QGroupBox* m_pGrbDetail = nullptr;
    QLineEdit* m_pEdtName = nullptr;
    QComboBox* m_pCmbOrigin = nullptr;
    QComboBox* m_pCmbLineA = nullptr;
    QComboBox* m_pCmbLineB = nullptr;
    QListWidget* m_pLstGuide = nullptr;
    QListWidget* m_pLstInteresting = nullptr;
    QPushButton* m_pBtnSave = nullptr;
    QPushButton* m_pBtnCancel = nullptr;
    QDialogButtonBox* m_pButtonBox = nullptr;

    QStringList m_strlAddedSuperimpositionList;
    QStringList m_strlEditedSuperimpositionList;
    QStringList m_strlDeletedSuperimpositionList;
    // The definitions as the server holds them, by name.
    QMap<QString, SSuperimpositionInfo> m_stored;
    int m_nEditMode = eBrowsing;
    bool m_bStoredChanges = false;
    // The outbox item of the Close under way or refused, while this dialog holds it.
    QString m_keptName;
    bool m_bCommitting = false;
};
