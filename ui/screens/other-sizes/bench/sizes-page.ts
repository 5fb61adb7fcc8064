// The benchmark's page: the dialog's work on a chart handed in from node,
// in Debian's chromium. `setup` makes the chart a graphghan with a text
// layer of Sampler Block letters over the design; `compute` works out one
// preset as one timer turn of the dialog does; `save` writes the three
// results as chart files (each encoded with a fresh thumbnail) through a
// folder export whose writes go to node's `benchWrite`.
import {
  createPattern,
  LayerStack,
  serializeChart,
  writeLayers,
  type PaletteEntry,
  type Pattern,
} from "../../../document";
import { DEFAULT_ALPHABET_ID } from "../../../lettering";
import { renderChartThumbnail } from "../../../render/picture/thumbnail";
import { createTranslator } from "../../../shell/text";
import { computeOtherSize, letteringRelay, type OtherSize } from "../compute";
import { saveSizeSetToFolder, sizeFileName } from "../files";
import { multiSizePresets, readMultiSizeSettings } from "../settings";
import { OTHER_SIZES_TEXT_EN } from "../text.en";

const t = createTranslator(OTHER_SIZES_TEXT_EN);
const settings = readMultiSizeSettings({});
const presets = multiSizePresets(["baby", "throw", "twin"]);
const results = new Map<string, OtherSize>();
let chart: Pattern | null = null;

declare global {
  interface Window {
    benchWrite(name: string, base64: string): Promise<void>;
  }
}

function lettered(cols: number, rows: number, cells: readonly number[], palette: PaletteEntry[]): Pattern {
  const plain = createPattern({ craft: "graphghan", cols, rows, id: "bench", now: new Date(0), palette });
  plain.cells.set(cells);
  const anchor = { col: 40, row: 300 };
  const settings = { text: "OWL", sizeRows: 56, key: palette[0].key };
  const text = {
    font: { id: DEFAULT_ALPHABET_ID, source: "marrowlace" as const },
    settings,
    ...anchor,
    nameFollowsWords: true,
    render: { dx: 0, dy: 0, stamp: { cols: 0, rows: 0, cells: new Uint16Array(0) } },
  };
  const render = letteringRelay(new Map())(text, settings, anchor, plain.grid);
  if (!render) throw new Error("the lettering was not stitched");
  const stack = new LayerStack(cols, rows, [
    { id: "L1", kind: "stitch", name: "Background", visible: true, locked: false, cells: plain.cells.slice() },
    { id: "L2", kind: "text", name: "OWL", visible: true, locked: false, text: { ...text, render } },
  ]);
  const out: Pattern = { ...plain, cells: stack.composite(), extensions: { ...plain.extensions } };
  writeLayers(out, stack);
  return { ...out, meta: { ...out.meta, title: "Chelsea" } };
}

const fromBase64 = (bytes: Uint8Array) => {
  let text = "";
  for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return btoa(text);
};

Object.assign(window, {
  setup(cols: number, rows: number, cells: number[], palette: PaletteEntry[]) {
    chart = lettered(cols, rows, cells, palette);
    return presets.map((choice) => choice.id);
  },
  /** One preset worked out: the time of the turn, the new grid, its cells and what its lettering became. */
  compute(id: string, withCells: boolean) {
    const choice = presets.find((p) => p.id === id)!;
    const start = performance.now();
    const size = computeOtherSize(chart!, choice, {
      fit: "stretch",
      background: chart!.palette[0].key,
      fonts: new Map(),
      detailWarnShare: settings.detailWarnShare,
      downloadedMin: () => null,
    });
    const ms = performance.now() - start;
    results.set(id, size);
    const { cols, rows } = size.result.pattern.grid;
    return {
      ms,
      cols,
      rows,
      design: size.result.design,
      rowsState: size.result.rows.state,
      text: size.result.text.map((report) => report.how),
      cells: withCells ? Array.from(size.result.pattern.cells) : [],
    };
  },
  /** The three saved: from Make to the last file written. */
  async save() {
    const sizes = presets.map((choice) => results.get(choice.id)!);
    const names = sizes.map((size) => sizeFileName("Chelsea", size, t));
    const start = performance.now();
    const paths = await saveSizeSetToFolder(sizes, names, {
      files: {
        pickExportFolder: async () => "/bench",
        existingInExportFolder: async () => [],
        writeExportInFolder: (_folder, name, bytes) => window.benchWrite(name, fromBase64(bytes)),
        releaseExportFolder: async () => undefined,
        join: (a, b) => `${a}/${b}`,
      },
      title: "Pick",
      encode: async (pattern) =>
        (await serializeChart({ pattern, renderThumbnail: true }, { renderThumbnail: renderChartThumbnail })).bytes,
    });
    return { ms: performance.now() - start, names: paths };
  },
});
