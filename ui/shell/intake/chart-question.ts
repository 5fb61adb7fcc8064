// Whether a picture that came in is a photo of a printed chart: a quick read
// of a small copy in the chart-read worker, then the user's own answer.
import type { RgbaPicture } from "../../photo";
import { isEmbroideryFileName } from "../../photo/intake";
import { decodePicture } from "./decode";
import type { ReadFile } from "./pending";

/** Long side of the copy the quick read looks at. */
const QUICK_READ_SIDE = 900;
/** The fewest columns and rows a grid needs to be taken for a chart. */
const FEWEST_CELLS = 4;

export type ChartOrPicture = "chart" | "picture" | "cancel";

/** The quick read's small working copy; no display copy is kept. */
const quickCopy = async (bytes: Uint8Array, name: string): Promise<RgbaPicture> =>
  (await decodePicture(bytes, name, { workMaxSide: QUICK_READ_SIDE, displayMaxSide: 1 })).image;

/**
 * The grid the chart reader finds in a photo, read in the chart-read worker
 * (on this thread in time slices where no worker can be had), so that a
 * dropped picture never holds the interface. The reader loads on first use.
 */
async function gridInWorker(picture: RgbaPicture): Promise<{ readonly cols: number; readonly rows: number }> {
  const { createChartReadClient } = await import("../../chart-read");
  const client = createChartReadClient();
  try {
    const read = await client.read(picture.data, picture.width, picture.height, { source: "photo" }).done;
    return read.grid;
  } finally {
    client.terminate();
  }
}

/** The quick read's two halves; tests replace them. */
export interface QuickReadParts {
  readonly decode?: (bytes: Uint8Array, name: string) => Promise<RgbaPicture>;
  readonly readGrid?: (picture: RgbaPicture) => Promise<{ readonly cols: number; readonly rows: number }>;
}

/**
 * Whether a picture looks like a photo of a chart: a grid of at least 4 × 4
 * squares found in a copy of at most 900 pixels a side. A picture that
 * cannot be decoded or read answers no.
 */
export async function looksLikeChart(
  bytes: Uint8Array,
  name: string,
  { decode = quickCopy, readGrid = gridInWorker }: QuickReadParts = {},
): Promise<boolean> {
  try {
    const { cols, rows } = await readGrid(await decode(bytes, name));
    return cols >= FEWEST_CELLS && rows >= FEWEST_CELLS;
  } catch {
    return false;
  }
}

/**
 * What a file that came in is to become: an embroidery design or a picture
 * without a chart in it is a picture; a picture that looks like a chart asks
 * the user, whose answer (or "cancel" for a closed question) is given back.
 */
export async function chartOrPicture(
  core: { readonly overlays: { askChartOrPicture(fileName: string): Promise<ChartOrPicture> } },
  file: ReadFile,
  isChart: (bytes: Uint8Array, name: string) => Promise<boolean> = (bytes, name) => looksLikeChart(bytes, name),
): Promise<ChartOrPicture> {
  if (isEmbroideryFileName(file.name) || !(await isChart(file.bytes, file.name))) return "picture";
  return core.overlays.askChartOrPicture(file.name);
}
