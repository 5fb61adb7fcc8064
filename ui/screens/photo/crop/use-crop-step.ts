// The picture step's part of the screen: the pictures combined into one (the
// engine works on the combined picture while there are several), the picture
// the other steps work on, and the sharpening offer for small artwork.
import { useEffect, useMemo, useState, type MutableRefObject } from "react";
import { isSmallGraphic, type ConversionResult, type PictureAnalysis, type RgbaPicture } from "../../../photo";
import type { ReadFile } from "../../../shell/intake";
import type { DisplayPicture, OpenedPhoto } from "../kit/picture";
import { pictureKeyOf } from "../preview/preview";
import { useCombinedPreview } from "./combined-preview";
import { useSharpenComparison, type SharpenTool } from "./sharpen";
import { usePictures, type Pictures } from "./use-pictures";

export interface ScreenPictures {
  readonly pictures: Pictures;
  readonly combined: boolean;
  /** The combined picture is not the engine's yet: runs wait. */
  readonly stale: boolean;
  /** The pictures cannot be combined: Make waits until the plan changes. */
  readonly problem: boolean;
  /** The picture the engine works on, before the turn. */
  readonly photo: { readonly width: number; readonly height: number };
  readonly analysis: PictureAnalysis;
  readonly small: RgbaPicture | null;
  /** Stands for the picture in every request. */
  readonly pictureKey: string;
  /** What the photo pane shows before any removal. */
  readonly original: DisplayPicture | null;
}

export function useScreenPictures(
  opened: OpenedPhoto,
  name: string,
  adder: MutableRefObject<((picture: ReadFile) => void) | null>,
): ScreenPictures {
  const pictures = usePictures(opened.engine, {
    name,
    width: opened.width,
    height: opened.height,
    display: opened.display,
    displayWidth: opened.display?.width ?? 0,
    displayHeight: opened.display?.height ?? 0,
  });
  useEffect(() => {
    adder.current = pictures.add;
    return () => {
      adder.current = null;
    };
  });
  const { combined, stale, state: layers } = pictures;
  const photo = combined ? pictures.size : { width: opened.width, height: opened.height };
  const combinedPreview = useCombinedPreview(layers.pictures, pictures.size, combined);
  return {
    pictures,
    combined,
    stale,
    problem: combined && layers.problem,
    photo,
    analysis: (combined && layers.composed?.analysis) || opened.analysis,
    small: combined ? null : opened.small,
    pictureKey: pictureKeyOf(combined ? (layers.composed?.key ?? "") : "", photo.width, photo.height),
    original: combinedPreview ?? (combined ? null : opened.display),
  };
}

export interface SharpenStep {
  /** The crop step's card, when sharpening is offered and the pictures are not combined. */
  readonly card: {
    readonly tool: SharpenTool;
    readonly offer: boolean;
    readonly looksSmall: boolean;
    readonly onDismiss: () => void;
  } | null;
  /** The chart made before sharpening, compared with the current one. */
  readonly before: ConversionResult | null;
}

/**
 * Sharpening small artwork: offered while the copy passes the small-artwork
 * test at the chart's size (Not now hides it for the screen's life); the card
 * waits while a thing is being picked, as it leads the step and would push the
 * picker's bar out of view.
 */
export function useSharpenStep(
  sharpen: SharpenTool | null,
  { small, combined }: Pick<ScreenPictures, "small" | "combined">,
  chart: { readonly cols: number; readonly rows: number; readonly made: ConversionResult | null },
  hidden: boolean,
): SharpenStep {
  const [dismissed, setDismissed] = useState(false);
  const looksSmall = useMemo(
    () => small !== null && isSmallGraphic(small, chart.cols, chart.rows),
    [small, chart.cols, chart.rows],
  );
  const compared = useSharpenComparison(sharpen?.state ?? "idle", chart.made);
  const offer = sharpen !== null && !hidden && (sharpen.state !== "idle" || (!dismissed && looksSmall));
  return {
    card: sharpen && !combined ? { tool: sharpen, offer, looksSmall, onDismiss: () => setDismissed(true) } : null,
    before: combined ? null : compared,
  };
}
