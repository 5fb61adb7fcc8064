// The cover's picture of the finished piece, drawn off the interface thread
// while the dialog is open, for the preview and the exports alike.
import { useEffect, useState } from "react";
import { drawFinishedPicture, finishedChartOf, type FinishedRunOptions } from "../../print";
import type { RgbaPicture } from "../../base/services/types";
import type { Pattern } from "../../document";

/** The longest side of the cover's picture, in pixels. */
export const COVER_PICTURE_SIDE = 1800;

/** Pixels a cell of the cover's picture: the piece's larger side near 1400 pixels, 1 to 24 a cell. */
export function coverCellPx(pattern: Pattern): number {
  const { cols, rows, cellAspect } = pattern.grid;
  return Math.max(1, Math.min(24, 1400 / Math.max(cols * cellAspect, rows)));
}

/** The finished piece with its own edge, clear behind it; null when it cannot be drawn. */
export async function coverPicture(pattern: Pattern, run: FinishedRunOptions = {}): Promise<RgbaPicture | null> {
  try {
    const { width, height, data } = await drawFinishedPicture(
      {
        chart: finishedChartOf(pattern),
        cellPx: coverCellPx(pattern),
        options: { behind: "clear", maxSide: COVER_PICTURE_SIDE },
      },
      run,
    );
    return { width, height, data };
  } catch (error) {
    if (run.signal?.aborted) throw error;
    return null;
  }
}

/**
 * The cover picture while `wanted`: undefined while it is drawn, null when
 * there is none. It is drawn once: nothing the dialog changes in the chart
 * (its direction, its print settings) changes how the piece looks.
 */
export function useCoverPicture(pattern: Pattern, wanted: boolean): RgbaPicture | null | undefined {
  const [drawn, setDrawn] = useState<{ readonly of: Pattern; readonly picture: RgbaPicture | null } | null>(null);
  useEffect(() => {
    if (!wanted) return;
    const controller = new AbortController();
    coverPicture(pattern, { signal: controller.signal }).then(
      (picture) => setDrawn({ of: pattern, picture }),
      () => undefined,
    );
    return () => controller.abort();
  }, [pattern, wanted]);
  if (!wanted) return null;
  return drawn?.of === pattern ? drawn.picture : undefined;
}
