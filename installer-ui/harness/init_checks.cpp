// Init's answers and what it leaves on the installer's stack.
#include "checks.h"

namespace harness {

// Expects an empty stack and a host on which nothing is registered yet. host.init pops the answer
// itself, so a depth of 0 afterwards means that nothing else was left behind.
void check_init(InstallerHost& host, Checks& checks) {
  checks.expect(host.init(kStyle) == "0" && host.depth() == 0,
                "Init with the style string alone takes it, finds no sentinel and answers 0");

  host.push("the caller's item");
  checks.expect(host.init(kStyle) == "0", "Init without its sentinel answers 0");
  checks.expect(host.pop() == "the caller's item" && host.depth() == 0,
                "the item that was not the sentinel is back on the stack under the answer");

  host.push("vqui-sentinel");
  // With nothing popped or pushed by the call, host.init gets back the style string it had pushed
  // itself, and the sentinel lies below it.
  checks.expect(host.init(kStyle, 0) == kStyle && host.pop() == "vqui-sentinel",
                "a string size of 0 pops and pushes nothing");

  for (const char* refused : {"", "bg=FFF", "BG=FAF7F2"}) {
    host.push("vqui-sentinel");
    checks.expect(host.init(refused) == "0" && host.depth() == 0,
                  std::string("Init refuses the style string '") + refused + "' with 0");
  }
  checks.expect(host.registrations() == 0, "refused palettes register no unload callback");

  host.push("vqui-sentinel");
  checks.expect(host.init(kStyle) == "1" && host.depth() == 0, "Init with the sentinel and a full palette answers 1");
  checks.expect(host.registrations() == 1, "the first successful Init registers the unload callback");

  host.push("vqui-sentinel");
  // The appended entry repeats a key that kStyle already sets, and Init must still accept the
  // string.
  checks.expect(host.init(std::string(kStyle) + "bg=#101010") == "1", "a second Init answers 1");
  checks.expect(host.registrations() == 1, "a second Init registers nothing again");
  // Puts the plain palette back, because the later checks compare pixels with test_palette().
  host.push("vqui-sentinel");
  host.init(kStyle);
}

}  // namespace harness
