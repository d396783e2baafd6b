// Files handed over from outside (another start, the opener, the desktop, a script's Load)
// while a question is up wait until it has been answered: opened inside the question's own
// event loop they would start a second open in the middle of the first, and the two questions
// would take the same dialog from each other. The waiting requests run in the order they came,
// one after the other, and each may ask its own question.
#pragma once

#include <functional>

namespace Vx5HandOverQueue {

// Runs request at once when no question is up and no other hand-over is running; else later,
// after those that came before it.
void whenNoQuestionIsUp(std::function<void()> request);
// Requests that have not run yet.
int waitingCount();

} // namespace Vx5HandOverQueue
