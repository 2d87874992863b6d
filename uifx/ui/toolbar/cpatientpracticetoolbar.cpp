/*
 * Builds one of two button rows, for the patient list or the practice schedule, by the mode set
 * before the build. Both use bar id 1 and the name "Patient", and both number their buttons from
 * 0. A button id therefore has a meaning only together with the mode: 3 is Delete Patient in one
 * row and Print in the other.
 */
#include "cpatientpracticetoolbar.h"

#include "toolbarbuttons.h"

#include <QLabel>

namespace {

// Makes a new label on each call, since one widget can stand in only one place on a bar.
QLabel* makeDivider(QWidget* parent)
{
    auto* divider = new QLabel(parent); // the tool bar takes it over in insertWidget
    divider->setPixmap(QPixmap(QStringLiteral(":/images/res/divider_toolbar.png")));
    return divider;
}

} // namespace

CPatientPracticeToolBar::CPatientPracticeToolBar(IEventHandler* pHandler, QWidget* parent, int nToolBarIds)
    : CUIFXToolBarContainer(pHandler, parent, nToolBarIds)
{
}

CPatientPracticeToolBar::~CPatientPracticeToolBar() = default;

CUIFXToolBarEx* CPatientPracticeToolBar::createToolBar(int nToolBarId)
{
    if (nToolBarId != 1)
        return nullptr;
    // The mode is read during the build, so a bar that already exists keeps its row when the mode
    // changes.
    if (m_bPracticeMode) {
        static const SToolBarButton buttons[] = {
            {eScheduleAdd, "btn_scheduleadd", QT_TRANSLATE_NOOP("messages", "Add Schedule"), false, false},
            {eScheduleEdit, "btn_scheduleedit", QT_TRANSLATE_NOOP("messages", "Edit Schedule"), false, false},
            {eScheduleDelete, "btn_scheduledelete", QT_TRANSLATE_NOOP("messages", "Delete Schedule"), false, false},
            {ePrint, "btn_print", QT_TRANSLATE_NOOP("messages", "Print"), false, false}};
        // The count, 4 here and 8 for the patient row, must match the rows of its table.
        CUIFXToolBar* bar = buildToolBar(this, QStringLiteral("Patient"), buttons, 4);
        bar->insertWidget(bar->findAction(ePrint), makeDivider(this));
        return bar;
    }
    static const SToolBarButton buttons[] = {
        {ePatientAdd, "btn_patientadd", QT_TRANSLATE_NOOP("messages", "Add Patient"), false, false},
        {ePatientEdit, "btn_patientedit", QT_TRANSLATE_NOOP("messages", "Edit Patient"), false, false},
        {eHidePatientInfo, "btn_hidepatientinfo", QT_TRANSLATE_NOOP("messages", "Hide Patient Information"), false, false},
        {ePatientDelete, "btn_patientdelete", QT_TRANSLATE_NOOP("messages", "Delete Patient"), false, false},
        {ePatientImport, "btn_patientimport", QT_TRANSLATE_NOOP("messages", "Import Patient"), false, false},
        {ePatientExport, "btn_patientexport", QT_TRANSLATE_NOOP("messages", "Export Patient"), false, false},
        {eExportPrivacy, "btn_exportprivacy", QT_TRANSLATE_NOOP("messages", "Export Patient Information"), false, false},
        {eRecordsetAdd, "btn_recordsetadd", QT_TRANSLATE_NOOP("messages", "Add Recordset"), false, false},
    };
    CUIFXToolBar* bar = buildToolBar(this, QStringLiteral("Patient"), buttons, 8);
    // Splits the eight buttons into groups of four, three and one.
    for (int before : {ePatientImport, eRecordsetAdd})
        bar->insertWidget(bar->findAction(before), makeDivider(this));
    return bar;
}
