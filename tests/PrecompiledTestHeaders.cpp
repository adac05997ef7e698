// The owner of the test targets' shared precompiled headers; it compiles nothing of its own.
