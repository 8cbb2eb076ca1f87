// A conversion library that lacks BIG5toGB: binding it must fail.
#include <string>

extern "C" __attribute__((visibility("default"))) void GBtoBIG5(const std::string& Source, std::string& Result) {
  Result = Source;
}
extern "C" __attribute__((visibility("default"))) void SaveOrder(std::string& Result) { Result = "GB,BIG5"; }
