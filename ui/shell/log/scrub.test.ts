import { describe, expect, it } from "vitest";
import { scrubLogLine, scrubText } from "./scrub";

const NONE = { homeDir: null };

describe("scrubText", () => {
  it.each<[string, string | null, string, string]>([
    ["home folder as given", "/srv/people/jo", "read /srv/people/jo/charts/x", "read ~/charts/x"],
    ["home folder, other slashes and case", "D:\\Profiles\\Jo", "read d:/profiles/jo/x", "read ~/x"],
    ["home folder inside a JSON string", "D:\\Profiles\\Jo", 'path="D:\\\\Profiles\\\\Jo\\\\x"', 'path="~\\\\x"'],
    ["home folder with a trailing slash", "/srv/jo/", "at /srv/jo/a", "at ~/a"],
    ["a home folder of 3 characters is left", "C:\\", "in C:\\Temp", "in C:\\Temp"],
    ["Windows user folder", null, "in C:\\Users\\Jo Smith\\Documents", "in ~\\Documents"],
    ["Windows user folder, escaped", null, 'p="c:\\\\users\\\\jo\\\\a"', 'p="~\\\\a"'],
    ["Unix home after =", null, "p=/home/jo/a", "p=~/a"],
    ["Unix home after a quote", null, 'p="/Users/jo/a"', 'p="~/a"'],
    ["Unix home inside a word is left", null, "x/home/jo", "x/home/jo"],
    ["organisation cloud folder", null, "in OneDrive - Acme Ltd\\x", "in OneDrive\\x"],
    ["network share", null, "at \\\\server\\share\\x", "at \\\\<server>\\<share>\\x"],
    ["network share, escaped", null, 'p="\\\\\\\\srv\\\\pub\\\\x"', 'p="\\\\\\\\<server>\\\\<share>\\\\x"'],
    ["chart file name", null, 'file="D:\\\\c\\\\My Blanket.Marrowlace"', 'file="D:\\\\c\\\\<chart>.marrowlace"'],
    [
      "a chart name in a sentence, not the words before it",
      null,
      "I opened my file wren.marrowlace and then it crashed",
      "I opened my file <chart>.marrowlace and then it crashed",
    ],
    [
      "a chart name at the end of an unquoted path",
      null,
      "at /tmp/x/wren.marrowlace.",
      "at /tmp/x/<chart>.marrowlace.",
    ],
    [
      "a quoted chart name with blanks",
      null,
      'opened "Old Wren.marrowlace" twice',
      'opened "<chart>.marrowlace" twice',
    ],
    ["e-mail address", null, "from jo.smith+x@example.co.uk now", "from <email> now"],
    ["signed web token", null, "t=eyJhbGciOi.eyJzdWIiOiIx.c2lnbmF0dXJl", "t=<secret>"],
    ["long Base64 run", null, `k=${"A1_-".repeat(10)}`, "k=<secret>"],
    ["long hex run", null, `id=${"ab12".repeat(8)}`, "id=<secret>"],
    ["long hex run after a hyphen", null, `id=x-${"ab12".repeat(8)}`, "id=x-<secret>"],
    ["a 39-character run is left", null, `k=${"g-".repeat(19)}g`, `k=${"g-".repeat(19)}g`],
    ["a UUID is left", null, "id=123e4567-e89b-12d3-a456-426614174000", "id=123e4567-e89b-12d3-a456-426614174000"],
  ])("%s", (_name, homeDir, text, expected) => {
    expect(scrubText(text, { homeDir })).toBe(expected);
  });

  it.each([
    ["a folder that only starts like the home", "/home/alice", "at /home/alice2/x", "at ~/x"],
    ["the user's name in a path outside home", "/home/alice", "on /media/alice/USB/a", "on /media/<user>/USB/a"],
    ["the user's name inside a folder's name", "/home/alice", "in /tmp/alice-notes/b", "in /tmp/<user>-notes/b"],
    ["the user's name in a Windows path", "C:\\Users\\alice", "in E:\\alice\\c", "in E:\\<user>\\c"],
    ["the user's name in plain words is left", "/home/alice", "alice opened it", "alice opened it"],
    ["a longer name is not the user's", "/home/alice", "on /media/alicia/x", "on /media/alicia/x"],
    [
      "the computer's name in a path",
      "/home/alice",
      "//mybox/share and /run/mybox.local/x",
      "//<user>/share and /run/<user>.local/x",
    ],
    [
      "a share link's key",
      null,
      "open https://marrowlace.orlendale.com/s/abc123?x=1 now",
      "open https://marrowlace.orlendale.com/s/<token>?x=1 now",
    ],
    ["a tester link's key", null, "at …/t/Zq9-x", "at …/t/<token>"],
    ["a link key on its own", null, "key vqs1_abc-DEF_123", "key <token>"],
  ])("%s", (_name, homeDir, text, expected) => {
    expect(scrubText(text, { homeDir, hostName: "mybox" })).toBe(expected);
  });

  it("leaves colours to the log", () => {
    expect(scrubText("fill #FF0000", NONE)).toBe("fill #FF0000");
  });
});

describe("scrubLogLine", () => {
  it.each([
    ["fill #ff0000 and #abc", "fill <color> and <color>"],
    ["wash #11223344", "wash <color>"],
    ["pen RGBA(1, 2, 3, 0.5) hsl(10 20% 30%)", "pen <color> <color>"],
    ["issue #12345 stays", "issue #12345 stays"],
  ])("%s", (line, expected) => {
    expect(scrubLogLine(line, NONE)).toBe(expected);
  });
});
