// The prelude of the sources whose targets link GoogleTest (see scripts/check-sources-alone.sh).
#include "source-check-prelude.h"

#include <gtest/gtest.h>
