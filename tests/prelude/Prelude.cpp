// The test programs' precompiled headers are built with this target's flags; it has no code.
