/**
 * `convertPicture`: one picture to a chart body. A step-wise routine: it
 * checks its input before anything else, then yields progress records at
 * fixed strides so a caller can run it in time slices and drop it between
 * two yields. Deterministic: the same picture and settings give the same
 * cells. Holds no state between calls; a caller that converts one picture
 * again and again may keep the prepared cells in a memo of its own (hooks).
 */
import { convertLines } from "../lines/convert-lines";
import { OklabCache } from "../color/oklab";
import { checkPicture } from "../picture/check";
import { cropToPixels, placeApplies } from "../picture/geometry";
import { applyTone } from "../picture/tone";
import type { RgbaPicture } from "../types";
import { catalogRef, snapToCatalog } from "./catalog";
import { lassoIsOn, removeBackground, sampleCells, type ConversionInput } from "./cells-stage";
import { cleanEdges, colorCells, type Colored } from "./color-stage";
import { orderKeysByCount } from "./order";
import { relay, type ConversionSteps } from "./progress";
import type { ConversionHooks, ConversionResult, ConvertedColor } from "./result";
import type { PixelPasses } from "./bands";
import type { PreparedCells } from "./prepared-memo";
import { checkConversionSettings, croppedSettings, type ConversionSettings, type CroppedSettings } from "./settings";

export function convertPicture(
  picture: RgbaPicture,
  settings: ConversionSettings,
  hooks: ConversionHooks = {},
): ConversionSteps<ConversionResult> {
  checkPicture(picture);
  checkConversionSettings(settings);
  const s = croppedSettings(settings);
  if (s.mode === "lines") return convertLines(picture, s);
  return conversion(picture, s, hooks);
}

function* conversion(
  source: RgbaPicture,
  s: CroppedSettings,
  hooks: ConversionHooks,
): ConversionSteps<ConversionResult> {
  const memo = hooks.prepared;
  let prepared = memo ? memo.take(source, s) : null;
  if (prepared) {
    yield { stage: "background", fraction: 0.3 };
  } else {
    prepared = yield* prepare(source, s, hooks.passes);
    memo?.keep(source, s, prepared);
  }
  const { work, edge } = prepared;
  const input = conversionInput(prepared.picture, s);
  const colored = yield* colorCells(work, input, hooks, edge);
  const { cells, colors } = orderColors(colored);

  // Removed background (and lassoed-out cells) take the fill colour as the last key.
  const removal = !!s.removeBackground || input.lassoOn;
  if (removal && s.backgroundFill && work.backgroundCells > 0) {
    let fill: ConvertedColor = { rgb: s.backgroundFill, count: work.backgroundCells, background: true };
    if (s.catalog && s.catalog.colors.length > 0) {
      const snapped = snapToCatalog([s.backgroundFill], s.catalog);
      const shade = snapped.colors[snapped.indexOf[0]];
      fill = { ...fill, rgb: shade.rgb, catalog: catalogRef(s.catalog, shade) };
    }
    colors.push(fill);
    const key = colors.length;
    for (let i = 0; i < cells.length; i++) if (!work.opaque[i] && work.alpha[i] >= 128) cells[i] = key;
  }

  let protectedCells = 0;
  for (let i = 0; i < cells.length; i++) if (work.protectedCells[i] && work.opaque[i]) protectedCells++;
  yield { stage: "finish", fraction: 1 };
  return {
    cols: s.cols,
    rows: s.rows,
    cells,
    colors,
    stats: {
      transparentCells: work.transparentCells,
      backgroundCells: work.backgroundCells,
      confettiCells: colored.confettiCells,
      exactColors: colored.exactColors,
      ...(colored.edgeCells !== undefined && { edgeCells: colored.edgeCells }),
      ...(colored.catalogMerged !== undefined && { catalogMerged: colored.catalogMerged }),
      ...(s.keepDetails && {
        keepDetails: { protectedCells, catchlights: work.catchlights, weight: colored.protectedWeight },
      }),
    },
    ...(colored.recommendedColors !== undefined && { recommendedColors: colored.recommendedColors }),
  };
}

/** Steps 2 to 13: the picture toned and sampled into cells, the background taken away, the edges cleaned. */
function* prepare(source: RgbaPicture, s: CroppedSettings, passes?: PixelPasses): ConversionSteps<PreparedCells> {
  const picture = yield* relay(applyTone(source, s), "sample", (done) => 0.05 * done);
  const input = conversionInput(picture, s);
  const work = yield* sampleCells(input, passes);
  removeBackground(work, input);
  yield { stage: "background", fraction: 0.29 };
  const edge = yield* cleanEdges(work, input);
  return { picture, work, edge };
}

function conversionInput(picture: RgbaPicture, s: CroppedSettings): ConversionInput {
  return {
    picture,
    settings: s,
    photo: (s.mode ?? "photo") === "photo",
    crop: s.crop,
    rect: cropToPixels(s.crop, picture.width, picture.height),
    place: placeApplies(s.place, s.cols, s.rows) ? s.place : null,
    lassoOn: lassoIsOn(s),
    cache: OklabCache.shared(),
  };
}

/** Keys renumbered by cell count (most first, ties by first cell); unused colours dropped. */
function orderColors(colored: Colored): { cells: Uint16Array; colors: ConvertedColor[] } {
  const { keys, palette, refs } = colored;
  const { order, counts, renumber } = orderKeysByCount(keys, palette.length);
  const cells = new Uint16Array(keys.length);
  for (let i = 0; i < keys.length; i++) cells[i] = renumber[keys[i]];
  const colors: ConvertedColor[] = order.map((k) => {
    const catalog = refs?.[k - 1];
    return catalog ? { rgb: palette[k - 1], count: counts[k], catalog } : { rgb: palette[k - 1], count: counts[k] };
  });
  return { cells, colors };
}
