// A conversion library with only the two conversion entries; it marks what it converted so
// that a caller can tell which entry ran.
#include <string>

extern "C" __attribute__((visibility("default"))) void GBtoBIG5(const std::string& Source, std::string& Result) {
  Result = "B5[" + Source + "]";
}
extern "C" __attribute__((visibility("default"))) void BIG5toGB(const std::string& Source, std::string& Result) {
  Result = "GB[" + Source + "]";
}
