vorrel_benchmark(startup_bench vorrel_test_support)
# Runs the game program itself on the generated demo game folder.
add_dependencies(startup_bench game demo_content_folder)
target_compile_definitions(startup_bench PRIVATE VORREL_GAME_EXE="$<TARGET_FILE:game>")
