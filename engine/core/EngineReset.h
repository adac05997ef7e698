#pragma once

#include <functional>
#include <string>

// Puts all engine-wide state back as a fresh process has it, so that one process
// can build scenes or the whole game several times (tests, benchmarks): the pack (closed), the
// text table, the scene registry, the game parts, the game title, the game-object pointer, the
// input block, the random generator (seed 1), the sound master (everything freed), the texture
// manager (everything released, default modes), the sound-cue host, the buttons' pointer
// source, the fonts' drawn-line observer and the crash handler. Then every registered hook
// runs, in registration order. Call it only while no game object, scene or crash-dump helper is
// alive.
void ResetEngineState();

// Code that keeps static state of its own (tables, counters) registers how to reset it. A
// hook registered again under the same name replaces the earlier one, so registration
// functions may run once per test; an empty hook removes the name. Hooks stay registered
// across resets.
void RegisterResetHook(const std::string& name, std::function<void()> hook);
