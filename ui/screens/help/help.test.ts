import { describe, expect, it } from "vitest";
import { HELP_TEXT_EN } from "./text.en";
import { versionLabel } from "./version-label";

const t = (key: string, values: Record<string, unknown> = {}) =>
  (HELP_TEXT_EN[key] ?? key).replace(/\{(\w+)\}/g, (_, name: string) => String(values[name]));

describe("version labels", () => {
  it.each([
    ["2.4.0-beta.3+build.17", "2.4.0 Beta 3"],
    [" 2.4.0-rc.2 ", "2.4.0 Release candidate 2"],
    ["2.4.0+build.17", "2.4.0"],
    ["2.4.0", "2.4.0"],
    ["2.4.0-alpha.1", "2.4.0-alpha.1"],
  ])("%j reads %j", (version, label) => expect(versionLabel(version, t)).toBe(label));
});
