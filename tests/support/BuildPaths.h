#pragma once
// Where this build keeps its files, for the test programs. The paths are
// compiled into one unit (BuildPaths.cpp) and every test source sees them
// through these names: the other sources then compile alike in any checkout,
// so a compiler cache shared by clones in other folders still hits them.
// The test programs include this header on the command line.
namespace buildpaths {
const char* dataBar();
const char* contentDir();
const char* goldenDir();
const char* actualDir();
const char* testRoomsDir();
const char* contentCompiler();
const char* executable();
}  // namespace buildpaths

#define QUENDRILL_DATA_BAR (::buildpaths::dataBar())
#define QUENDRILL_CONTENT_DIR (::buildpaths::contentDir())
#define QUENDRILL_E2E_GOLDEN_DIR (::buildpaths::goldenDir())
#define QUENDRILL_E2E_ACTUAL_DIR (::buildpaths::actualDir())
#define QUENDRILL_TEST_ROOMS_DIR (::buildpaths::testRoomsDir())
#define QUENDRILL_CONTENTC (::buildpaths::contentCompiler())
#define QUENDRILL_EXECUTABLE (::buildpaths::executable())
