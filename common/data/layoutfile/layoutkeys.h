#pragma once
// Element names of the layout files and of the visible layout list.

#include <QString>

namespace kalvora {
namespace layoutkeys {

extern const QString ELE_LAYOUT;
extern const QString ELE_VIEW;
extern const QString ELE_MODALITY;
extern const QString ELE_VISIBLELAYOUTLIST;
extern const QString ELE_VIEWER;
extern const QString ELE_DEFAULT;
extern const QString ELE_CUSTOM;

extern const QString ATTR_NAME;
extern const QString ATTR_VERSION;
extern const QString ATTR_LOCALE;
extern const QString ATTR_ID;
extern const QString ATTR_LEFT;
extern const QString ATTR_TOP;
extern const QString ATTR_WIDTH;
extern const QString ATTR_HEIGHT;

// "KalvoraVisibleLayoutList.xml"
extern const QString VISIBLE_LAYOUT_LIST_FILE;

} // namespace layoutkeys
} // namespace kalvora
