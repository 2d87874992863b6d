/*
 * Builds the import dialog's widgets in code and keeps pointers to those the dialog works with
 * later. setupUi comes first: its local helpers make the parts, some filling in the form's fields
 * on the way, and return widgets without a parent, which they get when a layout takes them. The
 * size functions act on the slider and lists made there. The progress functions share one window
 * and run in the order start, show, finish. No signals are connected here.
 */
#include "cimageimportform.h"

#include "ccontrolitemimagelist.h"
#include "ccontrolitemrecordsetimport.h"
#include "cimportimagelistwidget.h"
#include "cmanagerecordsetguide.h"
#include "cthumbnailwidget.h"
#include "cuifxcontrolpanel.h"
#include "cuiprogressdialog.h"
#include "cuifxcontrolpanelitemcontainer.h"
#include "sthumbnailstyle.h"
#include "translation.h"

#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QStyle>
#include <QVBoxLayout>

using kalvora::msg;

namespace {

QFrame* horizontalLine(const char* name)
{
    auto* line = new QFrame;
    line->setObjectName(QLatin1String(name));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setFixedHeight(1);
    return line;
}

// A scroll area of thumbnails, its grid in *layout.
QScrollArea* thumbnailArea(const char* areaName, const char* contentsName, const char* layoutName, QGridLayout** layout)
{
    auto* area = new QScrollArea;
    area->setObjectName(QLatin1String(areaName));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* contents = new QWidget;
    contents->setObjectName(QLatin1String(contentsName));
    *layout = new QGridLayout(contents);
    (*layout)->setObjectName(QLatin1String(layoutName));
    (*layout)->setSpacing(0);
    (*layout)->setContentsMargins(20, 16, 20, 16);
    // The layout is already on the contents at this point, as QScrollArea requires: with a layout
    // added after setWidget they would not be visible. The area takes ownership of the contents.
    area->setWidget(contents);
    return area;
}

// Shared by the slots' view and the thumbnail container: with a stretch of 1 each, they divide the
// spare height between them rather than the Save row and the lines.
QSizePolicy verticalStretch()
{
    QSizePolicy stretch(QSizePolicy::Preferred, QSizePolicy::Preferred);
    stretch.setVerticalStretch(1);
    return stretch;
}

// The image slots' list, above the Save row.
QWidget* slotsView(QGridLayout** grid)
{
    auto* listView = new QWidget;
    listView->setObjectName(QStringLiteral("wdgThumbnailListView"));
    listView->setSizePolicy(verticalStretch());
    auto* listViewLayout = new QVBoxLayout(listView);
    listViewLayout->setSpacing(0);
    listViewLayout->setContentsMargins(0, 0, 0, 0);
    QScrollArea* slotsArea = thumbnailArea("scrollArea", "scrollAreaWidgetContents", "grlThumbnailListView", grid);
    slotsArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    listViewLayout->addWidget(slotsArea);
    return listView;
}

QWidget* saveRestoreRow(SImageImportForm* form)
{
    auto* saveRestore = new QWidget;
    saveRestore->setObjectName(QStringLiteral("wdgSaveRestore"));
    auto* saveRestoreLayout = new QHBoxLayout(saveRestore);
    saveRestoreLayout->setSpacing(6);
    saveRestoreLayout->setContentsMargins(20, 9, 9, 9);
    form->save = new QPushButton(msg("Save"));
    form->save->setObjectName(QStringLiteral("btnRSSave"));
    form->restore = new QPushButton(msg("Restore"));
    form->restore->setObjectName(QStringLiteral("btnRSRestore"));
    for (QPushButton* button : {form->save, form->restore}) {
        button->setMinimumWidth(140);
        // Push buttons in a QDialog are auto-default unless told otherwise, so Enter pressed
        // elsewhere in the dialog could set off a Save or a Restore.
        button->setAutoDefault(false);
        saveRestoreLayout->addWidget(button);
    }
    saveRestoreLayout->addStretch();
    return saveRestore;
}

// The thumbnails of the recordset's images, with the info line and the size slider.
QWidget* thumbnailContainer(SImageImportForm* form)
{
    auto* container = new QWidget;
    container->setObjectName(QStringLiteral("wdgThumbnailContainer"));
    container->setSizePolicy(verticalStretch());
    auto* containerLayout = new QVBoxLayout(container);
    containerLayout->setSpacing(0);
    containerLayout->setContentsMargins(0, 0, 0, 0);
    containerLayout->addWidget(horizontalLine("lineDialogHorizontal_1"));
    containerLayout->addWidget(thumbnailArea("scrollArea_2", "wdgThumbnail", "grlThumbnail", &form->thumbnailGrid));
    containerLayout->addWidget(horizontalLine("lineDialogHorizontal_2"));
    auto* resize = new QWidget;
    resize->setObjectName(QStringLiteral("wdgThumbnailResize"));
    resize->setFixedHeight(40);
    auto* resizeLayout = new QHBoxLayout(resize);
    form->info = new QLabel;
    form->info->setObjectName(QStringLiteral("lblThumbnailImageInfo"));
    form->info->setFixedHeight(24);
    form->infoText = new QLabel;
    form->infoText->setObjectName(QStringLiteral("lblThumbnailImageInfoText"));
    resizeLayout->addWidget(form->info);
    resizeLayout->addWidget(form->infoText);
    resizeLayout->addStretch();
    form->sizeDown = new QPushButton;
    form->sizeDown->setObjectName(QStringLiteral("btnThumbnailSizeDn"));
    form->size = new QSlider(Qt::Horizontal);
    form->size->setObjectName(QStringLiteral("sldThumbnailSize"));
    form->size->setMaximumWidth(160);
    form->sizeUp = new QPushButton;
    form->sizeUp->setObjectName(QStringLiteral("btnThumbnailSizeUp"));
    for (QPushButton* button : {form->sizeDown, form->sizeUp}) {
        button->setFixedSize(24, 24);
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoDefault(false);
        const QLatin1String kind(button == form->sizeDown ? "zoomout" : "zoomin");
        QIcon icon;
        icon.addFile(QStringLiteral(":/images/btn/btn_%1_normal.png").arg(kind));
        icon.addFile(QStringLiteral(":/images/btn/btn_%1_over.png").arg(kind), QSize(), QIcon::Active);
        icon.addFile(QStringLiteral(":/images/btn/btn_%1_pressed.png").arg(kind), QSize(), QIcon::Selected);
        button->setIcon(icon);
        button->setIconSize(QSize(24, 24));
    }
    resizeLayout->addWidget(form->sizeDown);
    resizeLayout->addWidget(form->size);
    resizeLayout->addWidget(form->sizeUp);
    containerLayout->addWidget(resize);
    return container;
}

} // namespace

// Lays out a fixed panel at the left and a stacked column at the right, then fills the panel and
// the slots' grid. The order matters, because the fields start as null and later steps read what
// earlier ones set. A second call would build a second set of widgets and overwrite the pointers.
void SImageImportForm::setupUi(QDialog* dialog, const char* owner)
{
    auto* grid = new QGridLayout(dialog);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);

    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("wdgControlPanel"));
    panel->setFixedWidth(300);
    controlPanel = new QVBoxLayout(panel);
    controlPanel->setObjectName(QStringLiteral("grlControlPanel"));
    controlPanel->setSpacing(0);
    controlPanel->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(panel, 0, 0, 4, 1);

    auto* right = new QVBoxLayout;
    right->setSpacing(0);
    // The side and bottom margins come from the dialog's style, so they follow the platform's
    // look.
    const int side = dialog->style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
    right->setContentsMargins(side, 0, side, dialog->style()->pixelMetric(QStyle::PM_LayoutBottomMargin));
    grid->addLayout(right, 0, 1);
    right->addWidget(slotsView(&slotsGrid));
    right->addWidget(horizontalLine("lineDialogHorizontal_3"));
    right->addWidget(saveRestoreRow(this));
    // Has to come before the image list is made below: that constructor is given thumbnailGrid,
    // which is null until this call sets it.
    right->addWidget(thumbnailContainer(this));
    dialog->setWindowTitle(msg("MANAGE RECORDSETS"));

    auto* items = new CUIFXControlPanel(dialog);
    controlPanel->addWidget(items);
    auto* recordsetContainer = new CUIFXControlPanelitemContainer(msg("RECORDSET"), 1);
    items->addItem(recordsetContainer);
    recordsets = new CControlitemRecordsetImport;
    recordsets->setOwner(owner);
    recordsetContainer->addItem(recordsets);
    auto* imageContainer = new CUIFXControlPanelitemContainer(msg("IMAGE LIST"), 1);
    items->addItem(imageContainer);
    imageList = new CControlitemImageList(thumbnailGrid, dialog);
    imageList->setOwner(owner);
    imageContainer->addItem(imageList);
    items->addStretch();

    slotList = new CThumbnailWidget(SThumbnailStyle(), dialog, new CImportImageListWidget);
    slotList->hideTitle();
    slotList->setWrapping(true);
    slotList->listWidget()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    guide = new CManageRecordsetGuide;
    // AlignTop keeps the list at its own height instead of stretching it over the cell; the guide
    // takes the row below.
    slotsGrid->addWidget(slotList, 0, 0, Qt::AlignTop);
    slotsGrid->addWidget(guide, 1, 0);
    guide->hide();
}

void SImageImportForm::initSize(float ratio)
{
    size->setRange(0, 6);
    size->setTickInterval(1);
    size->setPageStep(1);
    applyRatio(ratio);
    // The lists already have the ratio, so valueChanged is held back; a connected handler could
    // otherwise put the step's ratio over the given one.
    const QSignalBlocker blocker(size);
    // The inverse of ratioOfStep, cut down to a whole step: 1.0 gives (100 - 40) / 20 = 3, and 1.1
    // gives 3.5, so also 3, while the lists stay at 1.1.
    size->setValue(int((ratio * 100.0f - 40.0f) / 20.0f));
}

// Step 3 gives (60 + 40) / 100 = 1.0. The step is not clamped here, and a change to 20 or 40 has
// to be made in initSize too.
float SImageImportForm::ratioOfStep(int step) { return (float(step) * 20.0f + 40.0f) / 100.0f; }

// Gives slots and thumbnails the same ratio so that they grow and shrink together. The slider is
// left alone; a caller that is not reacting to it has to move it, as initSize does.
void SImageImportForm::applyRatio(float ratio)
{
    slotList->setThumbnailRatio(ratio);
    imageList->setThumbnailRatio(ratio);
}

// One window serves every run, so title, range, text and value are set again each time; otherwise
// the last run's value would show at the start of the next. The dialog argument counts only when
// the window is made. show returns at once and the caller goes on with its work.
void SImageImportForm::startProgress(QDialog* dialog, const QString& title)
{
    if (!progress)
        progress = new CUIProgressDialog(dialog); // the dialog owns it
    progress->setWindowTitle(title);
    progress->setMinimum(0);
    progress->setMaximum(100);
    progress->setText(QString());
    progress->setEscapeCancels(false);
    progress->setValue(0);
    progress->show();
}

// Ignored until startProgress has made the window. For 40 the text reads "Job progress (40%)"
// where the words are not translated.
void SImageImportForm::showProgress(int percent)
{
    if (!progress)
        return;
    progress->setText(QStringLiteral("%1 (%2%)").arg(msg("Job progress")).arg(percent));
    progress->setValue(percent);
}

// Closes the window but keeps the pointer, so the next startProgress uses it again. Without an
// earlier start it does nothing.
void SImageImportForm::finishProgress()
{
    if (progress)
        progress->close();
}
