/*
 * Turns an array of button descriptions into tool-bar items. For each entry, addButtons() asks the
 * virtual getIconPath() for image paths, builds an icon from them and passes it to
 * appendToolBarItem() of the base class. A subclass can move the images by overriding
 * getIconPath().
 */
#include "cuifxtoolbar.h"
#include "boundedpicture.h"

#include <QIcon>
#include <QPixmap>

CUIFXToolBar::CUIFXToolBar(QWidget* parent)
    : CUIFXToolBarEx(parent)
{
}

QString CUIFXToolBar::getIconPath(const QString& strName, int nState)
{
    switch (nState) {
    case 0:
        return QStringLiteral(":/images/topicon/") + strName + QStringLiteral(".png");
    case 1:
        return QStringLiteral(":/images/topicon/") + strName + QStringLiteral("_disable.png");
    default:
        return QString();
    }
}

// Only group 0 is created here. An entry with another nGroupId needs an earlier addActionGroup(),
// or appendToolBarItem() returns false and the button is left out.
void CUIFXToolBar::addButtons(const SToolBarItemInfo* items, int count, bool bExclusive)
{
    addActionGroup(0, bExclusive);
    QSize size;
    for (int i = 0; items && i < count; ++i) {
        const SToolBarItemInfo& item = items[i];
        const QPixmap normal = QPixmap::fromImage(kalvora::resourcePicture(getIconPath(item.strIcon, 0)));
        const QPixmap disabled = QPixmap::fromImage(kalvora::resourcePicture(getIconPath(item.strIcon, 1)));
        // Overwritten on each pass, so the last entry's normal image sets the icon size of the
        // whole bar.
        size = normal.size();
        QIcon icon;
        icon.addPixmap(normal, QIcon::Normal, QIcon::On);
        icon.addPixmap(disabled, QIcon::Disabled, QIcon::On);
        if (!item.strOffIcon.isEmpty())
            icon.addPixmap(QPixmap::fromImage(kalvora::resourcePicture(getIconPath(item.strOffIcon, 0))), QIcon::Normal, QIcon::Off);
        appendToolBarItem(item.nItemId, icon, item.strText, item.strToolTip, item.nGroupId, item.bCheckable,
                          item.bAutoRelease);
    }
    setIconSize(size);
}
