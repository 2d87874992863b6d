#pragma once
// Asks, before an analysis chart is printed or exported, whether the output
// holds the chart, the analysis image or both, and for printing whether the
// image is printed at its actual size or fitted on an A4 page. It only
// collects the choices; they are not written back to the settings.

#include "cuifxdialogbase.h"

class QAbstractButton;
class QCheckBox;
class QDialogButtonBox;
class QGroupBox;
class QRadioButton;

class CPrintChartWithImageDialog : public CUIFXDialogBase
{
    Q_OBJECT
public:
    enum EMode { ePrint = 0, eExport = 1 };

    explicit CPrintChartWithImageDialog(int mode, QWidget* parent = nullptr);
    ~CPrintChartWithImageDialog() override;

    bool isWithChart() const { return m_bWithChart; }
    bool isWithImage() const { return m_bWithImage; }
    bool isActualSize() const { return m_bActualSize; }

    struct SUi
    {
        QCheckBox* chkAnalysisChart = nullptr;
        QGroupBox* grbAnalysisImage = nullptr;
        QRadioButton* rdoActualImageSize = nullptr;
        QRadioButton* rdoFitonA4Paper = nullptr;
        QDialogButtonBox* buttonBox = nullptr;
        void setupUi(QDialog* dialog);
    };
    const SUi* ui() const { return m_pUi; }

public slots:
    void slotCheckPressed();
    void slotClickedButtonBox(QAbstractButton* button);
    void slotPrintActualSize(bool on);

private:
    int m_mode = ePrint;
    bool m_bWithChart = false;
    bool m_bWithImage = false;
    bool m_bActualSize = false;
    SUi* m_pUi = nullptr;
};
