// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { useState } from "react";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import type { OcrGroup, OcrText, RgbaPicture } from "../../base/services/types";
import {
  ChartImportError,
  type ChartRead,
  type ChartReadClient,
  type ChartReadRequestOptions,
  type Quad,
} from "../../chart-read";
import { ChartPdfError, PdfOpenError, type PdfPageEntry } from "../../pdf";
import * as pdf from "../../pdf";
import { createYarnCatalog } from "../../document/yarn-library";
import { FIXTURE_TABLE } from "../../document/yarn-library/testing/fixture-table";
import { SHELL_TABLE_EN } from "../../shell/boot";
import { TranslatorContext } from "../../shell/components";
import { type AppCore, CoreProvider } from "../../shell/core";
import { BUILT_IN_CONFIG } from "../../shell/remote-config";
import { shellCore } from "../../shell/tabs/testing/fixtures";
import { createTranslator } from "../../shell/text";
import { ChartPhotoScreen } from "./ChartPhotoScreen";
import { KeyStep } from "./KeyStep";
import type { Frame } from "./load";
import { chartOf, workingCopyOf, type WorkingCopy } from "./model";
import { handRead, keyEntry } from "./testing";

vi.mock("../../pdf", async (importOriginal) => ({
  ...(await importOriginal<typeof import("../../pdf")>()),
  openPdfDocument: vi.fn(),
  closePdfDocument: vi.fn(async () => undefined),
  pdfPageThumbnails: vi.fn(),
  renderPdfPageForReading: vi.fn(),
}));

afterEach(cleanup);

// jsdom draws nothing: a context that takes every call keeps the screen's drawing quiet.
beforeAll(() => {
  const context = { putImageData: () => undefined, drawImage: () => undefined, clearRect: () => undefined };
  vi.spyOn(HTMLCanvasElement.prototype, "getContext").mockReturnValue(context as unknown as RenderingContext);
  vi.stubGlobal(
    "ImageData",
    class {
      constructor(
        readonly data: Uint8ClampedArray,
        readonly width: number,
        readonly height: number,
      ) {}
    },
  );
});

/** A chart read client whose reads the test answers. */
function fakeClient() {
  const reads: {
    job: number;
    options: ChartReadRequestOptions;
    resolve: (read: ChartRead) => void;
    reject: (error: Error) => void;
  }[] = [];
  const cancelled: number[] = [];
  const client: ChartReadClient = {
    mode: "local",
    read(_rgba, _width, _height, options = {}) {
      const job = reads.length + 1;
      const done = new Promise<ChartRead>((resolve, reject) => reads.push({ job, options, resolve, reject }));
      return { job, done };
    },
    // The answer of a cancelled read may still come: the screen must not show it.
    cancel: (job) => void cancelled.push(job),
    terminate: () => undefined,
  };
  return { client, reads, cancelled };
}

const rect = (x0: number, y0: number, x1: number, y1: number): Quad => [
  { x: x0, y: y0 },
  { x: x1, y: y0 },
  { x: x1, y: y1 },
  { x: x0, y: y1 },
];
const entry = ([r, g, b]: [number, number, number]) =>
  keyEntry({ color: { r, g, b }, labelQuad: rect(10, 10, 60, 18) });
const KEY = [entry([200, 30, 40]), entry([30, 60, 200])];

/** A read of `cols` x `rows` whose cells alternate between the two key entries. */
function readOf(cols: number, rows: number, unsure: readonly number[] = [], key = KEY): ChartRead {
  const cells = Array.from({ length: cols * rows }, (_, i) => i % 2);
  const confidence = cells.map((_, i) => (unsure.includes(i) ? 0.2 : 0.95));
  return handRead(cols, rows, cells, confidence, key);
}

const frame = (): Frame => ({
  width: 100,
  height: 80,
  data: new Uint8ClampedArray(100 * 80 * 4),
  display: document.createElement("canvas"),
  displayWidth: 100,
  displayHeight: 80,
});

interface ScreenOptions {
  readonly name?: string;
  /** The program's text recognition (none by default). */
  readonly ocr?: OcrGroup | null;
  /** The `chartImport` setting `ocr` (on by default). */
  readonly ocrSetting?: boolean;
}

/** The application core the screen runs in, with the built-in remote settings (so a yarn library without lines). */
function testCore({ ocr = null, ocrSetting = true }: Omit<ScreenOptions, "name"> = {}) {
  const t = createTranslator(SHELL_TABLE_EN);
  const documents = {
    createChart: vi.fn(async (_options: unknown, _tab?: string) => "chart-1" as string | null),
    setNotice: vi.fn(),
  };
  const parts = shellCore({ t, documents });
  const flags = { ...BUILT_IN_CONFIG.flags, chartImport: { ...BUILT_IN_CONFIG.flags.chartImport, ocr: ocrSetting } };
  const settingsInForce = { config: { ...BUILT_IN_CONFIG, flags }, source: "defaults" };
  const remoteConfig = { subscribe: () => () => undefined, getSnapshot: () => settingsInForce };
  const log = { info: vi.fn(), warn: vi.fn(), error: vi.fn() };
  const services = { ...parts.core.services, ocr };
  const core = { ...parts.core, log, remoteConfig, services } as unknown as AppCore;
  const wrap = (children: React.ReactNode) => (
    <CoreProvider core={core}>
      <TranslatorContext.Provider value={t}>{children}</TranslatorContext.Provider>
    </CoreProvider>
  );
  return { wrap, documents, log, overlays: parts.overlays };
}

function renderScreen(kind: "photo" | "pdf", options: ScreenOptions = {}) {
  const { name = kind === "pdf" ? "Roses.pdf" : "Roses.jpg", ...services } = options;
  const { wrap, documents, log, overlays } = testCore(services);
  const fake = fakeClient();
  const createClient = () => fake.client;
  const decode = async () => frame();
  render(
    wrap(
      <ChartPhotoScreen
        tabId="start"
        source={{ kind, name, bytes: new Uint8Array(8) }}
        onBack={() => undefined}
        onChooseAnother={() => undefined}
        createClient={createClient}
        decode={decode}
      />,
    ),
  );
  return { ...fake, documents, log, overlays };
}

const button = (name: string | RegExp) => screen.getByRole("button", { name }) as HTMLButtonElement;
const waitForRead = (reads: unknown[], n: number) => waitFor(() => expect(reads).toHaveLength(n));

/** A photo's screen on the check step of a 4 × 2 read with two unsure squares. */
async function checkStepOfFourByTwo() {
  const { reads } = renderScreen("photo");
  await waitForRead(reads, 1);
  act(() => reads[0].resolve(readOf(4, 2, [2, 5])));
  await screen.findByText("We found 4 × 2 squares");
  fireEvent.click(button("Next: Key"));
  fireEvent.click(button("Next: Check"));
}

describe("the grid step", () => {
  it("keeps the steppers disabled until both counts are shown; a press then reads that grid", async () => {
    const { reads } = renderScreen("photo");
    await waitForRead(reads, 1);
    expect([button("Squares across +1").disabled, button("Squares down +1").disabled]).toEqual([true, true]);
    expect(button("Next: Key").disabled).toBe(true);
    act(() => reads[0].resolve(readOf(40, 30)));
    await screen.findByText("We found 40 × 30 squares");
    expect(button("Next: Key").disabled).toBe(false);
    fireEvent.click(button("Squares across +1"));
    await waitForRead(reads, 2);
    expect(reads[1].options.grid).toEqual({ cols: 41, rows: 30 });
  });

  it("shows a read of 2 × 47 squares as a strip no taller than most of the window", async () => {
    const { reads } = renderScreen("photo");
    await waitForRead(reads, 1);
    act(() => reads[0].resolve(readOf(2, 47)));
    await screen.findByText("We found 2 × 47 squares");
    const picture = screen.getByRole("img", { name: "2 × 47" });
    expect([picture.style.aspectRatio, picture.style.maxInlineSize]).toEqual(["2 / 47", "calc(70vh * 2 / 47)"]);
  });

  it("drops the answer of a read made before a change and shows the newer one", async () => {
    const { reads, cancelled } = renderScreen("photo");
    await waitForRead(reads, 1);
    fireEvent.click(button("Change"));
    fireEvent.click(button("Symbols"));
    await waitForRead(reads, 2);
    expect([cancelled, reads[1].options.mode]).toEqual([[1], "symbol"]);
    act(() => reads[0].resolve(readOf(10, 10)));
    act(() => reads[1].resolve(readOf(40, 30)));
    await screen.findByText("We found 40 × 30 squares");
    expect(screen.queryByText("We found 10 × 10 squares")).toBeNull();
  });

  it.each([
    ["noGrid", "We couldn’t find the grid’s edges"],
    ["invalid", "We couldn’t find the grid’s edges"],
  ] as const)("a read failing as %s shows the no-grid texts and keeps Next off", async (kind, title) => {
    const { reads } = renderScreen("photo");
    await waitForRead(reads, 1);
    act(() => reads[0].reject(new ChartImportError(kind, kind)));
    await screen.findByText(title);
    screen.getByText("A shadow or a shiny patch may be in the way.");
    expect(button("Next: Key").disabled).toBe(true);
  });
});

describe("from the read to the chart", () => {
  it("a photo hard to read says so instead of counting", async () => {
    await checkStepOfFourByTwo();
    screen.getByText("This photo was hard to read. Compare the whole chart before you use it.");
  });

  it("names the key, checks an unsure square through its tiles and makes the chart with its record and notice", async () => {
    const { reads, documents } = renderScreen("photo");
    await waitForRead(reads, 1);
    act(() => reads[0].resolve(readOf(10, 2, [2, 5])));
    await screen.findByText("We found 10 × 2 squares");
    fireEvent.click(button("Next: Key"));
    screen.getByText("We read 2 symbols from the key under the chart.");
    fireEvent.change(screen.getByRole("textbox", { name: "Name of color 1" }), { target: { value: "Poppy" } });
    // The program's yarn library has no lines yet: nothing to pick, and the step says why.
    expect(screen.getAllByRole("button", { name: "Pick yarn" }).map((b) => (b as HTMLButtonElement).disabled)).toEqual([
      true,
      true,
    ]);
    expect(screen.getAllByRole("button", { name: "Pick yarn" })[0].getAttribute("aria-describedby")).toBe(
      screen.getByText("No yarn lines are installed yet, so there are no yarns to pick.").id,
    );
    fireEvent.click(button("Next: Check"));
    screen.getByText("2 squares to check");
    screen.getByText("18 of 20 squares read clearly.");
    fireEvent.click(button("Check a square"));
    screen.getByText("Row 1, square 3");
    // The square read as the first colour is the second.
    fireEvent.click(button(/^2 Color 2/));
    screen.getByText("1 squares to check");
    screen.getByText("Row 1, square 6");
    fireEvent.click(button("Open my chart"));
    await waitFor(() => expect(documents.setNotice).toHaveBeenCalled());
    const [options, tab] = documents.createChart.mock.calls[0] as [
      { pattern: { extensions: Record<string, unknown>; grid: { cols: number } }; baseName: string },
      string,
    ];
    expect([tab, options.baseName, options.pattern.grid.cols]).toEqual(["start", "Roses", 10]);
    expect(options.pattern.extensions["marrowlace.broughtIn"]).toMatchObject({ version: 1, from: "photo" });
    expect(documents.setNotice).toHaveBeenCalledWith("chart-1", {
      kind: "broughtIn",
      from: "photo",
      fileName: "Roses.jpg",
      cols: 10,
      rows: 2,
      colors: 2,
      checked: 1,
      craft: "graphghan",
    });
  });
});

describe("the key step's yarns and colours", () => {
  const library = createYarnCatalog(FIXTURE_TABLE).defaultLibrary;
  const LICORICE = "Soft Licorice 13 · Baby Bee Sweet Delight";

  /** The key step of a read of two colours; `copies` collects every copy the step makes. */
  function renderKey() {
    const copies: WorkingCopy[] = [];
    const first = workingCopyOf({ kind: "photo", name: "a.jpg" }, readOf(4, 1), "graphghan", (n) => `Color ${n}`);
    function Harness() {
      const [copy, setCopy] = useState(first);
      const onCopy = (next: WorkingCopy) => (copies.push(next), setCopy(next));
      return <KeyStep copy={copy} onCopy={onCopy} library={library} ocr={false} />;
    }
    render(testCore().wrap(<Harness />));
    return () => copies[copies.length - 1];
  }
  const search = (query: string) =>
    fireEvent.change(screen.getByRole("searchbox", { name: "Search shades by name or number" }), {
      target: { value: query },
    });

  it("a shade searched and picked becomes the row's yarn and its palette entry's", () => {
    const last = renderKey();
    screen.getByText("0 of 2 have a yarn. You can finish this later.");
    fireEvent.click(screen.getAllByRole("button", { name: "Pick yarn" })[0]);
    screen.getByRole("dialog", { name: "A yarn for Color 1" });
    search("heather");
    screen.getByText("No shade’s name or number holds “heather”.");
    search("  LICORICE ");
    fireEvent.click(button(LICORICE));
    expect(screen.queryByRole("dialog")).toBeNull();
    button(LICORICE);
    screen.getByText("1 of 2 have a yarn. You can finish this later.");
    const [entry] = chartOf(last()).palette;
    expect([entry.rgb, entry.nameAuto, entry.yarn]).toEqual([
      { r: 0x2b, g: 0x2b, b: 0x2b },
      false,
      { brand: "", colorName: LICORICE, colorCode: "13", lineId: "baby-bee-sweet-delight" },
    ]);

    // Closing the picker changes nothing.
    fireEvent.click(button("Pick yarn"));
    fireEvent.click(button("Close"));
    expect([screen.queryByRole("dialog"), chartOf(last()).palette[1].yarn]).toEqual([null, undefined]);
  });

  it("a colour typed for a row with a yarn replaces the yarn", () => {
    const last = renderKey();
    fireEvent.click(screen.getAllByRole("button", { name: "Pick yarn" })[0]);
    search("13");
    fireEvent.click(button(LICORICE));
    fireEvent.click(screen.getAllByRole("button", { name: "Use Hex or RGB…" })[0]);
    const hex = screen.getByRole("textbox", { name: "Hex" });
    fireEvent.change(hex, { target: { value: "#102030" } });
    fireEvent.keyDown(hex, { key: "Enter" });
    expect(screen.getAllByRole("button", { name: "Pick yarn" })).toHaveLength(2);
    screen.getByText("0 of 2 have a yarn. You can finish this later.");
    const [entry] = chartOf(last()).palette;
    expect([entry.rgb, entry.yarn, entry.nameAuto]).toEqual([{ r: 16, g: 32, b: 48 }, undefined, true]);
  });
});

describe("the check step", () => {
  it("shows the chart over the photo, unsure dots kept, or beside it", async () => {
    await checkStepOfFourByTwo();
    screen.getByRole("region", { name: "Your chart" });
    expect(screen.queryByRole("img", { name: "Your chart over your photo" })).toBeNull();

    fireEvent.click(screen.getByRole("radio", { name: "On top" }));
    expect(screen.queryByRole("region", { name: "Your chart" })).toBeNull();
    const over = screen.getByRole("img", { name: "Your chart over your photo" });
    const squares = [...over.querySelectorAll("polygon")];
    expect([over.getAttribute("opacity"), over.getAttribute("viewBox"), squares.length]).toEqual([
      "0.6",
      "0 0 100 80",
      8,
    ]);
    // Square (row 2, column 2) sits on its mesh quad in the second key colour.
    expect([squares[5].getAttribute("points"), squares[5].getAttribute("fill")]).toEqual([
      "1,1 2,1 2,2 1,2",
      "rgb(30, 60, 200)",
    ]);
    expect(document.querySelectorAll(".vq-cphoto__dot")).toHaveLength(2);

    fireEvent.click(screen.getByRole("radio", { name: "Side by side" }));
    screen.getByRole("region", { name: "Your chart" });
  });
});

/** Text recognition whose answers the test gives, one per crop sent. */
function fakeOcr() {
  const sent: { crop: RgbaPicture; answer: (read: OcrText | null) => void }[] = [];
  const ocr: OcrGroup = {
    readTextCrop: (crop) => new Promise((answer) => sent.push({ crop, answer })),
    release: async () => undefined,
  };
  return { ocr, sent };
}

describe("the key's printed labels", () => {
  // A printed key of three symbols without colours; the third's label lies wholly beside the 100 x 80 frame.
  const SYMBOLS = [
    keyEntry({ color: null, labelQuad: rect(10, 10, 60, 18) }),
    keyEntry({ color: null, labelQuad: rect(10.5, 20, 60, 28.2) }),
    keyEntry({ color: null, labelQuad: rect(100, 30, 150, 38) }),
  ];
  const names = () => screen.getAllByRole<HTMLInputElement>("textbox").map((field) => field.value);
  const BETA = "Beta: check the key names against your photo.";
  /** The footer's Back, one step back (the header's leaves the screen). */
  const stepBack = () => fireEvent.click(screen.getAllByRole("button", { name: "Back" }).at(-1)!);

  /** The photo's read of the three symbols, on the key step. */
  async function onKeyStep(options: ScreenOptions) {
    const shown = renderScreen("photo", options);
    await waitForRead(shown.reads, 1);
    act(() => shown.reads[0].resolve(readOf(3, 2, [], SYMBOLS)));
    await screen.findByText("We found 3 × 2 squares");
    fireEvent.click(button("Next: Key"));
    return shown;
  }

  it("names untouched rows after their labels once per read, keeping a name typed meanwhile", async () => {
    const { ocr, sent } = fakeOcr();
    const { reads, log } = await onKeyStep({ ocr });
    screen.getByText(BETA);
    expect(screen.queryByText("Stand-in")).toBeNull();
    // The third label lies outside the picture: two crops, all sent at once.
    expect(sent.map(({ crop }) => [crop.width, crop.height])).toEqual([
      [50, 8],
      [50, 9],
    ]);
    fireEvent.change(screen.getByRole("textbox", { name: "Name of color 2" }), { target: { value: "Sky" } });
    act(() => sent[0].answer({ text: " Navy blue 12 ", confidence: 0.96 }));
    act(() => sent[1].answer({ text: "Rose", confidence: 0.99 }));
    await waitFor(() => expect(names()).toEqual(["Navy blue 12", "Sky", "Color 3"]));
    expect(log.info).toHaveBeenCalledWith("chartPhoto.keyLabels", { sent: 2, read: 2 });

    // Leaving the step and coming back sends nothing again.
    fireEvent.click(button("Next: Check"));
    stepBack();
    expect(names()).toEqual(["Navy blue 12", "Sky", "Color 3"]);
    expect(sent).toHaveLength(2);

    // A new read of the grid starts the names over and sends both labels again.
    stepBack();
    await waitForRead(reads, 2);
    act(() => reads[1].resolve(readOf(3, 2, [], SYMBOLS)));
    await screen.findByText("We found 3 × 2 squares");
    fireEvent.click(button("Next: Key"));
    expect(sent).toHaveLength(4);
    act(() => sent[3].answer(null));
    await waitFor(() => expect(names()).toEqual(["Color 1", "Color 2", "Color 3"]));
  });

  it.each([
    ["without text recognition", { ocrSetting: true, service: false }, true, 0],
    ["with the ocr setting off", { ocrSetting: false, service: true }, false, 3],
  ])("%s the rows keep their stand-in names", async (_name, { ocrSetting, service }, beta, tags) => {
    const { ocr, sent } = fakeOcr();
    await onKeyStep({ ocr: service ? ocr : null, ocrSetting });
    expect(names()).toEqual(["Color 1", "Color 2", "Color 3"]);
    expect(sent).toHaveLength(0);
    expect(screen.queryByText(BETA) !== null).toBe(beta);
    expect(screen.queryAllByText("Stand-in")).toHaveLength(tags);
  });
});

describe("a PDF", () => {
  const page = (index: number): PdfPageEntry => ({
    index,
    kind: "drawn",
    thumb: { width: 1, height: 1, data: new Uint8ClampedArray(4) },
  });
  const opened = (pages: number) => {
    vi.mocked(pdf.openPdfDocument).mockResolvedValue({ pages, title: "", page: async () => ({}) as pdf.PdfPage });
    vi.mocked(pdf.pdfPageThumbnails).mockResolvedValue(Array.from({ length: pages }, (_, i) => page(i)));
  };
  const rendered = { width: 10, height: 10, data: new Uint8ClampedArray(400) };
  beforeEach(() => {
    vi.mocked(pdf.renderPdfPageForReading).mockReset();
  });

  it("of one page opens with its page chosen, and reads it as a flat page", async () => {
    opened(1);
    vi.mocked(pdf.renderPdfPageForReading).mockResolvedValue(rendered);
    const { reads } = renderScreen("pdf");
    await screen.findByText("Which pages hold the chart?");
    expect(screen.getByRole("button", { name: /^Page 1/ }).getAttribute("aria-pressed")).toBe("true");
    fireEvent.click(button("Next: Grid"));
    await waitForRead(reads, 1);
    expect(reads[0].options.source).toBe("flat");
  });

  it("of one page names its light sliders on screen and heads the check step's picture as the page", async () => {
    opened(1);
    vi.mocked(pdf.renderPdfPageForReading).mockResolvedValue(rendered);
    const { reads } = renderScreen("pdf");
    await screen.findByText("Which pages hold the chart?");
    fireEvent.click(button("Next: Grid"));
    await waitForRead(reads, 1);
    act(() => reads[0].resolve(readOf(4, 2, [2, 5])));
    await screen.findByText("We found 4 × 2 squares");
    for (const name of ["Brightness", "Contrast"]) {
      expect(screen.getByText(name).closest(".vq-cphoto__field")!.querySelector("[role=slider]")!.ariaLabel).toBe(name);
    }
    fireEvent.click(button("Next: Key"));
    fireEvent.click(button("Next: Check"));
    screen.getByRole("region", { name: "Your page" });
    expect(screen.queryByRole("region", { name: "Your photo" })).toBeNull();
  });

  it("with a page too large to render shows the grid step's no-grid texts", async () => {
    opened(1);
    vi.mocked(pdf.renderPdfPageForReading).mockImplementation(() => {
      throw new ChartPdfError("tooLarge");
    });
    renderScreen("pdf");
    await screen.findByText("Which pages hold the chart?");
    fireEvent.click(button("Next: Grid"));
    await screen.findByText("We couldn’t find the grid’s edges");
  });

  it("of two pages that share no rows gives the first page alone and says one page was left out", async () => {
    opened(2);
    vi.mocked(pdf.renderPdfPageForReading).mockResolvedValue(rendered);
    const labels = fakeOcr();
    const { reads, overlays } = renderScreen("pdf", { ocr: labels.ocr });
    await screen.findByText("Which pages hold the chart?");
    fireEvent.click(screen.getByRole("button", { name: /^Page 1/ }));
    fireEvent.click(screen.getByRole("button", { name: /^Page 2/ }));
    screen.getByText("2 pages will be joined into one chart.");
    fireEvent.click(button("Join and go on"));
    await waitForRead(reads, 2);
    const third = entry([240, 200, 20]);
    act(() => reads[0].resolve(readOf(6, 4)));
    act(() => {
      const other = readOf(5, 3, [], [third]);
      other.cells.fill(0);
      reads[1].resolve(other);
    });
    await screen.findByText("We read 2 colors, names and symbols from the page.");
    // Joined pages have no picture to crop labels from.
    expect(labels.sent).toHaveLength(0);
    expect(overlays.getSnapshot().toasts.map((t) => t.message)).toEqual([
      "One page couldn't be lined up with the rest, so it wasn't included. Check your chart before you use it.",
    ]);
    fireEvent.click(button("Next: Check"));
    screen.getByText("24 of 24 squares read clearly.");
  });

  it.each([
    [new PdfOpenError("password"), "This PDF is locked, so it can’t be read."],
    [new PdfOpenError("damaged"), "That PDF looks damaged and Marrowlace couldn’t open it."],
  ])("that cannot be opened (%s) says why, with a way to choose another", async (error, text) => {
    vi.mocked(pdf.openPdfDocument).mockRejectedValue(error);
    renderScreen("pdf");
    await screen.findByText(text);
    button("Choose another file");
  });
});
