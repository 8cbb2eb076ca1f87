// Fuzzer of the host shell's scenario reader: any text gives actions or a ScenarioError
// naming a line, and a value literal reads or is refused; nothing else may happen.
#include <cstddef>
#include <cstdint>
#include <string>

#include "peers/host/Scenario.cpp"  // the reader is a peer's source, not a platform object

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    for (const kvhost::Action& a : kvhost::ParseScenario(text))
      if (a.value) (void)a.value->ToString();
  } catch (const kvhost::ScenarioError& e) {
    if (e.Line() < 0) __builtin_trap();
  }
  try {
    const kvhost::ScenarioValue v = kvhost::ParseValue(text);
    // What prints must read back as the same value.
    if (kvhost::ParseValue(v.ToString()).ToString() != v.ToString()) __builtin_trap();
  } catch (const kvhost::ScenarioError&) {
  }
  return 0;
}
