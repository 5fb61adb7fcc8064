// Making the chart: a converted preview becomes a new chart tab whose first
// history step is the photo import, so Undo leaves the blank chart.
import { NOTES_LIMIT, type PaletteEntry, type Pattern } from "../../document";
import {
  newChartPattern,
  projectCraft,
  type EngineRunResult,
  type KeepDetailsRecord,
  type PhotoProject,
} from "../../photo";
import {
  SOURCE_PHOTO_KEY,
  importPhotoCommand,
  paletteFromConversion,
  sourcePhotoRecord,
  type SourcePhoto,
} from "../../photo/import";
import type { AppCore } from "../../shell/core";

export interface PhotoMakeRequest {
  /** The preview's run: the chart records the settings the engine ran it with. */
  readonly chart: EngineRunResult;
  /** The chart's palette, when it is not the conversion's own (matched to the user's stash). */
  readonly palette?: readonly PaletteEntry[];
  readonly project: PhotoProject;
  /** An embroidery design's notes, which become the chart's notes. */
  readonly notes?: string;
  /** Makes the photo the chart keeps for Smart Select; given only while that switch is on. */
  readonly sourcePhoto?: () => Promise<SourcePhoto["image"]>;
  /** Keep details was on: the chart records what it protected. */
  readonly keepDetails?: (chart: EngineRunResult) => KeepDetailsRecord;
}

/** The chart editor's record of a chart's background colour (its palette key). */
const BACKGROUND_KEY_RECORD = "marrowlace.editor.backgroundKey";

/**
 * The pattern with the converted background colour recorded as the chart's
 * background, for crafts that have one (cross stitch has none); without the
 * record the editor would take the lowest key, the photo's most common colour.
 */
function withBackgroundKey(
  pattern: Pattern,
  colors: EngineRunResult["colors"],
  palette: readonly PaletteEntry[],
): Pattern {
  const fill = colors.findIndex((c) => c.background);
  const key = palette[fill]?.key;
  if (pattern.craft === "crossStitch" || key === undefined) return pattern;
  return { ...pattern, extensions: { ...pattern.extensions, [BACKGROUND_KEY_RECORD]: key } };
}

/** The members of `core` the making uses. */
export type MakeCore = Pick<AppCore, "t" | "settings" | "documents" | "overlays" | "log">;

/** The chart's title: the file name without its last extension, trimmed; the fallback when that leaves nothing. */
export function photoChartTitle(fileName: string, fallback: string): string {
  const dot = fileName.lastIndexOf(".");
  const base = (dot >= 0 ? fileName.slice(0, dot) : fileName).trim();
  return base || fallback;
}

/** The start tabs whose chart is being made. */
const makingIn = new Set<string>();

/**
 * Opens the chart in the start tab's place. Answers whether a tab was made;
 * a failure is logged and told as the general error, leaving the screen as
 * it was. One chart at a time per tab: a request that arrives while one is
 * being made, however it got through the screen, is ignored.
 */
export async function makePhotoChart(
  core: MakeCore,
  tabId: string,
  sourceName: string,
  request: PhotoMakeRequest,
): Promise<boolean> {
  if (makingIn.has(tabId)) return false;
  makingIn.add(tabId);
  try {
    return await makeChart(core, tabId, sourceName, request);
  } finally {
    makingIn.delete(tabId);
  }
}

/**
 * The source photo's record, or null when making it fails, the web view gave
 * something other than a JPEG, or it breaks a limit: the chart is made without it.
 */
async function keptPhoto(make: () => Promise<SourcePhoto["image"]>, cols: number, rows: number) {
  try {
    const image = await make();
    return image.dataUrl.startsWith("data:image/jpeg;base64,") ? sourcePhotoRecord(image, cols, rows) : null;
  } catch {
    return null;
  }
}

async function makeChart(
  core: MakeCore,
  tabId: string,
  sourceName: string,
  request: PhotoMakeRequest,
): Promise<boolean> {
  const { chart, project, notes } = request;
  const craft = projectCraft(project);
  try {
    const { editor } = core.settings.get();
    const title = photoChartTitle(sourceName, core.t("start.card.photo.title"));
    const blank = newChartPattern({
      project,
      cols: chart.cols,
      rows: chart.rows,
      title,
      units: editor.units,
      terms: editor.terms,
    });
    const noted = notes ? { ...blank, meta: { ...blank.meta, notes: notes.slice(0, NOTES_LIMIT) } } : blank;
    const photo = request.sourcePhoto && (await keptPhoto(request.sourcePhoto, chart.cols, chart.rows));
    const kept = photo ? { ...noted, extensions: { ...noted.extensions, [SOURCE_PHOTO_KEY]: photo } } : noted;
    const palette =
      request.palette ?? paletteFromConversion(chart.colors, core.t, craft === "crossStitch" ? "thread" : "yarn");
    const pattern = withBackgroundKey(kept, chart.colors, palette);
    const initialCommand = importPhotoCommand(
      {
        cols: chart.cols,
        rows: chart.rows,
        cells: chart.cells,
        palette,
        settings: request.keepDetails ? { ...chart.ran, keepDetails: request.keepDetails(chart) } : chart.ran,
      },
      core.t("history.photo"),
    );
    core.settings.update((s) => (s.lastCraft === craft ? s : { ...s, lastCraft: craft }));
    const made = await core.documents.createChart({ pattern, baseName: title, initialCommand }, tabId);
    if (made === null) return false;
    core.overlays.showToast({ message: core.t("toast.chartReady"), kind: "success" });
    core.log.info("photo.chart", {
      craft,
      cols: chart.cols,
      rows: chart.rows,
      colors: chart.colors.length,
      mode: chart.ran.mode,
    });
    return true;
  } catch (error) {
    core.log.error("photo.chartFailed", {
      message: (error instanceof Error ? error.message : String(error)).slice(0, 120),
    });
    core.overlays.showToast({ message: core.t("error.unexpected") });
    return false;
  }
}
