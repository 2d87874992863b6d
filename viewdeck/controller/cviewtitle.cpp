/*
 * Reads and writes the title on the controller and keeps no copy; with a null controller setText()
 * does nothing and text() returns an empty string.
 */
#include "controller/cviewtitle.h"

#include "controller/cviewcontroller.h"

namespace viewdeck {

CViewTitle::CViewTitle(CViewController* controller)
    : m_controller(controller)
{
}

void CViewTitle::setText(const QString& text)
{
    if (!m_controller)
        return;
    const bool photo3D = text.compare(QLatin1String("Photo_3D"), Qt::CaseInsensitive) == 0;
    m_controller->setTitle(photo3D ? QStringLiteral("3D_Photo") : text);
}

QString CViewTitle::text() const { return m_controller ? m_controller->title() : QString(); }

} // namespace viewdeck
