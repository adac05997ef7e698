# The showcase scene lives with the end-to-end tests; without the tests there is nothing to time.
if(TARGET showcase_scene)
    vorrel_benchmark(showcase_bench showcase_scene vorrel_test_support)
    add_dependencies(showcase_bench demo_content_folder)
    target_compile_definitions(showcase_bench PRIVATE VORREL_DEMO_GAME="${VORREL_DEMO_GAME}")
endif()
