#include "engine/core/EntryPoint.h"

int main() {
    return RunGame(platform::DefaultBackend());
}
