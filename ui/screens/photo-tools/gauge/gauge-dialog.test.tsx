// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import type { Craft } from "../../../base/vocabulary";
import type { RgbaPicture } from "../../../base/services/types";
import { ChartDocument, createPattern, type Gauge, type Units } from "../../../document";
import { INTAKE_TEXT_EN, type DecodedPicture } from "../../../shell/intake";
import { createTranslator } from "../../../shell/text";
import { createVisionClient, DEFAULT_GAUGE_SETTINGS } from "../../../vision";
import { readPicture, RULER_AND_SWATCH, straightCopy } from "../../../vision/testing/gauge-sheets";
import { stubStageBox } from "../testing/stage-box";
import { PHOTO_TOOLS_TEXT_EN } from "../text.en";
import { GaugeDialog, type GaugeChart, type GaugeDialogProps } from "./GaugeDialog";
import {
  baseGauge,
  canCount,
  centredCard,
  craftCounting,
  initialGaugeState,
  photoScale,
  swatchYarn,
  typedLength,
  withNewPhoto,
  withRuler,
} from "./gauge-state";

const t = createTranslator({
  ...INTAKE_TEXT_EN,
  ...PHOTO_TOOLS_TEXT_EN,
  "shell.openDialog.allFiles": "All files",
  "toast.undo": "Undo",
});

/** A swatch of single crochet at 16 × 18 per 4 in under an inch ruler, a straight photo-like copy at 150 dpi. */
let photo: RgbaPicture;
beforeAll(async () => {
  photo = readPicture((await straightCopy(RULER_AND_SWATCH, 150)).path);
}, 60_000);

const decoded = (): DecodedPicture => {
  const image = { ...photo, data: photo.data.slice() };
  return {
    name: "swatch.jpg",
    originalWidth: image.width,
    originalHeight: image.height,
    image,
    display: null,
    displayWidth: image.width,
    displayHeight: image.height,
    big: false,
  };
};

function chartOf(craft: Craft = "graphghan", units: Units = "imperial", tab: Partial<GaugeChart> = {}): GaugeChart {
  const pattern = { ...createPattern({ craft, cols: 4, rows: 4, id: "gauge-test", now: new Date(0) }), units };
  return { doc: new ChartDocument(pattern), readOnly: null, trackingLocked: false, ...tab };
}

beforeEach(() => {
  stubStageBox(600, 600);
  vi.spyOn(HTMLCanvasElement.prototype, "getContext").mockReturnValue(null);
});
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
});

function open(chart: GaugeChart = chartOf()) {
  const showToast = vi.fn();
  const onClose = vi.fn();
  const props: GaugeDialogProps = {
    chart,
    settings: undefined,
    photoDeps: {
      t,
      platform: "linux",
      files: {
        pickImage: vi.fn(async () => ({ path: "/photos/swatch.jpg", name: "swatch.jpg" })),
        stat: vi.fn(async () => ({ size: 10, mtimeMs: 0 })),
        read: vi.fn(async () => new Uint8Array(10)),
      },
      log: { info: vi.fn(), warn: vi.fn() },
      decode: vi.fn(async () => decoded()),
    },
    t,
    showToast,
    onClose,
    createClient: () => createVisionClient({ forceLocal: true }),
  };
  render(<GaugeDialog {...props} />);
  return { chart, showToast, onClose };
}

const button = (name: string | RegExp) => screen.getByRole("button", { name }) as HTMLButtonElement;
const field = (name: string) => screen.getByRole("textbox", { name }) as HTMLInputElement;

async function choosePhoto() {
  fireEvent.click(button("Choose a photo"));
  await waitFor(() => expect(screen.getByRole("button", { name: "Marker A on the ruler" })).toBeTruthy(), {
    timeout: 20_000,
  });
}

async function nextCount() {
  fireEvent.click(button("Next: Count"));
  await waitFor(() => expect(screen.getByRole("button", { name: "Start of the rows you count" })).toBeTruthy(), {
    timeout: 20_000,
  });
}

describe("the gauge dialog on a ruler photo", () => {
  it("finds the ruler, counts the swatch, sets the gauge as one undo step", async () => {
    const { chart, showToast, onClose } = open();
    await choosePhoto();
    // The ruler's marks at 150 dots an inch: the markers the read distance apart give about 150 pixels an inch.
    expect(screen.getByText(/^About 15[01] pixels per in in this photo\.$/)).toBeTruthy();
    expect(screen.getByText(/^Drag the markers onto two marks of your ruler/)).toBeTruthy();
    expect(Number(field("This distance is").value)).toBeGreaterThan(0);

    await nextCount();
    expect(field("Stitches").value).toMatch(/^\d+$/);
    expect(field("Rows").value).toMatch(/^\d+$/);
    const line = screen.getByText(/^About [\d.]+ stitches and [\d.]+ rows per 4 in\.$/).textContent!;
    const [sts, rows] = line.match(/[\d.]+/g)!.map(Number);
    expect(Math.abs(sts - 16)).toBeLessThan(0.8);
    expect(Math.abs(rows - 18)).toBeLessThan(0.9);

    // Letters typed in a count field leave only its digits.
    fireEvent.change(field("Stitches"), { target: { value: "1a2b" } });
    expect(field("Stitches").value).toBe("12");
    // Back to the ruler and on again without a change: nothing is counted again.
    fireEvent.click(button("Back"));
    expect(field("This distance is")).toBeTruthy();
    fireEvent.click(button("Next: Count"));
    expect(field("Stitches").value).toBe("12");
    const counted = Number(screen.getByText(/^About [\d.]+ stitches/).textContent!.match(/[\d.]+/)![0]);
    expect(counted).toBeGreaterThan(sts);

    // The yarn used: the swatch's size from the box found, in inches to one decimal.
    fireEvent.click(button("Also measure yarn used"));
    expect(field("Width").value).toMatch(/^4\.\d$/);
    fireEvent.change(field("I used this many yards for this swatch"), { target: { value: "3" } });
    const perCell = Number(screen.getByText(/^About [\d.]+ yd a /).textContent!.match(/[\d.]+/)![0]);
    expect(perCell).toBeGreaterThan(0);

    const before = chart.doc!.pattern.gauge!;
    const aspect = chart.doc!.pattern.grid.cellAspect;
    fireEvent.click(button("Use this gauge"));
    const set = chart.doc!.pattern.gauge!;
    // Set to two decimals, shown to one.
    expect(Math.abs(set.stitchesPer4in - counted)).toBeLessThanOrEqual(0.051);
    expect(Math.abs(set.rowsPer4in - rows)).toBeLessThanOrEqual(0.051);
    expect(Number.isInteger(Math.round(set.stitchesPer4in * 1e6) / 1e4)).toBe(true);
    expect([set.cellStitches, set.cellRows]).toEqual([before.cellStitches, before.cellRows]);
    expect(set.yardsPerCell).toBeCloseTo(perCell, 2);
    expect(chart.doc!.history.entries.map((e) => e.label)).toEqual(["Set your gauge"]);
    expect(showToast).toHaveBeenCalledWith(expect.objectContaining({ message: "Your gauge is set." }));
    expect(onClose).toHaveBeenCalled();
    showToast.mock.calls[0][0].action.run();
    expect(chart.doc!.pattern.gauge).toEqual(before);
    expect(chart.doc!.pattern.grid.cellAspect).toBe(aspect);
  }, 60_000);

  it("speaks centimetres and tiles for a metric c2c chart, and keeps a read-only chart as it is", async () => {
    open(chartOf("c2c", "metric", { readOnly: "openElsewhere" }));
    await choosePhoto();
    expect(screen.getByText(/^About \d+ pixels per (cm|in) in this photo\.$/)).toBeTruthy();
    await nextCount();
    expect(field("Tiles")).toBeTruthy();
    expect(screen.getByText(/^About [\d.]+ tiles and [\d.]+ rows per 10 cm\.$/)).toBeTruthy();
    expect(screen.getByText("This chart can't be changed right now.")).toBeTruthy();
    expect(button("Use this gauge").disabled).toBe(true);
  }, 60_000);
});

describe("the gauge dialog's rules", () => {
  const sized = withNewPhoto(initialGaugeState("imperial"), 1000, 800);

  it("puts the markers on a found ruler, or at 20 % and 50 % across with the card reset", () => {
    const reading = { a: { x: 100, y: 50 }, b: { x: 400, y: 50 }, distance: 2, unit: "in" as const };
    const found = withRuler(sized, { ...reading, pxPerMm: 300 / 50.8, confidence: 0.8, angle: 0 });
    expect([found.ruler, found.distance, found.step]).toEqual([[reading.a, reading.b], "2", "scale"]);
    expect(photoScale(found, DEFAULT_GAUGE_SETTINGS).pxPerMm! * 25.4).toBeCloseTo(150, 6);
    const none = withRuler(sized, null);
    expect(none.ruler).toEqual([
      { x: 200, y: 96 },
      { x: 500, y: 96 },
    ]);
    expect(none.corners).toEqual(centredCard(1000, 800));
    // The default card is a card's own shape: its scale is its width over 85.6 mm, and it is not tilted.
    const card = photoScale({ ...none, reference: "card" }, DEFAULT_GAUGE_SETTINGS);
    expect(card).toEqual({ pxPerMm: expect.closeTo(360 / 85.6, 6), tilted: false });
    const skewed = none.corners.map((p, i) =>
      i === 2 ? { x: p.x, y: p.y + 80 } : p,
    ) as unknown as typeof none.corners;
    expect(photoScale({ ...none, reference: "card", corners: skewed }, DEFAULT_GAUGE_SETTINGS).tilted).toBe(true);
  });

  it.each([
    ["yards", false, "3", "4", "4", 3 / 288],
    ["metres over centimetres", true, "3", "10.16", "10.16", 3 / 0.9144 / 288],
    ["no yarn", false, "", "4", "4", null],
    ["a swatch of no width", false, "3", "0", "4", null],
  ])("yards per cell from %s", (_case, metric, yarnUsed, swatchWidth, swatchHeight, expected) => {
    const measured = { stitchesPer4in: 16, rowsPer4in: 18, stitchesPer10cm: 0, rowsPer10cm: 0, pxPerMm: 1 };
    const base = { stitchesPer4in: 20, rowsPer4in: 20, cellStitches: 1, cellRows: 1 };
    const s = { ...sized, yarnUsed, swatchWidth, swatchHeight };
    const got = swatchYarn(s, measured, base, metric);
    if (expected === null) expect(got).toBeNull();
    else expect(got).toBeCloseTo(expected, 10);
  });

  it.each([
    [8, false],
    [8.5, true],
  ])("with the ruler markers %s pixels apart counting can start: %s", (gap, can) => {
    const s = {
      ...withRuler(sized, null),
      ruler: [
        { x: 10, y: 10 },
        { x: 10 + gap, y: 10 },
      ] as const,
    };
    expect(canCount(s, photoScale(s, DEFAULT_GAUGE_SETTINGS))).toBe(can);
  });

  it.each([
    ["2", 2],
    ["2,5", 2.5],
    [" .5 ", 0.5],
    ["0", null],
    ["-1", null],
    ["1e3", null],
    ["Infinity", null],
    ["", null],
  ])("the typed distance %j reads %s", (text, value) => expect(typedLength(text)).toBe(value));

  it.each([
    ["c2c", "tiles", "crochet"],
    ["knitStranded", "stitches", "knit"],
    ["weaving", "stitches", "other"],
    ["graphghan", "stitches", "crochet"],
  ] as const)("a %s chart counts %s in %s fabric", (craft, word, fabric) =>
    expect(craftCounting(craft)).toEqual({ stitchesWord: word, fabric }),
  );

  it("sets the measured gauge over the chart's, else its craft's default, else 16 × 18 with one-stitch cells", () => {
    const own: Gauge = { stitchesPer4in: 20, rowsPer4in: 20, cellStitches: 2, cellRows: 3 };
    expect(baseGauge(own, "graphghan")).toBe(own);
    expect(baseGauge(undefined, "c2c")).toEqual({ stitchesPer4in: 5.5, rowsPer4in: 5.5, cellStitches: 1, cellRows: 1 });
    expect(baseGauge(undefined, "crossStitch")).toEqual({
      stitchesPer4in: 16,
      rowsPer4in: 18,
      cellStitches: 1,
      cellRows: 1,
    });
  });
});
