#pragma once
// The clinic's feature security: the logged-in account's rights per kind of
// guarded operation, and whether the clinic's security code must be typed
// before it proceeds ("FeatureSecurity" section of the server).

#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

class CFeatureSecurity : public QObject
{
    Q_OBJECT
public:
    enum EActionType {
        eModifySharedData = 0,
        eModifyPatient = 1,
        eDeleteData = 2,
        eTransferData = 3,
        eExportData = 4,
        eModifyData = 5
    };

    // Reads the section from the server before it returns.
    explicit CFeatureSecurity(QWidget* parent);

    // True when the account has the right of the kind; otherwise a warning
    // naming the account, then false.
    bool checkAccess(EActionType type);
    // True for a guarded kind when the section could not be read.
    bool isAskEnabled(EActionType type) const;
    // Whether the section could be read.
    bool isLoaded() const { return m_bLoaded; }

    // The server checks the code; false unless it accepted it.
    static bool verifySecurityCode(const QString& code);

private:
    void load();
    void applyValue(const QString& key, const QString& value);

    bool m_bEnabled = false;
    QString m_strSecurityCode; // memory only; never shown, logged or stored
    bool m_bAskOnModifyingSharedData = false;
    bool m_bAskOnModifyingPatient = false;
    bool m_bAskOnDeletingData = false;
    bool m_bAskOnTransferringData = false;
    bool m_bAskOnExportingData = false;
    bool m_bAskOnModifyingData = false;
    QPointer<QWidget> m_pParent;
    bool m_bLoaded = false;
};
