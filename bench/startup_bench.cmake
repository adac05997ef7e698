vorrel_benchmark(startup_bench)
# Runs the game program itself on the generated demo game folder.
add_dependencies(startup_bench game demo_content_folder)
target_compile_definitions(startup_bench PRIVATE VORREL_GAME_EXE="$<TARGET_FILE:game>"
                                                 VORREL_DEMO_GAME="${VORREL_DEMO_GAME}")
