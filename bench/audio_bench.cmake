vorrel_benchmark(audio_bench platform PkgConfig::SNDFILE)
