/*
 * Loads the uifx resources and registers three type names with Qt, on the first call only.
 */
#include "uifxtypes.h"

#include <QMetaType>
#include <QtGlobal>

void kalvoraInitUifxResources()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    Q_INIT_RESOURCE(uifx);
    qRegisterMetaType<int>("VINT");
    qRegisterMetaType<bool>("VBOOL");
    qRegisterMetaType<double>("VDOUBLE");
}
