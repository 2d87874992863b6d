#pragma once
// The import dialog's form: the control panel on the left (the recordsets
// and the image list), the
// image slots above the Save row, the recordset's thumbnails with the info
// line and the size slider below it.

class CControlitemImageList;
class CControlitemRecordsetImport;
class CManageRecordsetGuide;
class CThumbnailWidget;
class CUIProgressDialog;
class QDialog;
class QGridLayout;
class QLabel;
class QPushButton;
class QSlider;
class QVBoxLayout;
class QString;

struct SImageImportForm
{
    CControlitemRecordsetImport* recordsets = nullptr;
    CControlitemImageList* imageList = nullptr;
    CThumbnailWidget* slotList = nullptr;
    CManageRecordsetGuide* guide = nullptr;
    QVBoxLayout* controlPanel = nullptr;
    QGridLayout* slotsGrid = nullptr;
    QGridLayout* thumbnailGrid = nullptr;
    QPushButton* save = nullptr;
    QPushButton* restore = nullptr;
    QPushButton* sizeDown = nullptr;
    QPushButton* sizeUp = nullptr;
    QSlider* size = nullptr;
    QLabel* info = nullptr;
    QLabel* infoText = nullptr;

    CUIProgressDialog* progress = nullptr; // made on its first use

    // The control items log as `owner`.
    void setupUi(QDialog* dialog, const char* owner);
    // The thumbnails' size: the slider's steps 0 to 6 are the ratios 0.4 to 1.6.
    void initSize(float ratio);
    static float ratioOfStep(int step);
    void applyRatio(float ratio);
    // The progress of a Save or a Restore, over the dialog.
    void startProgress(QDialog* dialog, const QString& title);
    void showProgress(int percent);
    void finishProgress();
};
