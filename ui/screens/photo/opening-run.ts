// What a newly opened source starts with on the photo screen, known as soon
// as the picture is analysed: its settings and the first preview they ask
// for. The screen starts that preview before its first render, and the
// spare engine warms on a run of the same kind.
import { suggestedColorCount, type EmbroideryInfo } from "../../document";
import type { ChartSizeChoice, EngineRunSettings, PhotoProject, PortraitColorDefaults } from "../../photo";
import { enlargesFirst } from "./open";
import type { OpenedPhoto } from "./kit/picture";
import { pictureKeyOf, requestKey } from "./preview/preview";
import { fitPlaceFor } from "./crop/shape";
import { initialSettings, MAX_COLORS, MIN_COLORS, planFor, type PhotoSettings } from "./settings/state";
import { runSettings } from "./settings/run";

/** The colour count a design starts at: the one it is sewn in, within the slider's range. */
export const designColorsOf = (design: EmbroideryInfo | null): number | undefined =>
  design ? suggestedColorCount(design, MIN_COLORS, MAX_COLORS) : undefined;

/** The screen's settings for a newly opened source (a design starts at its own colour count, never by subject). */
export function openingSettings(
  opened: Pick<OpenedPhoto, "embroidery">,
  project: PhotoProject,
  size?: ChartSizeChoice,
  portrait?: PortraitColorDefaults,
): PhotoSettings {
  return initialSettings(project, size, designColorsOf(opened.embroidery), opened.embroidery === null, portrait);
}

export type OpeningPicture = Pick<OpenedPhoto, "width" | "height" | "analysis" | "small" | "embroidery">;

/**
 * The first preview the plain photo screen (not a portrait) asks for with a
 * newly opened source, and the key it asks under: nothing turned, cropped,
 * removed or protected yet, and a colour count recommended.
 */
export function openingRun(
  opened: OpeningPicture,
  project: PhotoProject,
  size?: ChartSizeChoice,
): { readonly run: EngineRunSettings; readonly key: string } {
  const settings = openingSettings(opened, project, size);
  const { width, height, analysis } = opened;
  const plan = planFor(settings, width, height, analysis.pixelScale);
  const run = runSettings(settings, plan, {
    place: fitPlaceFor(settings, plan.cols, plan.rows, width, height),
    preEnlarge: enlargesFirst(opened, plan.cols, plan.rows),
    distinctColors: analysis.distinctColors,
  });
  return { run, key: requestKey(run, pictureKeyOf("", width, height), 0) };
}
