/*
 * Creates the shared input block on the first call for it.
 */
#include "engine/core/InputState.h"

EInputState& GlobalInputState() {
    static EInputState block;
    return block;
}

EInputState* InputStatePointer = nullptr;
