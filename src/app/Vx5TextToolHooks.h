// Puts the text tools where the document and the services reach them: the date and time
// stamps and the services' prefix, join and hard-wrap tools.
#pragma once

namespace Vx5TextToolHooks {

void install();

} // namespace Vx5TextToolHooks
