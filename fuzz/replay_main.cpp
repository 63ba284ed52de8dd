// Feeds every file of the folders and files named on the command line to the
// fuzz target once, for compilers without libFuzzer; of libFuzzer's flags
// (-name=value) it keeps -timeout=<seconds>, as libFuzzer does: an input that
// runs longer fails the replay. Fails when nothing was fed, so that a
// missing corpus does not pass unnoticed.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argumentCount, char*** arguments);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

// False when the input ran past the time-out (seconds; 0: none).
bool feed(const std::filesystem::path& file, double timeout) {
  std::ifstream stream(file, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  const auto start = std::chrono::steady_clock::now();
  LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (timeout <= 0 || seconds <= timeout) return true;
  std::printf("%s ran %.1f s, past the %g s time-out\n", file.c_str(), seconds, timeout);
  return false;
}

}  // namespace

int main(int argumentCount, char** arguments) {
  LLVMFuzzerInitialize(&argumentCount, &arguments);
  int fed = 0;
  int late = 0;
  double timeout = 0;
  for (int i = 1; i < argumentCount; ++i) {
    if (std::strncmp(arguments[i], "-timeout=", 9) == 0) timeout = std::atof(arguments[i] + 9);
  }
  for (int i = 1; i < argumentCount; ++i) {
    if (arguments[i][0] == '-') continue;
    const std::filesystem::path path(arguments[i]);
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
      for (const auto& entry : std::filesystem::directory_iterator(path)) {
        if (!entry.is_regular_file()) continue;
        late += feed(entry.path(), timeout) ? 0 : 1;
        ++fed;
      }
    } else if (std::filesystem::is_regular_file(path, error)) {
      late += feed(path, timeout) ? 0 : 1;
      ++fed;
    }
  }
  std::printf("replayed %d inputs, %d past the time-out\n", fed, late);
  return fed > 0 && late == 0 ? 0 : 1;
}
