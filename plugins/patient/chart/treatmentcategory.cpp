#include "treatmentcategory.h"

#include "transfer/cblockingcall.h"
#include "transfer/cservercopyguard.h"
#include "zezedor/cgettreatmentcategories.h"
#include "zezedor/cputtreatmentcategories.h"
#include "chttpclient.h"
#include "cuifxmessagedialog.h"
#include "cwaits.h"
#include "hub/ccommonstore.h"
#include "logsink.h"
#include "patienthelpers.h"
#include "translation.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegExpValidator>
#include <QSpacerItem>
#include <QStyleOptionGraphicsItem>
#include <QStyledItemDelegate>
#include <QTreeView>

using kpquellarclient::zezedor::STreatmentCategory;

namespace {

const char* const kPatient = "Patient";

using kalvora::msg;

int categoryWait()
{
    return kalvora::CWaits::get("CATEGORIES", kalvora::CWaits::kTransfer);
}

// The practice's tree; false when it could not be had (not sent, no answer in
// time, or an answer that is no success).
bool fetchCategories(QVector<STreatmentCategory>* out)
{
    auto* request = new kpquellarclient::zezedor::CGetTreatmentCategories(
        kalvora::CCommonstore::getInstance().getHttpClient());
    bool notSent = false;
    const int result = kalvora::CBlockingCall::execute(
        request, QStringLiteral("CGetTreatmentCategories"), categoryWait(),
        [request, out](bool ok, int networkError, int errorCode) {
            if (ok) {
                Logsink::GetInstance().Log(kPatient, Logsink::Info,
                                           QStringLiteral("Fetch Treatment Category succeeded: %1")
                                               .arg(request->categories.size()));
                *out = request->categories;
            } else {
                Logsink::GetInstance().Log(
                    kPatient, Logsink::Info,
                    QStringLiteral("API Error: QNetworkReply::NetworkError (%1), Error Code (%2)")
                        .arg(networkError)
                        .arg(errorCode));
            }
        },
        &notSent);
    if (notSent)
        Logsink::GetInstance().Log(kPatient, Logsink::Critical, QStringLiteral("Failed to fetch Treatment Category."));
    return result == 0;
}

bool putCategories(const QVector<STreatmentCategory>& categories)
{
    auto* request = new kpquellarclient::zezedor::CPutTreatmentCategories(
        kalvora::CCommonstore::getInstance().getHttpClient());
    request->categories = categories;
    bool notSent = false;
    const int result = kalvora::CBlockingCall::execute(
        request, QStringLiteral("CPutTreatmentCategories"), categoryWait(),
        [](bool ok, int networkError, int errorCode) {
            if (ok)
                Logsink::GetInstance().Log(kPatient, Logsink::Info, QStringLiteral("Update Treatment Category succeeded"));
            else
                Logsink::GetInstance().Log(
                    kPatient, Logsink::Info,
                    QStringLiteral("API Error: QNetworkReply::NetworkError (%1), Error Code (%2)")
                        .arg(networkError)
                        .arg(errorCode));
        },
        &notSent);
    if (notSent)
        Logsink::GetInstance().Log(kPatient, Logsink::Critical, QStringLiteral("Failed to update Treatment Category."));
    return result == 0;
}

QJsonArray json(const QVector<STreatmentCategory>& nodes)
{
    return kpquellarclient::zezedor::treatmentCategoriesToJson(nodes);
}

bool sameNode(const STreatmentCategory& a, const STreatmentCategory& b)
{
    return json({a}) == json({b});
}

STreatmentCategory plainNode(const STreatmentCategoryEdit& edit)
{
    STreatmentCategory node;
    node.name = edit.name;
    node.visible = edit.visible;
    node.userAdded = edit.userAdded;
    for (const STreatmentCategoryEdit& child : edit.children)
        node.children.append(plainNode(child));
    return node;
}

// Whether the category is still the one read, all below it too.
bool unchanged(const STreatmentCategoryEdit& edit, const STreatmentCategory& read)
{
    if (edit.name != read.name || edit.visible != read.visible || edit.userAdded != read.userAdded
        || edit.children.size() != read.children.size())
        return false;
    for (int i = 0; i < edit.children.size(); ++i) {
        if (edit.children.at(i).readName != read.children.at(i).name
            || !unchanged(edit.children.at(i), read.children.at(i)))
            return false;
    }
    return true;
}

const STreatmentCategory* byName(const QVector<STreatmentCategory>& nodes, const QString& name)
{
    for (const STreatmentCategory& node : nodes) {
        if (node.name == name)
            return &node;
    }
    return nullptr;
}

// One level of the tree: what was changed here since `read` (categories
// added, removed, renamed, shown or hidden) put onto the server's `now`.
// A category both workstations changed sets *clash and is taken from here
// with `mine`, else from the server.
QVector<STreatmentCategory> mergeCategories(const QVector<STreatmentCategory>& read,
                                            const QVector<STreatmentCategoryEdit>& edits,
                                            const QVector<STreatmentCategory>& now, bool mine, bool* clash)
{
    QVector<STreatmentCategory> merged;
    QVector<bool> named; // the category's name was given here
    const auto editOf = [&edits](const QString& readName) -> const STreatmentCategoryEdit* {
        for (const STreatmentCategoryEdit& edit : edits) {
            if (!edit.readName.isEmpty() && edit.readName == readName)
                return &edit;
        }
        return nullptr;
    };
    for (const STreatmentCategory& there : now) {
        const STreatmentCategory* before = byName(read, there.name);
        const STreatmentCategoryEdit* edit = before ? editOf(before->name) : nullptr;
        if (!before) {
            // Added there.
            merged.append(there);
            named.append(false);
        } else if (!edit) {
            // Removed here: one changed there since is a clash.
            if (!sameNode(there, *before)) {
                *clash = true;
                if (!mine) {
                    merged.append(there);
                    named.append(false);
                }
            }
        } else {
            STreatmentCategory node = there;
            node.name = edit->name;
            if (edit->visible != before->visible)
                node.visible = edit->visible;
            node.children = mergeCategories(before->children, edit->children, there.children, mine, clash);
            merged.append(node);
            named.append(edit->name != before->name);
        }
    }
    // Kept (or changed) here, gone there: a change here is a clash.
    for (const STreatmentCategoryEdit& edit : edits) {
        const STreatmentCategory* before = edit.readName.isEmpty() ? nullptr : byName(read, edit.readName);
        if (!before || byName(now, before->name) || unchanged(edit, *before))
            continue;
        *clash = true;
        if (mine) {
            merged.append(plainNode(edit));
            named.append(true);
        }
    }
    // Added here: in front, as the dialog adds them.
    int at = 0;
    for (const STreatmentCategoryEdit& edit : edits) {
        if (!edit.readName.isEmpty())
            continue;
        merged.insert(at, plainNode(edit));
        named.insert(at, true);
        ++at;
    }
    // One name given on both workstations: the same category, the same
    // unless they differ.
    for (int i = 0; i < merged.size(); ++i) {
        for (int j = merged.size() - 1; j > i; --j) {
            if (merged.at(j).name != merged.at(i).name)
                continue;
            const bool same = sameNode(merged.at(i), merged.at(j));
            *clash = *clash || !same;
            // Of the two, the one given here goes when the other is kept.
            const int drop = same || mine ? (named.at(j) ? i : j) : (named.at(j) ? j : i);
            merged.remove(drop);
            named.remove(drop);
            if (drop == i) {
                --i;
                break;
            }
        }
    }
    return merged;
}

// The frame of the category dialogs: centre widget over the button box.
QGridLayout* buildFrame(QDialog* dialog, QDialogButtonBox** buttonBox, QDialogButtonBox::StandardButtons buttons,
                        const QString& innerName)
{
    auto* grid = new QGridLayout(dialog);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(0);
    grid->setContentsMargins(6, 6, 6, 0);
    auto* center = new QWidget(dialog);
    center->setObjectName(QStringLiteral("wdgDialogCenter"));
    grid->addWidget(center, 0, 0);
    auto* grid3 = new QGridLayout(center);
    grid3->setObjectName(QStringLiteral("gridLayout_3"));
    grid3->setSpacing(0);
    grid3->setContentsMargins(0, 0, 0, 0);
    auto* inner = new QGridLayout;
    inner->setObjectName(innerName);
    inner->setSpacing(0);
    grid3->addLayout(inner, 0, 0);
    *buttonBox = new QDialogButtonBox(dialog);
    (*buttonBox)->setObjectName(QStringLiteral("buttonBox"));
    (*buttonBox)->setFixedHeight(46);
    (*buttonBox)->setOrientation(Qt::Horizontal);
    (*buttonBox)->setStandardButtons(buttons);
    (*buttonBox)->setCenterButtons(true);
    grid->addWidget(*buttonBox, 1, 0);
    return inner;
}

void warn(QWidget* parent, const QString& text)
{
    kalvora::showMessageBox(msg("WARNING"), text, 2, parent);
}

} // namespace

namespace kalvora {

void selectComboText(QComboBox* combo, const QString& text)
{
    if (!combo)
        return;
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i) == text) {
            combo->setCurrentIndex(i);
            return;
        }
    }
    combo->addItem(text);
    combo->setCurrentIndex(combo->count() - 1);
}

} // namespace kalvora

// --- item -------------------------------------------------------------------------

CChartItemTreatmentCategory::CChartItemTreatmentCategory(QGraphicsItem* parent)
    : CChartItemLabel(parent)
{
    setType(eTypeTreatmentCategory);
    setFlags(ItemIsMovable | ItemIsSelectable | ItemSendsGeometryChanges);
    setFontPointSize(12);
    setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    setFillColor(QColor(QStringLiteral("#f2f2f2")));
    setFillOpacity(1);
}

QString CChartItemTreatmentCategory::getTypeName() const
{
    return msg("Treatment Category");
}

bool CChartItemTreatmentCategory::isEmpty() const
{
    return m_strCategory1.isEmpty() && m_strCategory2.isEmpty() && m_strCategory3.isEmpty();
}

void CChartItemTreatmentCategory::setCategories(const QString& category1, const QString& category2,
                                                const QString& category3)
{
    m_strCategory1 = category1;
    m_strCategory2 = category2;
    m_strCategory3 = category3;
    QString text = category1;
    if (!category1.isEmpty() && !category2.isEmpty()) {
        text += QStringLiteral(" > ") + category2;
        if (!category3.isEmpty())
            text += QStringLiteral(" > ") + category3;
    }
    setText(text);
    setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
}

void CChartItemTreatmentCategory::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    if (option && !(option->state & (QStyle::State_Selected | QStyle::State_MouseOver))) {
        painter->save();
        QColor fill = getFillColor();
        fill.setAlphaF(qBound(0.0, getFillOpacity(), 1.0));
        painter->setBrush(fill);
        if (getBorderStyle() == 0 || getBorderWidth() <= 0) {
            painter->setPen(Qt::NoPen);
        } else {
            QColor stroke = getBorderColor();
            stroke.setAlphaF(qBound(0.0, getBorderOpacity(), 1.0));
            painter->setPen(QPen(stroke, getBorderWidth(), Qt::PenStyle(getBorderStyle())));
        }
        painter->drawRect(mapRectFromScene(getRect()));
        painter->restore();
    }
    CChartItemLabel::paint(painter, option, widget);
}

// --- category dialog ----------------------------------------------------------------

CChartCategoryDialog::CChartCategoryDialog(QWidget* parent)
    : CUIFXDialogBase(parent)
{
    setObjectName(QStringLiteral("CChartCategoryDialog"));
    resize(304, 242);
    setFixedWidth(304);
    QGridLayout* inner = buildFrame(this, &m_pButtonBox, QDialogButtonBox::Ok | QDialogButtonBox::Cancel,
                                    QStringLiteral("gridCenter_1"));
    inner->setHorizontalSpacing(20);
    inner->setVerticalSpacing(0);
    inner->setContentsMargins(20, 12, 20, 16);
    auto* delegate = new QStyledItemDelegate(this);
    for (int level = 0; level < 3; ++level) {
        m_pLabel[level] = new QLabel(this);
        m_pLabel[level]->setObjectName(QStringLiteral("lblTreatmentCategory_%1").arg(level + 1));
        m_pLabel[level]->setFixedHeight(24);
        m_pLabel[level]->setText(msg("Category") + QStringLiteral(" %1").arg(level + 1));
        inner->addWidget(m_pLabel[level], level * 3, 0);
        m_pList[level] = new QComboBox(this);
        m_pList[level]->setObjectName(QStringLiteral("cmbTreatmentCategory_%1").arg(level + 1));
        m_pList[level]->setFixedHeight(26);
        m_pList[level]->setItemDelegate(delegate);
        inner->addWidget(m_pList[level], level * 3 + 1, 0);
        if (level < 2)
            inner->addItem(new QSpacerItem(20, 6, QSizePolicy::Minimum, QSizePolicy::Fixed), level * 3 + 2, 0);
    }
    setWindowTitle(msg("Treatment Category"));
    translateButtonBox(m_pButtonBox);

    m_bLoaded = fetchTreatmentCategories();
    if (!m_bLoaded)
        warn(this, msg("The treatment categories could not be read from the server."));
    for (const STreatmentCategory& category : m_vecCategory) {
        if (category.visible)
            m_pList[0]->addItem(category.name);
    }
    if (m_pList[0]->count() > 0)
        m_pList[0]->setCurrentIndex(0);
    updateOk();
    connect(m_pButtonBox, &QDialogButtonBox::clicked, this, &CChartCategoryDialog::slotClickedButtonBox);
    connect(m_pList[0], &QComboBox::currentTextChanged, this, &CChartCategoryDialog::slotCmbTreatmentCategory1);
    connect(m_pList[1], &QComboBox::currentTextChanged, this, &CChartCategoryDialog::slotCmbTreatmentCategory2);
}

bool CChartCategoryDialog::fetchTreatmentCategories()
{
    return fetchCategories(&m_vecCategory);
}

void CChartCategoryDialog::updateOk()
{
    if (QPushButton* ok = m_pButtonBox->button(QDialogButtonBox::Ok))
        ok->setEnabled(!m_pList[0]->currentText().isEmpty());
}

void CChartCategoryDialog::slotCmbTreatmentCategory1(const QString& text)
{
    m_pList[1]->clear();
    for (const STreatmentCategory& category : m_vecCategory) {
        if (category.name != text)
            continue;
        for (const STreatmentCategory& child : category.children) {
            if (child.visible)
                m_pList[1]->addItem(child.name);
        }
        if (m_pList[1]->count() > 0)
            m_pList[1]->setCurrentIndex(0);
    }
    updateOk();
}

void CChartCategoryDialog::slotCmbTreatmentCategory2(const QString& text)
{
    m_pList[2]->clear();
    for (const STreatmentCategory& category : m_vecCategory) {
        if (category.name != m_pList[0]->currentText())
            continue;
        for (const STreatmentCategory& child : category.children) {
            if (child.name != text)
                continue;
            for (const STreatmentCategory& grandchild : child.children) {
                if (grandchild.visible)
                    m_pList[2]->addItem(grandchild.name);
            }
            if (m_pList[2]->count() > 0)
                m_pList[2]->setCurrentIndex(0);
        }
    }
}

void CChartCategoryDialog::setCategory1(const QString& text)
{
    m_strCategory1 = text;
    {
        const QSignalBlocker blocker(m_pList[0]);
        kalvora::selectComboText(m_pList[0], text);
    }
    slotCmbTreatmentCategory1(text);
}

void CChartCategoryDialog::setCategory2(const QString& text)
{
    m_strCategory2 = text;
    {
        const QSignalBlocker blocker(m_pList[1]);
        kalvora::selectComboText(m_pList[1], text);
    }
    slotCmbTreatmentCategory2(text);
}

void CChartCategoryDialog::setCategory3(const QString& text)
{
    m_strCategory3 = text;
    kalvora::selectComboText(m_pList[2], text);
}

void CChartCategoryDialog::slotClickedButtonBox(QAbstractButton* button)
{
    if (m_pButtonBox->buttonRole(button) != QDialogButtonBox::AcceptRole) {
        reject();
        return;
    }
    m_strCategory1 = m_pList[0]->currentText();
    m_strCategory2 = m_pList[1]->currentText();
    m_strCategory3 = m_pList[2]->currentText();
    accept();
}

// --- model ----------------------------------------------------------------------------

CTreatmentCategoryItem::CTreatmentCategoryItem(const QVector<QVariant>& data, CTreatmentCategoryItem* parent)
    : m_vecItemData(data)
    , m_pParentItem(parent)
{
}

CTreatmentCategoryItem::~CTreatmentCategoryItem()
{
    qDeleteAll(m_vecChildItems);
}

int CTreatmentCategoryItem::row() const
{
    return m_pParentItem ? m_pParentItem->m_vecChildItems.indexOf(const_cast<CTreatmentCategoryItem*>(this)) : 0;
}

int CTreatmentCategoryItem::ancestorCount() const
{
    int count = 0;
    for (const CTreatmentCategoryItem* item = m_pParentItem; item; item = item->m_pParentItem)
        ++count;
    return count;
}

CTreatmentCategoryDataModel::CTreatmentCategoryDataModel(const QVector<STreatmentCategory>& categories,
                                                         QObject* parent)
    : QAbstractItemModel(parent)
    , m_pRootItem(new CTreatmentCategoryItem({msg("Show"), msg("Category"), QString()}, nullptr))
{
    setupModelData(categories);
}

CTreatmentCategoryDataModel::~CTreatmentCategoryDataModel()
{
    delete m_pRootItem;
}

void CTreatmentCategoryDataModel::setupModelData(const QVector<STreatmentCategory>& categories)
{
    auto* top = new CTreatmentCategoryItem({true, msg("Treatment Category"), false}, m_pRootItem);
    m_pRootItem->m_vecChildItems.append(top);
    std::function<void(const QVector<STreatmentCategory>&, CTreatmentCategoryItem*, int)> add =
        [&add](const QVector<STreatmentCategory>& nodes, CTreatmentCategoryItem* parent, int level) {
            for (const STreatmentCategory& node : nodes) {
                auto* item = new CTreatmentCategoryItem({node.visible, node.name, node.userAdded}, parent);
                item->m_strReadName = node.name;
                parent->m_vecChildItems.append(item);
                if (level < 3)
                    add(node.children, item, level + 1);
                else
                    item->m_vecHiddenChildren = node.children;
            }
        };
    add(categories, top, 1);
}

CTreatmentCategoryItem* CTreatmentCategoryDataModel::itemOf(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<CTreatmentCategoryItem*>(index.internalPointer()) : m_pRootItem;
}

QModelIndex CTreatmentCategoryDataModel::index(int row, int column, const QModelIndex& parent) const
{
    if (parent.isValid() && parent.column() != 0)
        return {};
    CTreatmentCategoryItem* parentItem = itemOf(parent);
    if (row < 0 || column < 0 || row >= parentItem->m_vecChildItems.size())
        return {};
    return createIndex(row, column, parentItem->m_vecChildItems.at(row));
}

QModelIndex CTreatmentCategoryDataModel::parent(const QModelIndex& index) const
{
    if (!index.isValid())
        return {};
    CTreatmentCategoryItem* parentItem = itemOf(index)->m_pParentItem;
    if (!parentItem || parentItem == m_pRootItem)
        return {};
    return createIndex(parentItem->row(), 0, parentItem);
}

int CTreatmentCategoryDataModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() && parent.column() != 0)
        return 0;
    return itemOf(parent)->m_vecChildItems.size();
}

int CTreatmentCategoryDataModel::columnCount(const QModelIndex&) const
{
    return 2;
}

QVariant CTreatmentCategoryDataModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const CTreatmentCategoryItem* item = itemOf(index);
    if (index.column() == 0) {
        if (role == Qt::CheckStateRole)
            return item->m_vecItemData.value(0).toBool() ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return item->m_vecItemData.value(index.column());
    return {};
}

void CTreatmentCategoryDataModel::setVisibleBelow(CTreatmentCategoryItem* item, bool visible)
{
    item->m_vecItemData[0] = visible;
    for (CTreatmentCategoryItem* child : item->m_vecChildItems)
        setVisibleBelow(child, visible);
}

bool CTreatmentCategoryDataModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid())
        return false;
    CTreatmentCategoryItem* item = itemOf(index);
    if (role == Qt::CheckStateRole && index.column() == 0) {
        setVisibleBelow(item, !item->m_vecItemData.value(0).toBool());
        emit dataChanged(index, index, {Qt::CheckStateRole});
        emit layoutChanged();
        return true;
    }
    if (role == Qt::EditRole) {
        if (index.column() >= item->m_vecItemData.size())
            return false;
        item->m_vecItemData[index.column()] = value;
        emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
        return true;
    }
    return false;
}

QVariant CTreatmentCategoryDataModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_pRootItem->m_vecItemData.value(section);
    return {};
}

bool CTreatmentCategoryDataModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                                                int role)
{
    if (role != Qt::EditRole || orientation != Qt::Horizontal || section < 0 ||
        section >= m_pRootItem->m_vecItemData.size())
        return false;
    m_pRootItem->m_vecItemData[section] = value;
    emit headerDataChanged(orientation, section, section);
    return true;
}

bool CTreatmentCategoryDataModel::insertRows(int position, int count, const QModelIndex& parent)
{
    CTreatmentCategoryItem* parentItem = itemOf(parent);
    if (position < 0 || position > parentItem->m_vecChildItems.size() || count <= 0)
        return false;
    beginInsertRows(parent, position, position + count - 1);
    for (int i = 0; i < count; ++i) {
        parentItem->m_vecChildItems.insert(
            position, new CTreatmentCategoryItem(QVector<QVariant>(m_pRootItem->m_vecItemData.size()), parentItem));
    }
    endInsertRows();
    return true;
}

bool CTreatmentCategoryDataModel::removeRows(int position, int count, const QModelIndex& parent)
{
    CTreatmentCategoryItem* parentItem = itemOf(parent);
    if (position < 0 || count <= 0 || position + count > parentItem->m_vecChildItems.size())
        return false;
    beginRemoveRows(parent, position, position + count - 1);
    for (int i = 0; i < count; ++i)
        delete parentItem->m_vecChildItems.takeAt(position);
    endRemoveRows();
    return true;
}

bool CTreatmentCategoryDataModel::insertColumns(int position, int count, const QModelIndex& parent)
{
    if (position < 0 || position > m_pRootItem->m_vecItemData.size() || count <= 0)
        return false;
    beginInsertColumns(parent, position, position + count - 1);
    std::function<void(CTreatmentCategoryItem*)> insert = [&](CTreatmentCategoryItem* item) {
        for (int i = 0; i < count; ++i)
            item->m_vecItemData.insert(position, QVariant());
        for (CTreatmentCategoryItem* child : item->m_vecChildItems)
            insert(child);
    };
    insert(m_pRootItem);
    endInsertColumns();
    return true;
}

bool CTreatmentCategoryDataModel::removeColumns(int position, int count, const QModelIndex& parent)
{
    if (position < 0 || count <= 0 || position + count > m_pRootItem->m_vecItemData.size())
        return false;
    beginRemoveColumns(parent, position, position + count - 1);
    std::function<void(CTreatmentCategoryItem*)> remove = [&](CTreatmentCategoryItem* item) {
        item->m_vecItemData.remove(position, qMin(count, item->m_vecItemData.size() - position));
        for (CTreatmentCategoryItem* child : item->m_vecChildItems)
            remove(child);
    };
    remove(m_pRootItem);
    endRemoveColumns();
    if (m_pRootItem->m_vecItemData.isEmpty())
        removeRows(0, m_pRootItem->m_vecChildItems.size());
    return true;
}

Qt::ItemFlags CTreatmentCategoryDataModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (index.column() == 0)
        return Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

QModelIndex CTreatmentCategoryDataModel::addCategory(const QModelIndex& parent, const STreatmentCategory& category)
{
    const QModelIndex parentIndex = parent.isValid() ? parent.sibling(parent.row(), 0) : parent;
    CTreatmentCategoryItem* parentItem = itemOf(parentIndex);
    for (const CTreatmentCategoryItem* child : parentItem->m_vecChildItems) {
        if (child->m_vecItemData.value(1).toString() == category.name)
            return {};
    }
    if (parentItem->ancestorCount() > 3)
        return {};
    if (!insertRows(0, 1, parentIndex))
        return {};
    const QModelIndex added = index(0, 0, parentIndex);
    CTreatmentCategoryItem* item = itemOf(added);
    item->m_vecItemData = QVector<QVariant>(3);
    setData(added, category.visible, Qt::EditRole);
    setData(index(0, 1, parentIndex), category.name, Qt::EditRole);
    item->m_vecItemData[2] = category.userAdded;
    emit layoutChanged();
    return added;
}

bool CTreatmentCategoryDataModel::renameCategory(const QModelIndex& index, const QString& name)
{
    if (!index.isValid())
        return false;
    CTreatmentCategoryItem* item = itemOf(index);
    const QVariant old = item->m_vecItemData.value(1);
    item->m_vecItemData[1] = QString();
    for (const CTreatmentCategoryItem* sibling : item->m_pParentItem->m_vecChildItems) {
        if (sibling->m_vecItemData.value(1).toString() == name) {
            item->m_vecItemData[1] = old;
            return false;
        }
    }
    item->m_vecItemData[1] = name;
    const QModelIndex nameIndex = index.sibling(index.row(), 1);
    emit dataChanged(nameIndex, nameIndex);
    return true;
}

void CTreatmentCategoryDataModel::removeCategory(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    removeRows(index.row(), 1, index.parent());
    emit layoutChanged();
}

void CTreatmentCategoryDataModel::collectCategories(QVector<STreatmentCategory>& categories) const
{
    categories.clear();
    if (m_pRootItem->m_vecChildItems.isEmpty())
        return;
    std::function<QVector<STreatmentCategory>(const CTreatmentCategoryItem*)> collect =
        [&collect](const CTreatmentCategoryItem* parent) {
            QVector<STreatmentCategory> nodes;
            for (const CTreatmentCategoryItem* item : parent->m_vecChildItems) {
                STreatmentCategory node;
                node.name = item->m_vecItemData.value(1).toString();
                node.visible = item->m_vecItemData.value(0).toBool();
                node.userAdded = item->m_vecItemData.value(2).toBool();
                node.children = item->m_vecChildItems.isEmpty() ? item->m_vecHiddenChildren : collect(item);
                nodes.append(node);
            }
            return nodes;
        };
    categories = collect(m_pRootItem->m_vecChildItems.first());
}

void CTreatmentCategoryDataModel::collectEdits(QVector<STreatmentCategoryEdit>& edits) const
{
    edits.clear();
    if (m_pRootItem->m_vecChildItems.isEmpty())
        return;
    // The categories below the third level are as read.
    std::function<STreatmentCategoryEdit(const STreatmentCategory&)> hidden =
        [&hidden](const STreatmentCategory& node) {
            STreatmentCategoryEdit edit;
            edit.readName = edit.name = node.name;
            edit.visible = node.visible;
            edit.userAdded = node.userAdded;
            for (const STreatmentCategory& child : node.children)
                edit.children.append(hidden(child));
            return edit;
        };
    std::function<QVector<STreatmentCategoryEdit>(const CTreatmentCategoryItem*)> collect =
        [&](const CTreatmentCategoryItem* parent) {
            QVector<STreatmentCategoryEdit> nodes;
            for (const CTreatmentCategoryItem* item : parent->m_vecChildItems) {
                STreatmentCategoryEdit edit;
                edit.readName = item->m_strReadName;
                edit.name = item->m_vecItemData.value(1).toString();
                edit.visible = item->m_vecItemData.value(0).toBool();
                edit.userAdded = item->m_vecItemData.value(2).toBool();
                if (!item->m_vecChildItems.isEmpty()) {
                    edit.children = collect(item);
                } else {
                    for (const STreatmentCategory& child : item->m_vecHiddenChildren)
                        edit.children.append(hidden(child));
                }
                nodes.append(edit);
            }
            return nodes;
        };
    edits = collect(m_pRootItem->m_vecChildItems.first());
}

// --- name dialog ----------------------------------------------------------------------

CChartCategoryAddDialog::CChartCategoryAddDialog(int mode, QWidget* parent)
    : CUIFXDialogBase(parent)
    , m_nMode(mode)
{
    setObjectName(QStringLiteral("CChartCategoryAddDialog"));
    resize(304, 130);
    setFixedWidth(304);
    QGridLayout* inner = buildFrame(this, &m_pButtonBox, QDialogButtonBox::Ok | QDialogButtonBox::Cancel,
                                    QStringLiteral("grlDialogCenter_1"));
    inner->setContentsMargins(20, 12, 20, 16);
    auto* label = new QLabel(msg("Category Name"), this);
    label->setObjectName(QStringLiteral("lblChartCategoryName"));
    label->setFixedHeight(24);
    inner->addWidget(label, 0, 0);
    m_pEdit = new QLineEdit(this);
    m_pEdit->setObjectName(QStringLiteral("edtChartCategoryName"));
    m_pEdit->setFixedHeight(26);
    m_pEdit->setMaxLength(256);
    m_pEdit->setValidator(new QRegExpValidator(kalvora::createValidatorPattern(0, 512), m_pEdit));
    inner->addWidget(m_pEdit, 1, 0);
    setWindowTitle(msg(m_nMode == eAdd ? "Add" : "Rename"));
    translateButtonBox(m_pButtonBox);
    slotTextChanged(QString());
    connect(m_pEdit, &QLineEdit::textChanged, this, &CChartCategoryAddDialog::slotTextChanged);
    connect(m_pButtonBox, &QDialogButtonBox::clicked, this, &CChartCategoryAddDialog::slotClickedButtonBox);
}

void CChartCategoryAddDialog::setCategoryName(const QString& name)
{
    m_strCategoryName = name;
    m_pEdit->setText(name);
}

QString CChartCategoryAddDialog::categoryName() const
{
    return m_pEdit->text().trimmed();
}

void CChartCategoryAddDialog::slotTextChanged(const QString&)
{
    if (QPushButton* ok = m_pButtonBox->button(QDialogButtonBox::Ok))
        ok->setEnabled(!m_pEdit->text().trimmed().isEmpty());
}

void CChartCategoryAddDialog::slotClickedButtonBox(QAbstractButton* button)
{
    m_strCategoryName = categoryName();
    if (m_pButtonBox->buttonRole(button) == QDialogButtonBox::AcceptRole)
        accept();
    else
        reject();
}

// --- setting dialog -------------------------------------------------------------------

CChartCategorySettingDialog::CChartCategorySettingDialog(QWidget* parent)
    : CUIFXDialogBase(parent)
{
    setObjectName(QStringLiteral("CChartCategorySettingDialog"));
    setFixedSize(584, 562);
    QGridLayout* inner =
        buildFrame(this, &m_pButtonBox, QDialogButtonBox::Close, QStringLiteral("grlDialogCenter_1"));
    inner->setHorizontalSpacing(8);
    inner->setVerticalSpacing(0);
    inner->setContentsMargins(20, 16, 20, 16);
    QPushButton** buttons[] = {&m_pAdd, &m_pRename, &m_pDelete};
    const char* names[] = {"btnTreatmentCategoryAdd", "btnTreatmentCategoryRename", "btnTreatmentCategoryDelete"};
    const char* texts[] = {QT_TRANSLATE_NOOP("messages", "Add"), QT_TRANSLATE_NOOP("messages", "Rename"),
                           QT_TRANSLATE_NOOP("messages", "Delete")};
    for (int i = 0; i < 3; ++i) {
        *buttons[i] = new QPushButton(msg(texts[i]), this);
        (*buttons[i])->setObjectName(QString::fromLatin1(names[i]));
        (*buttons[i])->setMinimumSize(120, 26);
        inner->addWidget(*buttons[i], 0, i);
    }
    inner->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 3);
    inner->addItem(new QSpacerItem(20, 8, QSizePolicy::Minimum, QSizePolicy::Fixed), 1, 0);
    m_pView = new QTreeView(this);
    m_pView->setObjectName(QStringLiteral("rtvTreatmentCategory"));
    inner->addWidget(m_pView, 2, 0, 1, 4);
    setWindowTitle(msg("Treatment Category"));
    translateButtonBox(m_pButtonBox);

    if (fetchTreatmentCategories()) {
        createModel();
    } else {
        // Without the practice's tree nothing may be edited: saving would replace it.
        warn(this, msg("The treatment categories could not be read from the server."));
    }
    updateButtons();
    connect(m_pButtonBox, &QDialogButtonBox::clicked, this, &CChartCategorySettingDialog::slotClickedButtonBox);
    connect(m_pView, &QTreeView::clicked, this, &CChartCategorySettingDialog::slotItemClicked);
    if (m_pView->selectionModel())
        connect(m_pView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                &CChartCategorySettingDialog::slotSelectionChanged);
    connect(m_pAdd, &QPushButton::clicked, this, &CChartCategorySettingDialog::slotAddCategory);
    connect(m_pRename, &QPushButton::clicked, this, &CChartCategorySettingDialog::slotRenameCategory);
    connect(m_pDelete, &QPushButton::clicked, this, &CChartCategorySettingDialog::slotDeleteCategory);
}

bool CChartCategorySettingDialog::fetchTreatmentCategories()
{
    if (!fetchCategories(&m_vecCategory))
        return false;
    m_vecStoredCategory = m_vecCategory;
    return true;
}

bool CChartCategorySettingDialog::updateTreatmentCategories()
{
    // The server's tree as it is now: what another workstation stored since
    // this dialog read it stays, apart from a category both changed.
    QVector<STreatmentCategory> now;
    if (!fetchCategories(&now))
        return false;
    QVector<STreatmentCategoryEdit> edits;
    m_pModel->collectEdits(edits);
    bool clash = false;
    QVector<STreatmentCategory> merged = mergeCategories(m_vecStoredCategory, edits, now, true, &clash);
    if (clash
        && !kalvora::CServerCopyGuard::askReplace(this, kalvora::CServerCopyGuard::eTreatmentCategories))
        merged = mergeCategories(m_vecStoredCategory, edits, now, false, &clash);
    if (json(merged) != json(now) && !putCategories(merged))
        return false;
    m_vecCategory = m_vecStoredCategory = merged;
    return true;
}

void CChartCategorySettingDialog::createModel()
{
    m_pModel = new CTreatmentCategoryDataModel(m_vecCategory, this);
    m_pView->setModel(m_pModel);
    const QModelIndex top = m_pModel->index(0, 0);
    m_pView->setCurrentIndex(top);
    m_pView->expand(top);
}

void CChartCategorySettingDialog::updateButtons()
{
    if (!m_pModel) {
        m_pAdd->setEnabled(false);
        m_pRename->setEnabled(false);
        m_pDelete->setEnabled(false);
        return;
    }
    const QModelIndex current = m_pView->currentIndex();
    if (!current.isValid()) {
        m_pAdd->setEnabled(true);
        m_pRename->setEnabled(false);
        m_pDelete->setEnabled(false);
        return;
    }
    const CTreatmentCategoryItem* item = m_pModel->itemOf(current);
    m_pAdd->setEnabled(item->ancestorCount() <= 3);
    const bool userAdded = item->m_vecItemData.value(2).toBool();
    m_pRename->setEnabled(userAdded);
    m_pDelete->setEnabled(userAdded);
}

void CChartCategorySettingDialog::slotAddCategory()
{
    if (!m_pModel)
        return;
    CChartCategoryAddDialog dialog(CChartCategoryAddDialog::eAdd, this);
    dialog.setCategoryName(QString());
    if (dialog.exec() != QDialog::Accepted || dialog.m_strCategoryName.isEmpty())
        return;
    STreatmentCategory category;
    category.name = dialog.m_strCategoryName;
    category.visible = true;
    category.userAdded = true;
    const QModelIndex added = m_pModel->addCategory(m_pView->currentIndex(), category);
    if (!added.isValid()) {
        warn(this, msg("The category name already exists."));
        return;
    }
    m_pView->expand(added);
    m_pView->setCurrentIndex(added);
    updateButtons();
    m_bModified = true;
}

void CChartCategorySettingDialog::slotRenameCategory()
{
    const QModelIndex current = m_pView->currentIndex();
    if (!m_pModel || !current.isValid())
        return;
    CChartCategoryAddDialog dialog(CChartCategoryAddDialog::eRename, this);
    dialog.setCategoryName(m_pModel->itemOf(current)->m_vecItemData.value(1).toString());
    if (dialog.exec() != QDialog::Accepted || dialog.m_strCategoryName.isEmpty())
        return;
    if (!m_pModel->renameCategory(current, dialog.m_strCategoryName)) {
        warn(this, msg("The category name already exists."));
        return;
    }
    updateButtons();
    m_bModified = true;
}

void CChartCategorySettingDialog::slotDeleteCategory()
{
    const QModelIndex current = m_pView->currentIndex();
    if (!m_pModel || !current.isValid())
        return;
    const int answer = kalvora::showMessageBoxEx(
        msg("Message"), msg("Do you want to delete selected category?"), 4,
        {{msg("Yes"), QDialogButtonBox::YesRole}, {msg("No"), QDialogButtonBox::NoRole}}, this);
    // The box gives 1 for a Yes-role button.
    if (answer != QDialog::Accepted)
        return;
    m_pModel->removeCategory(current);
    m_bModified = true;
    updateButtons();
}

void CChartCategorySettingDialog::slotItemClicked(const QModelIndex& index)
{
    if (index.isValid() && index.column() == 0) {
        m_pView->expand(index);
        m_bModified = true;
    }
    updateButtons();
}

void CChartCategorySettingDialog::slotSelectionChanged()
{
    updateButtons();
}

void CChartCategorySettingDialog::slotClickedButtonBox(QAbstractButton*)
{
    if (m_bModified && m_pModel) {
        m_pModel->collectCategories(m_vecCategory);
        // A click that changed nothing (a tick given and taken back) sends nothing.
        if (kpquellarclient::zezedor::treatmentCategoriesToJson(m_vecCategory)
                != kpquellarclient::zezedor::treatmentCategoriesToJson(m_vecStoredCategory)
            && !updateTreatmentCategories()) {
            // The changes stay in the dialog for another try.
            warn(this, msg("The treatment categories could not be saved on the server."));
            return;
        }
    }
    accept();
}
