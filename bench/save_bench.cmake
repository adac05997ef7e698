vorrel_benchmark(save_bench game_layer game_aspect_host vorrel_test_support)
# The demo level class of the end-to-end runs, built into the benchmark.
target_sources(save_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests/e2e/DemoLevelScene.cpp)
add_dependencies(save_bench demo_content_folder)
