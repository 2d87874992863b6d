// The analysed image's context menu outside tracing.

#include "canalysisuicore.h"

namespace kalvora {

void CAnalysisUICore::showViewContextMenu(viewdeck::CView* view)
{
    Q_UNUSED(view)
}

} // namespace kalvora
