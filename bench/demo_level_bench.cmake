vorrel_benchmark(demo_level_bench game_layer game_scene game_aspect_host vorrel_test_support
                 PkgConfig::SDL2)
add_dependencies(demo_level_bench demo_content_folder)
