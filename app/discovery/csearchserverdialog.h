#pragma once
// Searches the local network for the clinic's servers when it is built and
// lists them (IP address and PC name) with this computer always first; the
// user picks one, which the opening page takes over as a proposal.

#include "cuifxdialogbase.h"
#include "discovery/sdetectedserver.h"

#include <QList>
#include <QString>

class CKpFMDetector;
class QAbstractButton;
class QDialogButtonBox;
class QTableWidget;
class QTableWidgetItem;

class CSearchServerDialog : public CUIFXDialogBase
{
    Q_OBJECT
public:
    explicit CSearchServerDialog(const QList<int>& searchPorts, QWidget* parent = nullptr);
    ~CSearchServerDialog() override;

    void getServerInfo(QString& address, QString& port, QString& protocol) const;
    QString getServerAddress() const { return m_strAddress; }
    QString getServerPort() const { return m_strPort; }
    QString getServerProtocol() const { return m_strProtocol; }
    // The search port that answered, 0 when none did.
    int getSearchPort() const { return m_nSearchPort; }

public slots:
    void slotDetectIP();
    void slotSelectedIP(QTableWidgetItem* item);
    void slotDoubleClickedIP(QTableWidgetItem* item);
    void slotClickedButtonBox(QAbstractButton* button);

private:
    void buildForm();
    void fillTable();

    QList<int> m_searchPorts;
    CKpFMDetector* m_pDetector = nullptr;
    QList<SDetectedServer> m_servers;
    QString m_strAddress;
    QString m_strPort;
    QString m_strProtocol;
    int m_nSearchPort = 0;

    QTableWidget* m_pTable = nullptr;
    QDialogButtonBox* m_pButtonBox = nullptr;
};
