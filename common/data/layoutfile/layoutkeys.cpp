/*
 * Holds the element and attribute names shared by the readers and writers, so both sides use one
 * spelling. XML names are case-sensitive: changing a value here stops existing files from
 * matching.
 */
#include "layoutkeys.h"

namespace kalvora {
namespace layoutkeys {

// Serves two formats: the root of a layout file, and a single name inside the visible layout list.
const QString ELE_LAYOUT = QStringLiteral("Layout");
const QString ELE_VIEW = QStringLiteral("View");
const QString ELE_MODALITY = QStringLiteral("Modality");
const QString ELE_VISIBLELAYOUTLIST = QStringLiteral("VisibleLayoutList");
const QString ELE_VIEWER = QStringLiteral("Viewer");
const QString ELE_DEFAULT = QStringLiteral("Default");
const QString ELE_CUSTOM = QStringLiteral("Custom");

const QString ATTR_NAME = QStringLiteral("Name");
const QString ATTR_VERSION = QStringLiteral("Version");
const QString ATTR_LOCALE = QStringLiteral("Locale");
const QString ATTR_ID = QStringLiteral("ID");
const QString ATTR_LEFT = QStringLiteral("Left");
const QString ATTR_TOP = QStringLiteral("Top");
const QString ATTR_WIDTH = QStringLiteral("Width");
const QString ATTR_HEIGHT = QStringLiteral("Height");

const QString VISIBLE_LAYOUT_LIST_FILE = QStringLiteral("KalvoraVisibleLayoutList.xml");

} // namespace layoutkeys
} // namespace kalvora
