#pragma once
// Maintains the races under which measurements keep standard values, on a
// working copy of the server's list: add, copy-and-add (the new race takes a
// copy of another race's standard data), rename and delete. Nothing reaches
// the server while the dialog is open; after OK the caller posts the
// additions, sends the pending copies and deletes what was removed.

#include "crace.h"
#include "cuifxdialogbase.h"

#include <QMap>
#include <QString>
#include <QVector>

class QDialogButtonBox;
class QPushButton;
class QTableWidget;

namespace kprestclient {
class CHttpClient;
}

class CUnsettledStrip;
class CEditorRaceDialog : public CUIFXDialogBase
{
    Q_OBJECT
public:
    CEditorRaceDialog(kprestclient::CHttpClient* client, QWidget* parent = nullptr);
    ~CEditorRaceDialog() override;

    void reject() override;

    // After OK: posts every user-added race the loaded list lacked, and
    // deletes every user-added race of the loaded list that is gone.
    // Each returns the names whose request failed.
    QStringList postAddedRaces();
    QStringList deleteRemovedRaces();
    // After OK, what the server must do in an order that keeps it
    // consistent: the additions first; a standard-data copy only into a race
    // that was added or already exists; a renamed or deleted race deleted
    // only when every copy from it succeeded. Gives one line for each step
    // that was skipped or failed (empty when everything went through).
    QStringList applyChanges();
    // The races added here, and the loaded user races no longer listed.
    QVector<kalvora::SRaceInfo> addedRaces() const;
    QVector<kalvora::SRaceInfo> removedRaces() const;

    // Pending standard-data copies: source race name to new race name.
    QMap<QString, QString> m_copyRaces;

    struct SForm
    {
        QPushButton* btnEditorRaceAdd = nullptr;
        QPushButton* btnEditorRaceCopy = nullptr;
        QPushButton* btnEditorRaceRename = nullptr;
        QPushButton* btnEditorRaceDelete = nullptr;
        QTableWidget* tbwEditorRaceList = nullptr;
        // The races whose add's answer was lost, under the list.
        CUnsettledStrip* unsettled = nullptr;
        QDialogButtonBox* buttonBox = nullptr;
    };
    const SForm& form() const { return *m_ui; }
    QVector<kalvora::SRaceInfo> races() const { return m_races; }

private slots:
    void slotAdd();
    void slotCopy();
    void slotDelete();
    void slotRename();
    void slotListSelectionChanged();

private:
    void buildForm();
    void updateList();
    void showUnsettledRaces();
    // The server's races read again; those it holds now join both lists.
    void takeStoredRaces();
    // Asks for a name; false when cancelled or refused (with its message).
    bool askName(const char* title, const QString& preset, QString* name);
    bool isTaken(const QString& name) const;
    // The server name of the race a row shows (rows show labels).
    QString raceNameOfRow(int row) const;
    void selectRow(int row);

    SForm* m_ui = nullptr;
    kprestclient::CHttpClient* m_client = nullptr;
    QVector<kalvora::SRaceInfo> m_races;
    QVector<kalvora::SRaceInfo> m_originalRaces;
    kalvora::CRace* m_race = nullptr;
};
