import { describe, expect, it } from "vitest";
import { nextFrame } from "./Preview";
import { clockText, megabytesText, normaliseTimelapseSettings } from "./settings";

const defaults = normaliseTimelapseSettings(undefined);

describe("the timelapse settings group", () => {
  it("has the built-in defaults without a group", () => {
    expect(defaults).toEqual({
      lengths: [10, 15, 30, 60],
      fps: [24, 30, 60],
      defaultLength: 15,
      defaultFps: 30,
      holdSeconds: 1.5,
      endCardSeconds: 1.5,
      marrowlaceCardSeconds: 1.5,
      importRevealSeconds: 1.5,
      bitrate: 6_000_000,
    });
  });

  it.each([
    ["lengths in range", { lengths: [3, 120] }, { lengths: [3, 120], defaultLength: 3 }],
    ["a length out of range", { lengths: [2, 15] }, { lengths: [10, 15, 30, 60] }],
    ["an empty list", { lengths: [] }, { lengths: [10, 15, 30, 60] }],
    ["a string among the lengths", { lengths: [10, "15"] }, { lengths: [10, 15, 30, 60] }],
    ["a default length in the list", { lengths: [5, 20], defaultLength: 20 }, { lengths: [5, 20], defaultLength: 20 }],
    ["a default length not in it", { defaultLength: 45 }, { defaultLength: 15 }],
    ["15 missing from the lengths", { lengths: [20, 40] }, { lengths: [20, 40], defaultLength: 20 }],
    ["frame rates out of range", { fps: [12, 61] }, { fps: [24, 30, 60], defaultFps: 30 }],
    ["30 missing from the rates", { fps: [25, 50] }, { fps: [25, 50], defaultFps: 25 }],
    ["a default rate in the list", { defaultFps: 60 }, { defaultFps: 60 }],
    ["seconds from 0 to 10", { holdSeconds: 0, endCardSeconds: 10 }, { holdSeconds: 0, endCardSeconds: 10 }],
    [
      "seconds out of range",
      { holdSeconds: -1, marrowlaceCardSeconds: 11, importRevealSeconds: Number.NaN },
      { holdSeconds: 1.5, marrowlaceCardSeconds: 1.5, importRevealSeconds: 1.5 },
    ],
    ["a bit rate, rounded", { bitrate: 2_500_000.6 }, { bitrate: 2_500_001 }],
    ["a bit rate too low", { bitrate: 499_999 }, { bitrate: 6_000_000 }],
    ["a bit rate too high", { bitrate: 40_000_001 }, { bitrate: 6_000_000 }],
    ["a bit rate of another type", { bitrate: "8000000" }, { bitrate: 6_000_000 }],
  ])("%s", (_case, remote, expected) => {
    expect(normaliseTimelapseSettings(remote)).toEqual({ ...defaults, ...expected });
  });

  it.each([null, 7, "x", []])("takes %j as no group", (remote) => {
    expect(normaliseTimelapseSettings(remote)).toEqual(defaults);
  });
});

describe("the dialog's numbers", () => {
  it.each([
    [3_200_000, "3.2"],
    [40_000, "0.1"],
    [0, "0.1"],
    [149_999, "0.1"],
    [150_000, "0.2"],
    [12_345_678, "12.3"],
  ])("%d bytes are %s MB", (bytes, mb) => expect(megabytesText(bytes)).toBe(mb));

  it.each([
    [0, "0:00"],
    [7.9, "0:07"],
    [15, "0:15"],
    [90, "1:30"],
  ])("%d seconds read %s", (s, text) => expect(clockText(s)).toBe(text));

  it.each([
    [1, [1, 2, 3, 4, 0]],
    [2, [2, 4, 1, 3, 0]],
    [4, [4, 3, 2, 1, 0]],
  ])("playback at %d× steps that many frames, wrapping at the end", (rate, frames) => {
    const seen: number[] = [];
    let f = 0;
    for (let i = 0; i < 5; i++) seen.push((f = nextFrame(f, rate, 5)));
    expect(seen).toEqual(frames);
  });
});
