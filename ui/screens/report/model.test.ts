import { describe, expect, it } from "vitest";
import { acceptableEmail, descriptionLimit, problemBanner, reportParams, retentionDays } from "./model";

const limits = (maxMessageChars: number) => ({
  maxMessageChars,
  maxLogBytes: 65_536,
  maxChartBytes: 4_000_000,
  maxScreenshotBytes: 1_000_000,
});

describe("the report dialog's rules", () => {
  it.each([
    ["a crash text of 300 with the error, 5,000 allowed", limits(5000), "x".repeat(300), true, 4684],
    ["a crash text of 300 with the error, 200 allowed", limits(200), "x".repeat(300), true, 100],
    ["the error left out", limits(5000), "x".repeat(300), false, 5000],
    ["no crash", limits(5000), null, true, 5000],
    ["no limits: sending is off", undefined, "x".repeat(300), true, undefined],
  ])("limits the description for %s", (_name, given, crash, includeError, expected) => {
    expect(descriptionLimit(given, crash, includeError)).toBe(expected);
  });

  it.each([
    ["", true],
    ["  ada@example.org ", true],
    ["ada@example", false],
    ["ada @example.org", false],
    ["<ada@example.org>", false],
    [`${"a".repeat(310)}@example.org`, false],
  ])("takes %j as an address: %s", (email, ok) => {
    expect(acceptableEmail(email)).toBe(ok);
  });

  it("shows no network and a switched-off service as warnings, failed sends as danger", () => {
    expect(problemBanner(null)).toBeNull();
    expect(problemBanner("offline")).toEqual({ stem: "report.offline", kind: "warning" });
    expect(problemBanner("off")).toEqual({ stem: "report.off", kind: "warning" });
    expect(problemBanner("tooLarge")).toEqual({ stem: "report.tooLarge", kind: "danger" });
  });

  it("names the retention of the settings in use, 90 days when unsound", () => {
    expect([retentionDays(30), retentionDays(0), retentionDays(4000), retentionDays("7")]).toEqual([30, 90, 90, 90]);
  });

  it("reads the dialog's parameters as the store carries them", () => {
    expect(reportParams({ crash: "Error: x", prefill: 3, type: "nonsense" })).toEqual({
      prefill: "",
      crash: "Error: x",
      type: "bug",
    });
    expect(reportParams({ type: "idea" })).toEqual({ prefill: "", crash: null, type: "idea" });
  });
});
