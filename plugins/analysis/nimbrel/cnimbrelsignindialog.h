#pragma once
// Asks for the account of the cloud tracing service: ID, password (masked)
// and "Remember me", with a link to the service's sign-up site. Neither signs
// in nor stores anything.

#include "cuifxdialogbase.h"

class QAbstractButton;
class QCheckBox;
class QDialogButtonBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QWidget;

class Ui_CNimbrelSigninDialog
{
public:
    QGridLayout* gridLayout = nullptr;
    QWidget* wdgDialogCenter = nullptr;
    QGridLayout* gridLayout_3 = nullptr;
    QGridLayout* grlDialogCenter = nullptr;
    QLabel* lblNimbrelSigninID = nullptr;
    QCheckBox* chkNimbrelUserRemeber = nullptr;
    QLineEdit* edtNimbrelSigninPassword = nullptr;
    QLineEdit* edtNimbrelSigninID = nullptr;
    QLabel* lblNimbrelSigninPassword = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QLabel* lblNimbrelSigninMessage = nullptr;
    QLabel* lblNimbrelSigninURL = nullptr;
    QDialogButtonBox* buttonBox = nullptr;

    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};

class CNimbrelSigninDialog : public CUIFXDialogBase
{
    Q_OBJECT
public:
    explicit CNimbrelSigninDialog(QWidget* parent = nullptr);
    ~CNimbrelSigninDialog() override;

    QString getID() const;
    QString getPassword() const;
    bool isRemembered() const;

    // The link label's rich text for a web address: escaped, and a link only
    // when the address is a host name (with an optional port).
    static QString linkText(const QString& webAddress);

public slots:
    void slotClickedButtonBox(QAbstractButton* button);

private:
    Ui_CNimbrelSigninDialog* ui = nullptr;
};
