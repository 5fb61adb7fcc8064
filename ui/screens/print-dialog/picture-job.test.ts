import { afterEach, describe, expect, it, vi } from "vitest";
import { ExportExtensionError } from "../../base/services/errors";
import { JobCancelled, type PrintDocumentRequest } from "../../print";
import { exportPicture } from "./picture-job";

// The picture itself is drawn on a canvas (checked in the real program); here the outcome and its note.
const drawn = vi.hoisted(() => ({
  downscaled: false,
  fail: null as Error | null,
  finished: [] as unknown[],
  chart: [] as unknown[],
}));
type SaveOptions = { files: { pickExportLocation: (o: unknown) => Promise<string | null> } };
type PictureOptions = { format: string; watermark?: { use: string } | { settings: { use: string } } | null };
vi.mock("../../print", async (original) => {
  const print = await original<typeof import("../../print")>();
  /** Picks the place, then records the options and answers as if the picture were written with its mark. */
  const save = async (into: unknown[], files: SaveOptions["files"], options: PictureOptions) => {
    const path = await files.pickExportLocation({});
    if (!path) return null;
    if (drawn.fail) throw drawn.fail;
    into.push(options);
    const { watermark } = options;
    const mark = watermark ? ("settings" in watermark ? watermark.settings : watermark).use : null;
    return { path, format: options.format, width: 100, height: 80, downscaled: drawn.downscaled, mark };
  };
  return {
    ...print,
    saveFinishedLookPicture: vi.fn((options: SaveOptions, _pattern: unknown, picture: PictureOptions) =>
      save(drawn.finished, options.files, picture),
    ),
    exportChartPicture: vi.fn((_request: unknown, options: SaveOptions, picture: PictureOptions) =>
      save(drawn.chart, options.files, picture),
    ),
  };
});
afterEach(() => Object.assign(drawn, { downscaled: false, fail: null, finished: [], chart: [] }));

const t = (key: string, values?: Readonly<Record<string, string | number>>) =>
  values ? `${key} ${JSON.stringify(values)}` : key;
const request = { pattern: { grid: { cols: 60, rows: 40 } } } as PrintDocumentRequest;

function context(path: string | null) {
  const files = {
    inMemory: false,
    pickExportLocation: vi.fn(async () => path),
    writeExport: vi.fn(),
    basename: (p: string) => p,
    dirname: (p: string) => p.slice(0, p.lastIndexOf("/")),
  };
  const log = { info: vi.fn(), warn: vi.fn() };
  return { log, ctx: { files, t, log, tabName: "Owl", tabPath: "/charts/Owl.marrowlace" } };
}

describe("saving the chart picture from the print dialog", () => {
  it.each([
    ["a PNG at its size has no note", "png", false, null],
    ["a PNG drawn smaller says so", "png", true, "print.done.pngDownscaled.note"],
    ["a JPEG says it loses detail", "jpeg", false, "print.done.jpeg.note"],
    ["a JPEG drawn smaller says both", "jpeg", true, "print.done.jpegDownscaled.note"],
  ] as const)("%s", async (_, format, downscaled, note) => {
    drawn.downscaled = downscaled;
    const { ctx, log } = context("/out/Owl.png");
    expect(await exportPicture(ctx, request, { look: "chart", size: "medium", format })).toEqual({
      kind: "saved",
      path: "/out/Owl.png",
      note,
      finished: false,
    });
    expect(log.info).toHaveBeenCalledWith("print.picture.saved", {
      format,
      columns: 60,
      rows: 40,
      downscaled,
      watermarked: false,
      mark: null,
    });
  });

  it.each(["chart", "finished"] as const)(
    "hands the brand's watermark to the %s picture and logs the mark",
    async (look) => {
      const watermark = {
        businessName: "Moss & Co",
        logo: null,
        use: "name",
        position: "bottomRight",
        opacity: 35,
        size: 20,
      } as const;
      const { ctx, log } = context("/out/Owl.png");
      await exportPicture(
        { ...ctx },
        { ...request, fonts: "fonts" } as unknown as PrintDocumentRequest,
        { look, size: "medium", format: "png" },
        { watermark },
      );
      const [options] = look === "chart" ? drawn.chart : drawn.finished;
      expect(options).toMatchObject({
        watermark: look === "chart" ? watermark : { settings: watermark, fonts: "fonts" },
      });
      expect(log.info).toHaveBeenCalledWith(
        "print.picture.saved",
        expect.objectContaining({ watermarked: true, mark: "name" }),
      );
    },
  );

  it.each([
    ["a dismissed picker ends quietly", null, null, { kind: "dismissed" }],
    [
      "a name with another extension says which one",
      "/out/Owl.gif",
      new ExportExtensionError("gif"),
      { kind: "failed", message: t("print.error.extension", { ext: "png" }) },
    ],
    [
      "any other failure shows the general text",
      "/out/Owl.png",
      new Error("canvas too large"),
      { kind: "failed", message: "print.error.save" },
    ],
  ])("%s", async (_, path, failure, expected) => {
    drawn.fail = failure;
    const { ctx } = context(path);
    expect(await exportPicture(ctx, request, { look: "chart", size: "small", format: "png" })).toEqual(expected);
  });

  it("saves the finished piece plain, flat and on white, and a closed dialog's picture ends quietly", async () => {
    const { ctx } = context("/out/Owl.jpg");
    const choice = { look: "finished", size: "medium", format: "jpeg" } as const;
    expect(await exportPicture(ctx, request, choice)).toMatchObject({ kind: "saved", finished: true });
    expect(drawn.finished).toEqual([{ format: "jpeg", edge: "plain", drape: false, behind: "white" }]);
    drawn.fail = new JobCancelled();
    expect(await exportPicture(ctx, request, choice)).toEqual({ kind: "cancelled" });
  });

  it("leaves the finished piece's edge, drape and ground to the chart while the redesign switch is on", async () => {
    const { ctx } = context("/out/Owl.png");
    const choice = { look: "finished", size: "medium", format: "png" } as const;
    expect(await exportPicture(ctx, request, choice, { redesign: true })).toMatchObject({ kind: "saved" });
    expect(drawn.finished).toEqual([{ format: "png" }]);
  });
});
