// Hands the text tools to the text services (Vx5ServiceTextTools), once at launch.
#pragma once

namespace Vx5TextToolServices {
// Installs every text tool that is built; the others keep answering that they are missing.
void install();
} // namespace Vx5TextToolServices
