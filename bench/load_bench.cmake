vorrel_benchmark(load_bench game_layer game_scene game_aspect_host vorrel_test_support PkgConfig::SDL2)
# The first load runs the game program itself, by the end-to-end runs' new-game script.
add_dependencies(load_bench game demo_content_folder)
target_compile_definitions(load_bench PRIVATE VORREL_GAME_EXE="$<TARGET_FILE:game>"
                                              VORREL_FIRST_RUN_SCRIPT="${PROJECT_SOURCE_DIR}/tests/e2e/scripts/chain_new_game.txt")
