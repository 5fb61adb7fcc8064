import type { Rgb } from "../../base/vocabulary";
import { useState } from "react";
import { nameColor, starterColors } from "../../photo/import";
import { useEditor } from "../view-kit/context";
import { startPickInto } from "../tools/tools";
import { ColorPicker } from "./ColorPicker";
import { addColor } from "./operations";
import { Popover } from "./Popover";
import { sameRgb } from "./picker-math";

const GREY: Rgb = { r: 128, g: 128, b: 128 };

export interface AddColorProps {
  /** A caller's own title and choice ("Use this color"); without one the colour is added to the palette. A caller offers "From the chart" only with its own action for it. */
  readonly title?: string;
  readonly seed?: Rgb;
  readonly onUse?: (rgb: Rgb) => void;
  readonly onFromChart?: () => void;
  readonly onClose: () => void;
}

/** "Pick a color": the starter colours, the picker, and adding the colour (or handing it to the caller). */
export function AddColorPopover({ title, seed, onUse, onFromChart, onClose }: AddColorProps) {
  const { core } = useEditor();
  const t = core.t;
  const [rgb, setRgb] = useState<Rgb>(seed ?? starterColors[0]?.rgb ?? GREY);
  const choose = () => {
    if (onUse) onUse(rgb);
    else addColor(core, rgb);
    onClose();
  };
  const fromChart = () => {
    if (onFromChart) onFromChart();
    else startPickInto(core, { kind: "add" });
    onClose();
  };
  return (
    <Popover title={title ?? t("addColor.title")} onClose={onClose}>
      <fieldset className="vqe-starters">
        <legend>{t("addColor.starters")}</legend>
        {starterColors.map((c) => (
          <button
            key={c.id}
            type="button"
            aria-label={nameColor(t, c.rgb, [])}
            aria-pressed={sameRgb(c.rgb, rgb)}
            title={nameColor(t, c.rgb, [])}
            style={{ background: `rgb(${c.rgb.r} ${c.rgb.g} ${c.rgb.b})` }}
            onClick={() => setRgb(c.rgb)}
          />
        ))}
      </fieldset>
      <ColorPicker value={rgb} t={t} onChange={setRgb} />
      <p className="vqe-hint">{t("addColor.approximate")}</p>
      <footer>
        {onUse && !onFromChart ? null : (
          <button type="button" onClick={fromChart}>
            {t("addColor.fromChart")}
          </button>
        )}
        <button type="button" className="vqe-primary" onClick={choose}>
          {onUse ? t("addColor.use") : t("addColor.add")}
        </button>
      </footer>
    </Popover>
  );
}
