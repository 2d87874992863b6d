#pragma once
// "CALIBRATION BY IMAGING EQUIPMENT": picks a calibration by name from the
// preset devices and the stored user calibrations, with favourites shared
// through the server (at most 10) and the last choice preselected.

#include "cuifxdialogbase.h"

#include <QMap>
#include <QModelIndex>
#include <QPair>
#include <QStringList>

#include <memory>

class QAbstractButton;
class QCheckBox;

namespace Ui {
class CCalibrationEquipmentDialog;
}

class CCalibrationEquipmentDialog : public CUIFXDialogBase
{
    Q_OBJECT
public:
    using CalibrationMap = QMap<QString, QPair<double, double>>;

    // sourcesComplete: both maps were read in full, so a favourite found in
    // neither is really gone and may be dropped on the server.
    CCalibrationEquipmentDialog(const CalibrationMap* pPresets, const CalibrationMap* pUserCalibrations,
                                QWidget* parent = nullptr, bool sourcesComplete = true);
    ~CCalibrationEquipmentDialog() override;

    QString text() const { return m_strSelected; }

    static constexpr int kMaxFavorites = 10;

private slots:
    void slotClickedButtonBox(QAbstractButton* pButton);
    void slotClickedCheckBox(bool bChecked);
    void slotEquipmentListDoubleClicked(const QModelIndex& index);
    void slotEquipmentClicked(const QModelIndex& index);
    void slotShowDeleteMenu(const QPoint& pos);

private:
    QStringList loadFavorites();
    void saveFavorites(const QStringList& names);
    void saveFavorites();
    void fillTable(const QStringList& favorites);
    void addRow(const QString& name, bool favorite);
    void storeLastSelected();
    void updateOkButton();
    void deleteUserCalibration(const QString& name);

    QString m_strSelected;
    const CalibrationMap* m_pPresets = nullptr;
    const CalibrationMap* m_pUserCalibrations = nullptr;
    std::unique_ptr<Ui::CCalibrationEquipmentDialog> m_pUi;
    bool m_bFavoritesRead = false;
    bool m_bSourcesComplete = true;
};
