// @vitest-environment jsdom
import { cleanup } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { DEFAULT_KEEP_SETTINGS } from "../../../photo";
import { keepDetailsConfig, simplifyTop } from "./keep-config";
import { eyeWarning, keepStatusText, simplifyText } from "./KeepDetailsPanel";

afterEach(cleanup);

describe("the keep-details configuration", () => {
  it.each([
    [
      "nothing given",
      undefined,
      { faceDetection: true, defaultSimplify: 2, minFacePercent: 1.5, manyFaces: 6, mostlyProtectedPercent: 60 },
    ],
    [
      "values in range",
      { faceDetection: false, defaultSimplify: 3.4, minFacePercent: 0, manyFaces: 2.6, mostlyProtectedPercent: 100 },
      { faceDetection: false, defaultSimplify: 3, minFacePercent: 0, manyFaces: 3, mostlyProtectedPercent: 100 },
    ],
    [
      "values out of range",
      { faceDetection: "no", defaultSimplify: 8, minFacePercent: 51, manyFaces: 0, mostlyProtectedPercent: 0.5 },
      { faceDetection: true, defaultSimplify: 2, minFacePercent: 1.5, manyFaces: 6, mostlyProtectedPercent: 60 },
    ],
    [
      "a default beyond the last stop",
      { defaultSimplify: 7, simplifyCleanup: [0, 3], simplifySmooth: [0, 1] },
      { defaultSimplify: 1 },
    ],
  ])("%s", (_, group, expected) => {
    expect(keepDetailsConfig(group)).toMatchObject(expected);
  });

  it("keeps the stop lists only when they are as long as each other", () => {
    expect(keepDetailsConfig({ simplifyCleanup: [0, 3], simplifySmooth: [0, 1] }).settings.simplifyCleanup).toEqual([
      0, 3,
    ]);
    const unequal = keepDetailsConfig({ simplifyCleanup: [0, 3], simplifySmooth: [0, 1, 2] });
    expect(unequal.settings).toEqual(DEFAULT_KEEP_SETTINGS);
    expect(simplifyTop(keepDetailsConfig({ simplifyCleanup: [0, 3], simplifySmooth: [0, 1] }))).toBe(1);
    expect(simplifyTop(unequal)).toBe(4);
  });
});

describe("the keep-details panel's words", () => {
  it.each([
    [2.6, null],
    [2.4, { kind: "small", n: 2 }],
    [1, { kind: "small", n: 1 }],
    [0.9, { kind: "tiny" }],
    [null, null],
  ])("eyes %s cells across warn %j", (cells, warning) => {
    expect(eyeWarning(cells)).toEqual(warning);
  });

  const t = (key: string, values?: Readonly<Record<string, string | number>>) =>
    values ? `${key} ${JSON.stringify(values)}` : key;
  it.each([
    [
      [0, 6],
      ["keep.simplify.less", "keep.simplify.more"],
    ],
    [
      [0, 1, 2, 4, 6],
      [
        "keep.simplify.less",
        'keep.simplify.step {"n":2,"total":5}',
        'keep.simplify.step {"n":3,"total":5}',
        'keep.simplify.step {"n":4,"total":5}',
        "keep.simplify.more",
      ],
    ],
  ])("Simplify background over the stops %j", (stops, texts) => {
    const config = keepDetailsConfig({ simplifyCleanup: stops, simplifySmooth: stops.map(() => 0) });
    const top = simplifyTop(config);
    expect(Array.from({ length: top + 1 }, (_, level) => simplifyText(t, level, top))).toEqual(texts);
  });

  it.each([
    ["unavailable", true, true, "portrait.protection.unavailable"],
    ["unavailable", false, true, "keep.unavailable"],
    ["unavailable", false, false, "keep.switchedOff"],
    ["none", true, true, "portrait.protection.none"],
    ["none", false, true, "keep.none"],
  ] as const)("a face search %s, portrait %s, detection on %s, reads %s", (status, portrait, faceDetection, text) => {
    const config = keepDetailsConfig({ faceDetection });
    expect(keepStatusText(t, { status, on: true, faces: [] }, config, portrait)).toBe(text);
    expect(keepStatusText(t, { status, on: false, faces: [] }, config, portrait)).toBe("");
  });

  it("says details are kept on the faces found only while the switch is on", () => {
    const config = keepDetailsConfig({});
    const faces = [{}] as unknown as Parameters<typeof keepStatusText>[1]["faces"];
    expect(keepStatusText(t, { status: "found", on: true, faces }, config, false)).toBe('keep.found {"count":1}');
    expect(keepStatusText(t, { status: "found", on: false, faces }, config, false)).toBe("");
  });
});
