#include "ccontrolitemlayoutlist.h"

#include "clayoutnamedialog.h"
#include "clclayoutitem.h"
#include "clctableitemcheckbox.h"
#include "cuifxmessagedialog.h"
#include "hub/ccommonstore.h"
#include "itemform.h"
#include "logsink.h"
#include "settingfile.h"
#include "settings/csettingdata.h"
#include "settings/csharingsettingdata.h"
#include "translation.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>

namespace kalvora {

namespace {

QPushButton* makeButton(QWidget* parent, const char* name, const char* text)
{
    auto* button = new QPushButton(msg(text), parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedHeight(26);
    return button;
}

} // namespace

CControlitemLayoutList::CControlitemLayoutList(QWidget* parent, ILayoutEditor* editor)
    : CUIFXControlPanelitem(parent)
    , m_pEditor(editor)
{
    setObjectName(QStringLiteral("CControlitemLayoutList"));
    resize(240, 300);
    setFixedWidth(240);
    QGridLayout* grid = buildItemPanel(this);
    QWidget* panel = grid->parentWidget();

    m_pTable = new QTableWidget(0, 2, panel);
    m_pTable->setObjectName(QStringLiteral("tbwControlLMLayoutList"));
    m_pTable->setHorizontalHeaderLabels({msg("Show"), msg("Name")});
    m_pTable->verticalHeader()->hide();
    m_pTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pTable->setShowGrid(false);
    m_pTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pTable->setContextMenuPolicy(Qt::CustomContextMenu);
    m_pTable->setColumnWidth(0, 50);
    grid->addWidget(m_pTable, 0, 0);
    m_pBtnAdd = makeButton(panel, "btnControlLMLayoutAdd", "Add Layout");
    m_pBtnEdit = makeButton(panel, "btnControlLMLayoutEdit", "Edit");
    m_pBtnSave = makeButton(panel, "btnControlLMLayoutSave", "Save");
    grid->addWidget(m_pBtnAdd, 1, 0);
    grid->addWidget(m_pBtnEdit, 2, 0);
    grid->addWidget(m_pBtnSave, 3, 0);

    connect(m_pBtnAdd, &QPushButton::clicked, this, &CControlitemLayoutList::signalClickAddLayout);
    connect(m_pBtnEdit, &QPushButton::clicked, this, &CControlitemLayoutList::signalClickEditLayout);
    connect(m_pBtnSave, &QPushButton::clicked, this, &CControlitemLayoutList::signalClickSaveLayout);
    connect(m_pTable, &QTableWidget::itemSelectionChanged, this, &CControlitemLayoutList::slotLayoutSelectionChanged);
    connect(m_pTable, &QTableWidget::customContextMenuRequested, this,
            &CControlitemLayoutList::slotLayoutItemContextMenu);
}

void CControlitemLayoutList::setLayouts(const QVector<CLCLayoutItem*>& layouts, bool bRefill)
{
    m_layouts = layouts;
    if (!bRefill)
        return;
    {
        const QSignalBlocker blocker(m_pTable);
        m_pTable->clear();
        m_pTable->setRowCount(0);
        m_nSelectedRow = -1;
        m_pTable->setHorizontalHeaderLabels({msg("Show"), msg("Name")});
        for (CLCLayoutItem* layout : qAsConst(m_layouts))
            appendRow(layout, false);
    }
    if (m_nSelectedRow < 0 && !m_layouts.isEmpty())
        m_pTable->setCurrentCell(0, 0);
}

void CControlitemLayoutList::addLayout(CLCLayoutItem* layout, bool bSelect)
{
    if (!layout)
        return;
    m_layouts.append(layout);
    appendRow(layout, bSelect);
}

void CControlitemLayoutList::appendRow(CLCLayoutItem* layout, bool bSelect)
{
    const int row = m_pTable->rowCount();
    m_pTable->insertRow(row);
    auto* name = new QTableWidgetItem(layout->getName());
    name->setTextAlignment(Qt::AlignCenter);
    name->setFlags(name->flags() & ~Qt::ItemIsEditable);
    m_pTable->setItem(row, 1, name);
    // Built-in, default and favourite layouts are always shown.
    auto* show = new CLCTableItemCheckbox(row, layout->isVisible(), m_pTable);
    show->setEnabled(layout->isCustom() && !layout->isDefault() && !layout->isFavorite());
    m_pTable->setCellWidget(row, 0, show);
    connect(show, &CLCTableItemCheckbox::signalCheckStateChange, this,
            &CControlitemLayoutList::slotLayoutShowStateChange);
    if (bSelect) {
        m_nSelectedRow = row;
        m_pTable->setCurrentCell(row, 1);
    }
}

bool CControlitemLayoutList::removeLayout(CLCLayoutItem* layout)
{
    const int row = m_layouts.indexOf(layout);
    if (row < 0)
        return false;
    {
        const QSignalBlocker blocker(m_pTable);
        m_pTable->removeRow(row);
    }
    m_layouts.removeAt(row);
    // The check boxes report their row: renumber those below.
    for (int r = row; r < m_pTable->rowCount(); ++r) {
        auto* old = qobject_cast<CLCTableItemCheckbox*>(m_pTable->cellWidget(r, 0));
        auto* show = new CLCTableItemCheckbox(r, m_layouts.at(r)->isVisible(), m_pTable);
        show->setEnabled(old ? old->isEnabled() : false);
        m_pTable->setCellWidget(r, 0, show);
        connect(show, &CLCTableItemCheckbox::signalCheckStateChange, this,
                &CControlitemLayoutList::slotLayoutShowStateChange);
    }
    if (m_nSelectedRow >= m_layouts.size())
        m_nSelectedRow = m_layouts.size() - 1;
    return true;
}

bool CControlitemLayoutList::renameLayout(CLCLayoutItem* layout)
{
    const int row = m_layouts.indexOf(layout);
    if (row < 0 || !m_pTable->item(row, 1))
        return false;
    m_pTable->item(row, 1)->setText(layout->getName());
    return true;
}

QString CControlitemLayoutList::storedName(const CLCLayoutItem* layout)
{
    return layout->isCustom() ? QStringLiteral("Custom/%1").arg(layout->getFileName()) : layout->getFileName();
}

QList<QString> CControlitemLayoutList::getFavoriteLayoutNames() const
{
    QList<QString> names;
    for (const CLCLayoutItem* layout : m_layouts) {
        if (layout->isFavorite())
            names.append(storedName(layout));
    }
    return names;
}

QString CControlitemLayoutList::getDefaultLayoutName() const
{
    for (const CLCLayoutItem* layout : m_layouts) {
        if (layout->isDefault())
            return storedName(layout);
    }
    return QStringLiteral("VWR_Frame1x2.lay");
}

bool CControlitemLayoutList::saveFavoritesAndDefault()
{
    CSettingData* settings = CCommonstore::getInstance().getSettingData();
    if (!settings)
        return false;
    CSharingSettingData::CEnvironment* environment = settings->getSharingSettingData()->getEnvironment();
    environment->setFavoriteLayout(getFavoriteLayoutNames());
    environment->setDefaultLayoutViewer(getDefaultLayoutName());
    return writeSettingFiles();
}

void CControlitemLayoutList::slotLayoutShowStateChange(int row, bool bChecked)
{
    if (row >= 0 && row < m_layouts.size())
        m_layouts.at(row)->setVisible(bChecked);
}

void CControlitemLayoutList::slotLayoutSelectionChanged()
{
    const int row = m_pTable->currentRow();
    if (row < 0 || row == m_nSelectedRow)
        return;
    if (m_pEditor && m_pEditor->isEditing() && !m_pEditor->confirmSaveChanges()) {
        const QSignalBlocker blocker(m_pTable);
        m_pTable->selectRow(qMin(m_nSelectedRow, m_pTable->rowCount() - 1));
        return;
    }
    m_nSelectedRow = qMin(row, m_layouts.size() - 1);
    if (m_nSelectedRow >= 0)
        emit signalSelectLayout(m_layouts.at(m_nSelectedRow));
}

void CControlitemLayoutList::showEvent(QShowEvent* event)
{
    CUIFXControlPanelitem::showEvent(event);
    m_pTable->setColumnWidth(1, m_pTable->width() - style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 52);
    if (m_pTable->currentRow() >= 0)
        return;
    for (int row = 0; row < m_layouts.size(); ++row) {
        if (m_layouts.at(row)->isDefault()) {
            m_pTable->setCurrentCell(row, 1);
            return;
        }
    }
}

void CControlitemLayoutList::slotLayoutItemContextMenu(const QPoint& pos)
{
    const int row = m_pTable->rowAt(pos.y());
    if (row < 0 || row >= m_layouts.size() || !m_layouts.at(row)->isCustom())
        return;
    CLCLayoutItem* layout = m_layouts.at(row);
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("ContextMenu"));
    QAction* rename = menu.addAction(msg("Rename"));
    QAction* remove = menu.addAction(msg("Delete"));
    QAction* chosen = menu.exec(m_pTable->viewport()->mapToGlobal(pos));
    const bool listed = layout->isFavorite() || layout->isDefault();
    if (chosen == rename) {
        CLayoutNameDialog dialog(CLayoutNameDialog::eRename, this);
        dialog.setLayoutNames(m_layouts, layout->getName());
        if (dialog.exec() != QDialog::Accepted)
            return;
        emit signalRenameLayout(layout, dialog.getLayoutName());
        if (listed)
            saveFavoritesAndDefault();
    } else if (chosen == remove) {
        Logsink::GetInstance().Log("CLCLayout", Logsink::Debug, QStringLiteral("Delete Layout."));
        if (showMessageBox(msg("NOTICE"), msg("Delete the layout?"), 4, this, true, true) != 1)
            return;
        emit signalDeleteLayout(layout);
        if (listed)
            saveFavoritesAndDefault();
    }
}

} // namespace kalvora
