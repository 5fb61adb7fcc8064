import { describe, expect, it } from "vitest";
import {
  buildCrashNote,
  buildSupportReport,
  formatReportSize,
  LOCAL_CHART_CAP,
  tailLogLines,
  type ReportChart,
  type ReportEnvironment,
  type ReportInput,
  type ReportLimits,
} from "./report";

const ENV: ReportEnvironment = {
  appVersion: "1.0.2",
  os: "linux",
  osVersion: "6.1.0-18-amd64",
  arch: "x86-64",
  uiLanguage: "en",
  runtime: "desktop",
};
const SCRUB = { homeDir: "/home/ada" };
const NOW = Date.UTC(2026, 11, 16, 9, 30, 0, 250);
const LIMITS: ReportLimits = {
  maxMessageChars: 5_000,
  maxLogBytes: 65_536,
  maxChartBytes: 4_000_000,
  maxScreenshotBytes: 1_000_000,
};
const input = (over: Partial<ReportInput> = {}): ReportInput => ({
  kind: "problem",
  type: "bug",
  title: "",
  description: "The chart went blank",
  email: "",
  error: null,
  includeError: true,
  includeLog: true,
  includeChart: false,
  includePhotos: false,
  includeScreenshot: false,
  ...over,
});
const chartOf = (size: number, hasPhotos = false): ReportChart => ({
  fileName: "Tulips.marrowlace",
  bytes: new Uint8Array(size + 10),
  bytesWithoutPhotos: new Uint8Array(size),
  hasPhotos,
});
const SHOT = { bytes: new Uint8Array(3_000), width: 1280, height: 800 };
const LOG = ["INFO app.started", "WARN file.slow path=/home/ada/Charts/x.txt", "INFO colour #ff8800 picked"];
/** `n` characters of `c` with a space every tenth, so the scrubber sees no token-like run. */
const words = (n: number, c: string) => Array.from({ length: n }, (_, i) => (i % 10 === 9 ? " " : c)).join("");
const fieldIds = (r: { fields: readonly { id: string }[] }) => r.fields.map((f) => f.id);

describe("buildSupportReport", () => {
  it("writes a problem report's text and request, scrubbed", () => {
    const r = buildSupportReport(
      input({ title: "  Blank\n\nchart  ", email: " me@example.org ", description: "Saved to /home/ada/Documents" }),
      ENV,
      LOG,
      null,
      SCRUB,
      NOW,
      LIMITS,
      null,
    );
    expect(r.text).toBe(
      [
        "Marrowlace problem report",
        "Created: 2026-12-16T09:30:00.250Z",
        "",
        "Title: Blank chart",
        "",
        "What happened:",
        "Saved to ~/Documents",
        "",
        "Reply to: me@example.org",
        "",
        "App: Marrowlace 1.0.2 (desktop)",
        "System: linux 6.1.0-18-amd64 x86-64",
        "Language: en",
        "",
        "Recent log (3 lines):",
        "INFO app.started",
        "WARN file.slow path=~/Charts/x.txt",
        "INFO colour <color> picked",
        "",
      ].join("\n"),
    );
    expect(fieldIds(r)).toEqual(["title", "description", "email", "app", "os", "language", "log"]);
    expect(r.request).toMatchObject({
      kind: "problem",
      type: "bug",
      title: "Blank chart",
      description: "Saved to ~/Documents",
      email: "me@example.org",
      os: "linux",
      osVersion: "6.1.0-18-amd64",
      arch: "x86-64",
      locale: "en",
      chart: null,
      screenshot: null,
    });
    expect(Object.keys(r.request!)).toEqual([
      "kind",
      "type",
      "title",
      "description",
      "email",
      "appVersion",
      "os",
      "osVersion",
      "arch",
      "locale",
      "log",
      "chart",
      "screenshot",
    ]);
  });

  it.each([
    ["feature", "Marrowlace feature request", "What they would like to be able to do:"],
    ["idea", "Marrowlace idea", "Their idea:"],
  ] as const)("a %s is text only, whatever its switches", (type, heading, words) => {
    const r = buildSupportReport(
      input({ type, includeChart: true, includeScreenshot: true }),
      ENV,
      LOG,
      chartOf(100),
      SCRUB,
      NOW,
      LIMITS,
      SHOT,
    );
    expect(r.text.startsWith(`${heading}\n`)).toBe(true);
    expect(r.text).toContain(`${words}\nThe chart went blank\n`);
    expect(r.text).not.toContain("Recent log");
    expect(fieldIds(r)).toEqual(["type", "description", "app", "os", "language"]);
    expect(r.request).toMatchObject({ type, log: null, chart: null, screenshot: null });
    expect(r.attachments).toEqual([]);
  });

  it("a crash carries its error, never a screenshot, and is always a bug", () => {
    const r = buildSupportReport(
      input({ kind: "crash", type: "idea", error: " TypeError: x at #aabbcc\n  in Editor ", includeScreenshot: true }),
      ENV,
      [],
      null,
      SCRUB,
      NOW,
      LIMITS,
      SHOT,
    );
    expect(r.type).toBe("bug");
    expect(r.text).toContain("Marrowlace crash report\n");
    expect(r.text).toContain("The error:\nTypeError: x at <color>\n  in Editor\n\nWhat they were doing:\n");
    expect(r.fields[0]).toEqual({ id: "error", value: "2" });
    expect(r.attachments).toEqual([]);
    expect(r.screenshotBytes).toBe(0);
    expect(r.request?.description).toBe("The error:\nTypeError: x at <color>\n  in Editor\n\nThe chart went blank");
    // With the error switched off, only the words go.
    const without = buildSupportReport(
      input({ kind: "crash", error: "TypeError: x", includeError: false }),
      ENV,
      [],
      null,
      SCRUB,
      NOW,
      LIMITS,
      null,
    );
    expect(without.text).not.toContain("The error:");
    expect(without.request?.description).toBe("The chart went blank");
  });

  it("cuts a crash's request description to maxMessageChars code points", () => {
    const error = words(199, "E");
    const description = words(5_999, "d");
    const r = buildSupportReport(input({ kind: "crash", error, description }), ENV, [], null, SCRUB, NOW, LIMITS, null);
    expect(r.request?.description).toBe(`The error:\n${error}\n\n${description}`.slice(0, 5_000));
    const empty = buildSupportReport(input({ description: "  " }), ENV, [], null, SCRUB, NOW, LIMITS, null);
    expect(empty.request?.description).toBe("(nothing written)");
    expect(empty.text).toContain("What happened:\n(nothing written)\n");
  });

  it("makes a long title with line breaks one line of at most 120 characters", () => {
    const title = `${words(99, "a")}\r\n\n${words(99, "b")}`;
    const r = buildSupportReport(input({ title }), ENV, [], null, SCRUB, NOW, undefined, null);
    const kept = r.fields.find((f) => f.id === "title")!.value;
    expect(kept).toBe(`${words(99, "a")} ${words(19, "b")}`);
  });

  it.each([
    { name: "keeps the tail that fits", max: 10, lines: ["aaaa", "bbbb", "cc"], kept: ["bbbb", "cc"] },
    { name: "keeps nothing when the last line is too long", max: 3, lines: ["a", "bbbb"], kept: [] },
    { name: "keeps nothing for 0 bytes", max: 0, lines: ["a"], kept: [] },
    { name: "counts UTF-8 bytes", max: 5, lines: ["é", "éé"], kept: ["éé"] },
    { name: "keeps all that fit exactly", max: 7, lines: ["aaaa", "bb"], kept: ["aaaa", "bb"] },
  ])("the log tail $name", ({ max, lines, kept }) => {
    expect(tailLogLines(lines, max)).toEqual(kept);
  });

  it("a log with no line that fits sends null while its field reads 0", () => {
    const r = buildSupportReport(
      input(),
      ENV,
      [words(50, "x")],
      null,
      SCRUB,
      NOW,
      { ...LIMITS, maxLogBytes: 10 },
      null,
    );
    expect(r.request?.log).toBeNull();
    expect(r.fields.find((f) => f.id === "log")).toEqual({ id: "log", value: "0" });
    expect(r.text).toContain("Recent log (0 lines):");
    expect(r.logLines).toBe(0);
  });

  it.each([
    {
      name: "too large for the service and for a local attachment",
      size: 30_000_000,
      limits: LIMITS,
      problem: "tooLarge",
      line: "Chart file: Tulips.marrowlace (not sent: too large)",
      attached: false,
      inRequest: false,
    },
    {
      name: "refused online but kept to save",
      size: 1_000,
      limits: { ...LIMITS, maxChartBytes: 0 },
      problem: "notOnline",
      line: "Chart file: Tulips.marrowlace (not sent: charts are not accepted online)",
      attached: true,
      inRequest: false,
    },
    {
      name: "sent",
      size: 1_000,
      limits: LIMITS,
      problem: null,
      line: "Chart file: Tulips.marrowlace\n",
      attached: true,
      inRequest: true,
    },
    {
      name: "too large to save without limits",
      size: LOCAL_CHART_CAP + 1,
      limits: undefined,
      problem: null,
      line: "Chart file: Tulips.marrowlace (not sent: too large)",
      attached: false,
      inRequest: false,
    },
  ])("a chart $name", ({ size, limits, problem, line, attached, inRequest }) => {
    const r = buildSupportReport(input({ includeChart: true }), ENV, [], chartOf(size), SCRUB, NOW, limits, null);
    expect(r.chartProblem).toBe(problem);
    expect(r.chartBytes).toBe(size);
    expect(r.text).toContain(line);
    expect(r.attachments.map((a) => a.name)).toEqual(attached ? ["Tulips.marrowlace"] : []);
    if (limits) expect(r.request?.chart !== null).toBe(inRequest);
  });

  it("a chart with pictures sends them only when asked, and says so", () => {
    const off = buildSupportReport(input({ includeChart: true }), ENV, [], chartOf(90, true), SCRUB, NOW, LIMITS, null);
    expect(off.chartBytes).toBe(90);
    expect(off.text).toContain("Pictures inside the chart: removed");
    expect(off.fields.find((f) => f.id === "photos")?.value).toBe("no");
    const on = buildSupportReport(
      input({ includeChart: true, includePhotos: true }),
      ENV,
      [],
      chartOf(90, true),
      SCRUB,
      NOW,
      LIMITS,
      null,
    );
    expect(on.chartBytes).toBe(100);
    expect(on.request?.chart).toEqual({
      fileName: "Tulips.marrowlace",
      base64: btoa("\0".repeat(100)),
      includesPictures: true,
    });
    expect(on.text).toContain("Pictures inside the chart: included");
  });

  it.each([
    { name: "attached within the cap", limits: LIMITS, size: 3_000, attached: true },
    {
      name: "left out above the service's cap",
      limits: { ...LIMITS, maxScreenshotBytes: 2_000 },
      size: 3_000,
      attached: false,
    },
    { name: "left out above 1,000,000 bytes without limits", limits: undefined, size: 1_000_001, attached: false },
    {
      name: "left out when the service takes none",
      limits: { ...LIMITS, maxScreenshotBytes: -5 },
      size: 10,
      attached: false,
    },
  ])("a screenshot is $name", ({ limits, size, attached }) => {
    const shot = { ...SHOT, bytes: new Uint8Array(size) };
    const r = buildSupportReport(input({ includeScreenshot: true }), ENV, [], null, SCRUB, NOW, limits, shot);
    expect(r.screenshotBytes).toBe(attached ? size : 0);
    expect(r.attachments.map((a) => a.name)).toEqual(attached ? ["window.png"] : []);
    if (attached) {
      expect(r.text).toContain("Screenshot of this window: window.png (PNG, 1280 x 800, 3 KB)");
      expect(r.fields.find((f) => f.id === "screenshot")?.value).toBe("1280x800");
    }
  });

  it("builds no request without limits and refuses environment values of the wrong shape", () => {
    expect(buildSupportReport(input(), ENV, [], null, SCRUB, NOW, undefined, null).request).toBeNull();
    const odd = { ...ENV, os: "beos", osVersion: "x".repeat(41), arch: "x86 64", uiLanguage: "english!" };
    const r = buildSupportReport(input(), odd, [], null, SCRUB, NOW, LIMITS, null);
    expect(r.request).toMatchObject({ os: "other", osVersion: null, arch: null, locale: null });
  });
});

describe("formatReportSize", () => {
  it.each([
    [0, "1 KB"],
    [3_000, "3 KB"],
    [1_048_575, "1,024 KB"],
    [1_048_576, "1 MB"],
    [1_572_864, "1.5 MB"],
    [30_000_000, "28.6 MB"],
    [2_000 * 1_048_576, "2,000 MB"],
  ])("%i bytes read %s", (bytes, text) => {
    expect(formatReportSize(bytes)).toBe(text);
  });
});

describe("buildCrashNote", () => {
  const at = new Date(2026, 11, 16, 7, 5).getTime();
  const stack =
    "\n    at Cell (app.js:1)\n    at Grid (app.js:2)\n    at Cell (app.js:3)\n    in Editor\n    at Frame\n  at x";

  it.each([
    {
      name: "an error with a component stack",
      error: new TypeError("Cannot read\n  properties of /home/ada/x"),
      stack,
      version: "1.0.2",
      note: "TypeError: Cannot read properties of ~/x\n  in Cell › Grid › Editor\n  Marrowlace 1.0.2 · 07:05",
    },
    {
      name: "a thrown string without a stack or version",
      error: "out of cells",
      stack: null,
      version: null,
      note: "Error: out of cells\n  Marrowlace ? · 07:05",
    },
    {
      name: "an error without a message",
      error: new RangeError(""),
      stack: "no components here",
      version: "2.0.0",
      note: "RangeError\n  Marrowlace 2.0.0 · 07:05",
    },
  ])("$name", ({ error, stack, version, note }) => {
    expect(buildCrashNote(error, stack, version, at, SCRUB)).toBe(note);
  });

  it("cuts a long message to 159 characters and an ellipsis", () => {
    const first = buildCrashNote(new Error(`${words(160, "m")}m`), null, "1", at, SCRUB).split("\n")[0];
    expect(first).toBe(`Error: ${words(159, "m")}…`);
    expect(buildCrashNote(new Error(`${words(159, "m")}m`), null, "1", at, SCRUB).split("\n")[0]).toBe(
      `Error: ${words(159, "m")}m`,
    );
  });
});
