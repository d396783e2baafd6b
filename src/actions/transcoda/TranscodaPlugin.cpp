// The library the action host loads.
#include "actions/transcoda/TranscodaAction.h"

namespace transcoda {

class TranscodaPlugin : public TranscodaAction
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VX_IACTION_IID)
    Q_INTERFACES(actions::IAction)
};

} // namespace transcoda

#include "TranscodaPlugin.moc"
