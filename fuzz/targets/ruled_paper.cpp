/*
 * Feeds libFuzzer's raw bytes to the ruled-paper entry through runFuzzInput.
 */
#include "FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return runFuzzInput(vxfuzz::ruledPaper, data, size);
}
