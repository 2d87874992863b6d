/*
 * Keeps a movement per control-point name beside the line edits of each row, and reports movements
 * outward through signalControlPointMoved. Stored movements are in cephalogram pixels while the
 * form takes millimetres, so the pixel spacing stands between the two. Each of the seven rows has
 * its own edit slot, and they share one Apply and Cancel pair.
 */
#pragma once
// The movement panel: typed millimetres and degrees per control point, and
// five measurements of the simulation. Emits the difference to what is applied.

#include "cuifxcontrolpanelitem.h"
#include "scontrolpointmovement.h"

#include <QMap>
#include <QString>
#include <QVector>

class QLineEdit;
class QPushButton;
class CWidgetLabel;

class CControlitemVTOMovement : public CUIFXControlPanelitem
{
    Q_OBJECT
public:
    explicit CControlitemVTOMovement(QWidget* parent = nullptr);
    ~CControlitemVTOMovement() override;

    void addControlPointMovement(const QString& name, const SControlPointMovement& movement);
    void resetControlPointMovements();
    void setMeasurementValue(const QString& name, float value);
    // Only stores the factor; movements in m_sums and text already in the fields stay as they are.
    void setPixelSpacing(double pixelSpacing) { m_pixelSpacing = pixelSpacing; }
    double getPixelSpacing() const { return m_pixelSpacing; }
    // A name without an entry gives x, y and angle 0 and adds nothing to the map, so an unknown
    // name looks the same as an unmoved point.
    SControlPointMovement getControlPointMovement(const QString& name) const { return m_sums.value(name); }

    bool eventFilter(QObject* watched, QEvent* event) override;

    // The seven control-point names in row order.
    static QStringList controlPointNames();

signals:
    void signalControlPointMoved(QString name, SControlPointMovement movement);

public slots:
    void slotAnsEdit();
    void slotAPointEdit();
    void slotPnsEdit();
    void slotMx1CrownEdit();
    void slotMd1CrownEdit();
    void slotBPointEdit();
    void slotPogonionEdit();
    void slotApplyChange();
    void slotCancelChange();

private:
    struct SRow
    {
        QString name;
        CWidgetLabel* label = nullptr;
        QLineEdit* x = nullptr;
        QLineEdit* y = nullptr;
        QLineEdit* angle = nullptr;
    };

    void buildForm();
    void startEdit(int row);
    void showRow(const SRow& row);
    void disableAll();
    int rowOf(const QString& name) const;

    QVector<SRow> m_rows;
    QMap<QString, QLineEdit*> m_measurements;
    QMap<QString, SControlPointMovement> m_sums;
    QString m_editing;
    QPushButton* m_pBtnApply = nullptr;
    QPushButton* m_pBtnCancel = nullptr;
    double m_pixelSpacing = 1.0;
};
