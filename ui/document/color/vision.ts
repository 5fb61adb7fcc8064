import type { Rgb } from "../../base/vocabulary";
import { labToRgb, linearToRgb, rgbToLab, rgbToLinear, type Lab } from "./convert";

export type ColorVisionKind = "protan" | "deutan" | "tritan" | "gray";

/** WCAG relative luminance of the linear channels. */
export function relativeLuminance(rgb: Rgb): number {
  const { r, g, b } = rgbToLinear(rgb);
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

export function contrastRatio(a: Rgb, b: Rgb): number {
  const la = relativeLuminance(a);
  const lb = relativeLuminance(b);
  return (Math.max(la, lb) + 0.05) / (Math.min(la, lb) + 0.05);
}

// Machado, Oliveira and Fernandes (2009), full severity, on linear RGB.
const MACHADO: Record<Exclude<ColorVisionKind, "gray">, readonly number[]> = {
  protan: [0.152286, 1.052583, -0.204868, 0.114503, 0.786281, 0.099216, -0.003882, -0.048116, 1.051998],
  deutan: [0.367322, 0.860646, -0.227968, 0.280085, 0.672501, 0.047413, -0.01182, 0.04294, 0.968881],
  tritan: [1.255528, -0.076749, -0.178779, -0.078411, 0.930809, 0.147602, 0.004733, 0.691367, 0.3039],
};

/** How a colour looks to a viewer with the given colour vision. */
export function simulateVision(rgb: Rgb, kind: ColorVisionKind): Rgb {
  if (kind === "gray") return labToRgb({ L: rgbToLab(rgb).L, a: 0, b: 0 });
  const m = MACHADO[kind];
  const { r, g, b } = rgbToLinear(rgb);
  return linearToRgb({
    r: m[0] * r + m[1] * g + m[2] * b,
    g: m[3] * r + m[4] * g + m[5] * b,
    b: m[6] * r + m[7] * g + m[8] * b,
  });
}

export function visionLab(rgb: Rgb, kind: ColorVisionKind): Lab {
  if (kind === "gray") return { L: rgbToLab(rgb).L, a: 0, b: 0 };
  return rgbToLab(simulateVision(rgb, kind));
}
