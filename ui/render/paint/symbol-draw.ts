import type { RenderPaletteEntry } from "../source/types";
import type { AnyContext2d } from "../tiles/canvas";
import type { DrawablePath } from "./symbol-path-cache";

/** The text shown for an entry without a drawable symbol: up to 3 characters, "?" when there is none. */
export function symbolLabel(entry: Pick<RenderPaletteEntry, "abbrev" | "symbolId"> | undefined): string {
  const text = (entry?.abbrev || entry?.symbolId || "?").trim().slice(0, 3);
  return text === "" ? "?" : text;
}

/** A symbol path scaled from its 100-unit box into a square of 0.78 × the box's shorter side, centred. */
export function drawSymbolPath(
  ctx: AnyContext2d,
  path: DrawablePath,
  x: number,
  y: number,
  w: number,
  h: number,
  color: string,
  outline: string | null,
): void {
  const side = 0.78 * Math.min(w, h);
  const scale = side / 100;
  ctx.save();
  ctx.translate(x + (w - side) / 2, y + (h - side) / 2);
  ctx.scale(scale, scale);
  if (outline) {
    ctx.strokeStyle = outline;
    ctx.lineWidth = 2 / scale;
    ctx.lineJoin = "round";
    ctx.stroke(path);
  }
  ctx.fillStyle = color;
  ctx.fill(path, "evenodd");
  ctx.restore();
}

/** A short label set to fit the box, weight 600, centred. */
export function drawSymbolLabel(
  ctx: AnyContext2d,
  label: string,
  x: number,
  y: number,
  w: number,
  h: number,
  color: string,
  outline: string | null,
  fontFamily: string,
): void {
  const size = Math.max(1, Math.min(0.62 * h, (0.9 * w) / (0.6 * label.length)));
  ctx.save();
  ctx.font = `600 ${size}px ${fontFamily}`;
  ctx.textAlign = "center";
  ctx.textBaseline = "middle";
  const cx = x + w / 2;
  const cy = y + h / 2 + 0.04 * size;
  if (outline) {
    ctx.strokeStyle = outline;
    ctx.lineWidth = Math.max(1, 0.12 * size);
    ctx.lineJoin = "round";
    ctx.strokeText(label, cx, cy);
  }
  ctx.fillStyle = color;
  ctx.fillText(label, cx, cy);
  ctx.restore();
}
