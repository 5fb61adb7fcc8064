// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { Rgb } from "../../../base/vocabulary";
import { ChartDocument, createPattern, type PaletteEntry, type PaletteKey, type YarnInfo } from "../../../document";
import { INTAKE_TEXT_EN, type DecodedPicture } from "../../../shell/intake";
import { createTranslator } from "../../../shell/text";
import {
  createVisionClient,
  createVisionDispatcher,
  type SkeinReading,
  type VisionClient,
  type VisionRequest,
} from "../../../vision";
import { renderSkein, type SkeinScene } from "../../../vision/testing/skein-photos";
import { PHOTO_TOOLS_TEXT_EN } from "../text.en";
import type { SkeinChart } from "./chart-target";
import { colorInUse, tagPoint, type SkeinView } from "./reading";
import { SkeinDialog, type SkeinDialogProps } from "./SkeinDialog";
import { stubStageBox } from "../testing/stage-box";

const t = createTranslator({
  ...INTAKE_TEXT_EN,
  ...PHOTO_TOOLS_TEXT_EN,
  "shell.openDialog.allFiles": "All files",
  "toast.undo": "Undo",
  "color.hex.invalid": "Not a hex color",
  "color.rgb.invalid": "Not a color",
});

const BLUE: Rgb = { r: 60, g: 120, b: 170 };
const SCENES = {
  lamp: { yarn: [BLUE], light: "A" },
  noPaper: { yarn: [BLUE], paperGrain: 0.11 },
  variegated: {
    yarn: [
      { r: 190, g: 40, b: 50 },
      { r: 170, g: 90, b: 40 },
    ],
    shares: [0.62, 0.38],
  },
} satisfies Record<string, Partial<SkeinScene>>;

/** A photo of the scene as the intake hands it over: the working picture, no display copy. */
function decoded(scene: keyof typeof SCENES): DecodedPicture {
  const { picture } = renderSkein({ width: 480, height: 320, ...SCENES[scene] });
  return {
    name: `${scene}.png`,
    originalWidth: picture.width,
    originalHeight: picture.height,
    image: picture,
    display: null,
    displayWidth: picture.width,
    displayHeight: picture.height,
    big: false,
  };
}

function chartWith(entry: Partial<PaletteEntry> = {}, tab: Partial<SkeinChart> = {}): SkeinChart {
  const palette: PaletteEntry[] = [
    { key: 1 as PaletteKey, name: "Sky", abbrev: "", rgb: { r: 32, g: 96, b: 160 }, symbolId: "", order: 1, ...entry },
  ];
  const pattern = createPattern({ craft: "graphghan", cols: 4, rows: 4, id: "skein-test", now: new Date(0), palette });
  return { doc: new ChartDocument(pattern), readOnly: null, trackingLocked: false, ...tab };
}

beforeEach(() => {
  stubStageBox(480, 320);
  vi.spyOn(HTMLCanvasElement.prototype, "getContext").mockReturnValue(null);
});
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
});

function open(props: Partial<SkeinDialogProps> & { photo?: keyof typeof SCENES } = {}) {
  const { photo = "lamp", ...rest } = props;
  const runCommand = vi.fn();
  const showToast = vi.fn();
  const onClose = vi.fn();
  const all: SkeinDialogProps = {
    paletteKey: null,
    chart: undefined,
    settings: undefined,
    photoDeps: {
      t,
      platform: "linux",
      files: {
        pickImage: vi.fn(async () => ({ path: `/photos/${photo}.png`, name: `${photo}.png` })),
        stat: vi.fn(async () => ({ size: 10, mtimeMs: 0 })),
        read: vi.fn(async () => new Uint8Array(10)),
      },
      log: { info: vi.fn(), warn: vi.fn() },
      decode: vi.fn(async () => decoded(photo)),
    },
    t,
    runCommand,
    showToast,
    onClose,
    createClient: () => createVisionClient({ forceLocal: true }),
    ...rest,
  };
  const view = render(<SkeinDialog {...all} />);
  return { ...all, view, runCommand, showToast, onClose };
}

const button = (name: string | RegExp) => screen.getByRole("button", { name }) as HTMLButtonElement;
const stage = () => document.querySelector<HTMLElement>(".vq-photo-stage__photo")!;

/** Chooses the photo and waits for the first reading. */
async function choosePhoto() {
  fireEvent.click(button("Choose a photo"));
  await waitFor(() => expect(screen.queryByText("Looking for the paper and the yarn…")).toBeNull(), { timeout: 5000 });
  await waitFor(() => expect(stage()).toBeTruthy());
}

/** A tap on the photo at fractions of it (the stage draws it at 480 × 320 from 0, 0). */
function tapAt(x: number, y: number) {
  const photo = stage();
  vi.spyOn(photo, "getBoundingClientRect").mockReturnValue({ left: 0, top: 0, width: 480, height: 320 } as DOMRect);
  photo.dispatchEvent(new MouseEvent("pointerup", { bubbles: true, button: 0, clientX: x * 480, clientY: y * 320 }));
}

const hexShown = (label: string) =>
  screen
    .getByRole("group", { name: new RegExp(`^${label.replace(/[()]/g, "\\$&")}: `) })
    .getAttribute("aria-label")!
    .slice(-7);

describe("the colour in use", () => {
  const result = {
    asPhotographed: { r: 1, g: 1, b: 1 },
    corrected: { r: 2, g: 2, b: 2 },
    correction: "full" as const,
    colors: [],
    variegated: false,
  };
  const reading = (correction: "full" | "none"): SkeinReading => ({
    paper: null,
    yarn: null,
    result: { ...result, correction },
    notes: [],
  });
  it.each<[string, SkeinView, Rgb]>([
    [
      "a picked colour",
      { reading: reading("full"), busy: false, useAsIs: true, picked: { r: 9, g: 9, b: 9 } },
      { r: 9, g: 9, b: 9 },
    ],
    [
      "the photo as it is",
      { reading: reading("full"), busy: false, useAsIs: true, picked: null },
      result.asPhotographed,
    ],
    ["correction none", { reading: reading("none"), busy: false, useAsIs: false, picked: null }, result.asPhotographed],
    ["corrected", { reading: reading("full"), busy: false, useAsIs: false, picked: null }, result.corrected],
  ])("is %s", (_name, view, expected) => {
    expect(colorInUse(view)).toEqual(expected);
  });
});

describe("the skein dialog", () => {
  it("before a photo shows the intake with its coaching and three example pictures", () => {
    open();
    expect(screen.getByRole("region", { name: "Photo of your skein on white paper" })).toBeTruthy();
    expect(screen.getByText(/Lay the skein on plain white paper/)).toBeTruthy();
    const examples = screen.getByRole("list", { name: "How to take the photo" });
    expect(
      within(examples)
        .getAllByRole("listitem")
        .map((li) => li.textContent),
    ).toEqual(["Skein on white paper", "Lamp light, no paper", "Paper in shadow"]);
  });

  it("sets a palette colour linked to a library shade, keeping its brand and colour name but not the link", async () => {
    const yarn: YarnInfo = {
      brand: "Acme",
      line: "Worsted",
      colorName: "Sky",
      colorCode: "101",
      lineId: "acme-worsted",
    };
    const chart = chartWith({ yarn });
    const { showToast, onClose } = open({ chart, paletteKey: 1 });
    await choosePhoto();
    expect(document.querySelectorAll(".vq-photo-stage__overlay path").length).toBe(4);
    const corrected = hexShown("Corrected");
    fireEvent.click(button("Set this color"));
    const entry = chart.doc!.pattern.palette[0];
    expect("#" + [entry.rgb.r, entry.rgb.g, entry.rgb.b].map((c) => c.toString(16).padStart(2, "0")).join("")).toBe(
      corrected,
    );
    expect(entry.yarn).toEqual({ brand: "Acme", line: "Worsted", colorName: "Sky", colorCode: "101" });
    expect(chart.doc!.history.entries.at(-1)?.label).toBe("Matched to your skein: Sky");
    expect(onClose).toHaveBeenCalled();
    const toast = showToast.mock.calls[0][0];
    expect(toast.message).toBe("Sky now matches your skein.");
    toast.action.run();
    expect(chart.doc!.pattern.palette[0]).toEqual(chartWith({ yarn }).doc!.pattern.palette[0]);
  });

  it("without a chart cannot set or add, but finds the closest shade for the colour in use", async () => {
    const { runCommand, onClose } = open();
    await choosePhoto();
    expect(screen.getByText("Open a chart to set a color.")).toBeTruthy();
    expect(button("Add to my palette").disabled).toBe(true);
    fireEvent.click(button("Find the closest shade"));
    const hex = hexShown("Corrected")!;
    const [r, g, b] = [1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16));
    expect(runCommand).toHaveBeenCalledWith("color.shadeFor", { key: null, r, g, b, name: "My skein" });
    expect(onClose).toHaveBeenCalled();
  });

  it.each<[string, Partial<SkeinChart>]>([
    ["a read-only chart", { readOnly: "newerVersion" }],
    ["a chart locked for progress tracking", { trackingLocked: true }],
  ])("cannot set a colour of %s", async (_name, tab) => {
    open({ chart: chartWith({}, tab), paletteKey: 1 });
    await choosePhoto();
    expect(screen.getByText("This chart can't be changed right now.")).toBeTruthy();
    expect(button("Set this color").disabled).toBe(true);
    expect(button("Find the closest shade").disabled).toBe(false);
  });

  it("adds the colour as a new palette colour when opened for none", async () => {
    const { runCommand } = open({ chart: chartWith() });
    await choosePhoto();
    fireEvent.click(button("Add to my palette"));
    expect(runCommand).toHaveBeenCalledWith("color.addRgb", expect.objectContaining({ name: "My skein" }));
  });

  it("without a paper asks for a tap on it, then finds the yarn by itself", async () => {
    open({ photo: "noPaper" });
    await choosePhoto();
    expect(screen.getByText(/Couldn't find the white paper/)).toBeTruthy();
    expect(screen.getByRole("button", { name: "Photo: tap the white paper" })).toBeTruthy();
    expect(button("Tap the paper").getAttribute("aria-pressed")).toBe("true");
    tapAt(0.25, 0.3);
    await waitFor(() => expect(screen.queryByText(/Couldn't find the white paper/)).toBeNull());
    expect(screen.getByRole("button", { name: "Photo: tap the yarn" })).toBeTruthy();
    expect(screen.getByText("This is the yarn.")).toBeTruthy();
  });

  it("puts the tags at the top-most, then left-most, point of each outline", async () => {
    expect(
      tagPoint([
        [0.5, 0.2, 0.6, 0.2],
        [0.4, 0.2, 0.4, 0.5],
        [0.3, 0.3, 0.3, 0.1],
      ]),
    ).toEqual({ x: 0.3, y: 0.1 });
    // The reader's own answer for the photo, read here: the stage draws it at one CSS pixel a picture pixel.
    const start: VisionRequest<"skeinStart"> = { rid: 1, op: "skeinStart", image: decoded("lamp").image };
    const reply = createVisionDispatcher().handle(start);
    const first = (reply as { value: SkeinReading }).value;
    open();
    await choosePhoto();
    for (const [tag, outline] of [
      ["This is the paper.", first.paper!.outline],
      ["This is the yarn.", first.yarn!.outline],
    ] as const) {
      const { x, y } = tagPoint(outline)!;
      const { left, top } = screen.getByText(tag).style;
      expect([Number.parseFloat(left), Number.parseFloat(top)]).toEqual([x * 480, y * 320]);
    }
  });

  it("reads the photo again for white balance only, and takes a typed colour as the one in use", async () => {
    open();
    await choosePhoto();
    fireEvent.click(button("More options"));
    expect(screen.getByText(/^The paper read #[0-9a-f]{6} in this photo\.$/)).toBeTruthy();
    fireEvent.click(screen.getByRole("radio", { name: "White balance only" }));
    await waitFor(() =>
      expect(screen.getByRole("group", { name: /^Corrected \(white balance only\): / })).toBeTruthy(),
    );
    fireEvent.click(button("Use Hex or RGB…"));
    const hex = within(screen.getByRole("group", { name: "color.value" })).getByRole("textbox");
    fireEvent.change(hex, { target: { value: "#123456" } });
    fireEvent.blur(hex);
    expect(hexShown("Corrected (white balance only)")).toBe("#123456");
  });

  it("drops a colour picked from the variegated strip at the next yarn tap", async () => {
    open({ photo: "variegated" });
    await choosePhoto();
    expect(screen.getByText("This yarn has several colors. We used its most common one.")).toBeTruthy();
    const strip = screen.getByRole("group", { name: "The yarn's colors: choose one to use it" });
    const [, second] = within(strip).getAllByRole("button");
    fireEvent.click(second);
    const pickedHex = second.getAttribute("aria-label")!.slice(0, 7);
    expect(hexShown("Corrected")).toBe(pickedHex);
    tapAt(0.5, 0.5);
    await waitFor(() => expect(hexShown("Corrected")).not.toBe(pickedHex));
    const pressed = within(screen.getByRole("group", { name: /The yarn's colors/ })).queryAllByRole("button", {
      pressed: true,
    });
    expect(pressed).toEqual([]);
  });

  it("shows only the newest answer of two quick taps, and a closed dialog ends its client", async () => {
    const answers: ((reading: SkeinReading) => void)[] = [];
    const dispose = vi.fn();
    const reading = (x: number): SkeinReading => ({
      paper: { outline: [[x, x, x, x]], source: "tap", rgb: { r: 240, g: 240, b: 240 } },
      yarn: null,
      result: {
        asPhotographed: { r: 10, g: 10, b: Math.round(x * 100) },
        corrected: { r: 20, g: 20, b: Math.round(x * 100) },
        correction: "full",
        colors: [],
        variegated: false,
      },
      notes: ["noYarn"],
    });
    const client: VisionClient = {
      mode: "local",
      call: vi.fn(() => new Promise((resolve) => answers.push(resolve as never))) as VisionClient["call"],
      dispose,
    };
    const { view } = open({ createClient: () => client });
    fireEvent.click(button("Choose a photo"));
    await waitFor(() => expect(answers.length).toBe(1));
    await act(async () => answers[0](reading(0.1)));
    tapAt(0.2, 0.2);
    tapAt(0.3, 0.3);
    expect(answers.length).toBe(3);
    await act(async () => answers[2](reading(0.3)));
    await act(async () => answers[1](reading(0.2)));
    expect(hexShown("As photographed")).toBe("#0a0a1e");
    view.unmount();
    expect(dispose).toHaveBeenCalledTimes(1);
    await act(async () => answers[0](reading(0.5)));
  });

  it("says a picture that cannot be read cannot be read", async () => {
    const client: VisionClient = {
      mode: "local",
      call: vi.fn(async () => Promise.reject(new Error("bad picture"))) as VisionClient["call"],
      dispose: vi.fn(),
    };
    open({ createClient: () => client });
    fireEvent.click(button("Choose a photo"));
    await waitFor(() =>
      expect(screen.getByText("We can't read this picture. Try saving it as a JPG or PNG first.")).toBeTruthy(),
    );
  });
});
