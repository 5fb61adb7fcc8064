import type { Rgb } from "../../base/vocabulary";
import type { ArtResult } from "../../photo";

const hex = (n: number) => n.toString(16).padStart(2, "0");

/**
 * A converted drawing as a picture of squares of side 100 / max(cols, rows),
 * each in its colour: 100 × 100, or with `tight` just the drawing's box.
 */
export function blocksSvg(
  result: Pick<ArtResult, "cols" | "rows" | "cells"> & { readonly colors: readonly { readonly rgb: Rgb }[] },
  tight = false,
): string {
  const side = 100 / Math.max(result.cols, result.rows, 1);
  const paths = result.colors.map(() => "");
  result.cells.forEach((k, i) => {
    if (k === 0) return;
    const x = (i % result.cols) * side;
    const y = Math.floor(i / result.cols) * side;
    paths[k - 1] += `M${+x.toFixed(3)} ${+y.toFixed(3)}h${+side.toFixed(3)}v${+side.toFixed(3)}h-${+side.toFixed(3)}z`;
  });
  const body = result.colors
    .map((c, i) => (paths[i] ? `<path fill="#${hex(c.rgb.r)}${hex(c.rgb.g)}${hex(c.rgb.b)}" d="${paths[i]}"/>` : ""))
    .join("");
  const [w, h] = tight ? [result.cols * side, result.rows * side].map((v) => +v.toFixed(3)) : [100, 100];
  return `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 ${w} ${h}">${body}</svg>`;
}
