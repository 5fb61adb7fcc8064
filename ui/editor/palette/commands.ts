// What the palette-editing commands do. Each works on the colour its
// argument names, else the open colour, else the current one.
import type { Behaviours } from "../gateway/behaviour";
import { guarded } from "../gateway/behaviour";
import { editable, targetColor } from "../gateway/conditions";
import type { EditorCore } from "../core/core";
import type { CommandArgs } from "../../shell/commands";
import type { Rgb } from "../../base/vocabulary";
import { rgbToHex } from "../../document";
import { orderedPalette } from "../core/palette";
import { addColor, clearUnusedColors, deleteColor, makeBackground, moveColor, removeFromChart } from "./operations";
import { openColor } from "../tools/colors";

const channel = (value: unknown): number | null =>
  typeof value === "number" && Number.isInteger(value) && value >= 0 && value <= 255 ? value : null;

/** The colour of a command's `r`, `g` and `b` arguments, each a whole number 0–255; null otherwise. */
function rgbOf(args: CommandArgs | undefined): Rgb | null {
  const [r, g, b] = [channel(args?.r), channel(args?.g), channel(args?.b)];
  return r === null || g === null || b === null ? null : { r, g, b };
}

/** Opens the colour's panel with the replace or merge list showing. */
function openFor(core: EditorCore, key: number, mode: "replaceFor" | "mergeFor" | "shadePickFor"): void {
  if (!core.entry(key)) return;
  openColor(core, key);
  core.store.set({ [mode]: key });
}

export function paletteEditBehaviours(core: EditorCore): Behaviours {
  const can = editable(core);
  const withColor = (run: (key: number) => unknown) => (args?: CommandArgs) => {
    const key = targetColor(core, args);
    if (core.entry(key)) run(key);
  };
  const atEnd = (step: 1 | -1) => () => {
    const order = orderedPalette(core.pattern);
    const at = order.findIndex((e) => e.key === targetColor(core));
    return at < 0 || at + step < 0 || at + step >= order.length;
  };
  return {
    "color.add": guarded(can, () => core.store.set((s) => ({ addColorOpen: !s.addColorOpen, addColorSeed: null }))),
    "color.addRgb": guarded(can, (args) => {
      const rgb = rgbOf(args);
      if (rgb) addColor(core, rgb, typeof args?.name === "string" ? args.name : undefined);
    }),
    "color.shadeFor": guarded(can, (args) => {
      const rgb = rgbOf(args);
      if (!rgb) return withColor((key) => openFor(core, key, "shadePickFor"))(args);
      // A colour read from a skein: its own palette entry when it names one, else a new one.
      const given = typeof args?.key === "number" && core.entry(args.key) ? args.key : null;
      const key = given ?? addColor(core, rgb, typeof args?.name === "string" ? args.name : undefined);
      if (key === null) return;
      openFor(core, key, "shadePickFor");
      core.store.set({ shadePickTarget: rgbToHex(rgb) });
    }),
    "color.edit": { run: withColor((key) => openColor(core, key)) },
    "color.replace": guarded(
      can,
      withColor((key) => openFor(core, key, "replaceFor")),
    ),
    "color.merge": guarded(
      can,
      withColor((key) => openFor(core, key, "mergeFor")),
    ),
    "color.removeFromChart": guarded(
      can,
      withColor((key) => removeFromChart(core, key)),
    ),
    "color.makeBackground": guarded(
      can,
      withColor((key) => makeBackground(core, key)),
      {
        isVisible: () => core.pattern.craft !== "crossStitch",
      },
    ),
    "color.delete": guarded(
      can,
      withColor((key) => deleteColor(core, key)),
    ),
    "color.moveLeft": guarded(
      () => can() ?? (atEnd(-1)() ? "palette.disabled.first" : null),
      withColor((key) => moveColor(core, key, -1)),
    ),
    "color.moveRight": guarded(
      () => can() ?? (atEnd(1)() ? "palette.disabled.last" : null),
      withColor((key) => moveColor(core, key, 1)),
    ),
    "color.clearUnused": guarded(can, () => clearUnusedColors(core)),
  };
}
