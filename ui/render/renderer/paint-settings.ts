import type { CellPaintSettings } from "../paint/paint-cells";
import { stitchStyleFor } from "../paint/style";
import { cssRgb } from "../source/color";
import type { DeviceGeometry } from "../viewport/geometry";
import type { RendererState } from "./state";

/** The cell painter's settings of the live view at this geometry. */
export function livePaintSettings(s: RendererState, g: DeviceGeometry): CellPaintSettings {
  const source = s.source;
  const hasSymbols = s.mode !== "blocks" && s.mode !== "virtual";
  return {
    mode: s.mode,
    showSymbols: hasSymbols && Math.min(g.cw, g.ch) / g.dpr >= s.display.minSymbolCellPx,
    symbolInk: s.paints.symbolInk,
    backdrop: s.paints.backdrop,
    virtualStyle: stitchStyleFor(source.craft),
    fabricCss: source.fabric?.color ? cssRgb(source.fabric.color) : null,
    fontFamily: s.display.fontFamily,
    noStitch: s.display.showNoStitch && source.noStitch ? s.paints.noStitch : null,
  };
}
