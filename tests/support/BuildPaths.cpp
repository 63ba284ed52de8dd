/*
 * Returns each path the build compiles in as a QUENDRILL_PATH_* macro, so only this unit sees them
 * and every other test source reaches them through these calls.
 */
#include "tests/support/BuildPaths.h"

namespace buildpaths {
const char* dataBar() { return QUENDRILL_PATH_DATA_BAR; }
const char* contentDir() { return QUENDRILL_PATH_CONTENT_DIR; }
const char* goldenDir() { return QUENDRILL_PATH_GOLDEN_DIR; }
const char* actualDir() { return QUENDRILL_PATH_ACTUAL_DIR; }
const char* testRoomsDir() { return QUENDRILL_PATH_TEST_ROOMS_DIR; }
const char* contentCompiler() { return QUENDRILL_PATH_CONTENTC; }
const char* executable() { return QUENDRILL_PATH_EXECUTABLE; }
}  // namespace buildpaths
