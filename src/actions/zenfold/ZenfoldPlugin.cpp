// The library the action host loads.
#include "actions/zenfold/ZenfoldAction.h"

namespace zenfold {

class ZenfoldPlugin : public ZenfoldAction
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VX_IACTION_IID)
    Q_INTERFACES(actions::IAction)
};

} // namespace zenfold

#include "ZenfoldPlugin.moc"
