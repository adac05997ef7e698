vorrel_benchmark(audio_bench platform vorrel_test_support PkgConfig::SNDFILE)
