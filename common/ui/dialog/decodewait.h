#pragma once
// A decode the user waits for and may stop: the UI thread waits for it with
// nothing else run meanwhile, as decodeAwayFromUiThread does; when it takes
// longer than a moment, a modal "Reading ..." box with Cancel opens, and
// Cancel or Escape ends the decode's helper at once.

#include <QImage>
#include <QString>

#include <functional>

class QWidget;

namespace kalvora {

// `decode`'s picture; a null picture with `*cancelled` true when the user
// stopped it. Off the UI thread, `decode` runs as it is.
QImage decodeWithCancel(QWidget* parent, const QString& name, const std::function<QImage()>& decode,
                        bool* cancelled);

} // namespace kalvora
