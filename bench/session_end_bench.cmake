vorrel_benchmark(session_end_bench vorrel_test_support)
# Runs the game program itself on the generated demo game folder.
add_dependencies(session_end_bench game demo_content_folder)
target_compile_definitions(session_end_bench PRIVATE VORREL_GAME_EXE="$<TARGET_FILE:game>")
