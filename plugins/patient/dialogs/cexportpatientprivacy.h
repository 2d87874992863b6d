#pragma once
// Shows the current patient's personal fields as a Field/Value table and
// exports them as a CSV file, or as a zip holding that file (optionally with
// a password). Nothing is anonymised: the values are the stored ones.

#include "cuifxdialogbase.h"

#include <QDateTime>

class QAbstractButton;
class QCheckBox;
class QDialogButtonBox;
class QLineEdit;
class QTableWidget;

namespace kalvora {

class CExportPatientPrivacy : public CUIFXDialogBase
{
    Q_OBJECT
public:
    explicit CExportPatientPrivacy(QWidget* parent = nullptr);

    // The table's row labels and values (15 rows), as shown and exported.
    static QString sourceTypeName(int sourceType);
    static QString genderText(const QString& storedGender);
    // A CSV field: quoted, inner quotes doubled, when it holds a comma, a
    // double quote or a line break; otherwise as it is.
    static QString csvField(const QString& text);

public slots:
    void slotClickedCompress(bool checked);
    void slotClickedShowPassword(bool checked);
    void slotClickedButtonBox(QAbstractButton* button);

private:
    void buildForm();
    void fillTable();
    QList<QPair<QString, QString>> rows();
    QDateTime getLastUpdatedDateTime(const QString& chartNo);
    int writePrivacyCsv(const QString& path);
    int writePrivacyZip(const QString& csvPath, const QString& zipPath);
    void showExportFailure();

    QTableWidget* tblPrivacy = nullptr;
    QCheckBox* chkCompress = nullptr;
    QLineEdit* edtPassword = nullptr;
    QCheckBox* chkShowPassword = nullptr;
    QDialogButtonBox* buttonBox = nullptr;
};

} // namespace kalvora
