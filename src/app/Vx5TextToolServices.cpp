/*
 * Fills the width-unifying slot of the shared service table with a lambda that forwards to the
 * document, ignoring its flag.
 */
#include "app/Vx5TextToolServices.h"

#include "app/Vx5ServiceTextTools.h"
#include "document/Vx5Document.h"

namespace Vx5TextToolServices {

void install()
{
    Vx5ServiceTextTools &services = Vx5ServiceTextTools::shared();
    services.doUnifyCharWidth = [](Vx5Document *document, platform::Range range, bool) {
        document->doUnifyCharWidthForRange(range);
    };
}

} // namespace Vx5TextToolServices
