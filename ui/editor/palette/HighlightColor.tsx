import type { Rgb } from "../../base/vocabulary";
import { useState } from "react";
import { useEditor } from "../view-kit/context";
import { useUiState } from "../view-kit/use-store";
import { setSpotlightColor } from "./spotlight";
import { ColorPicker } from "./ColorPicker";
import { hexOf, sameRgb } from "./picker-math";
import { Popover } from "./Popover";

/** The colours offered for the spotlight besides the colour's own, each named by `palette.spotlight.{id}`. */
export const SPOTLIGHT_PRESETS: readonly { readonly id: string; readonly rgb: Rgb }[] = [
  { id: "hotPink", rgb: { r: 255, g: 20, b: 147 } },
  { id: "lime", rgb: { r: 163, g: 230, b: 20 } },
  { id: "cyan", rgb: { r: 6, g: 214, b: 227 } },
  { id: "orange", rgb: { r: 255, g: 140, b: 0 } },
  { id: "yellow", rgb: { r: 250, g: 220, b: 20 } },
  { id: "red", rgb: { r: 220, g: 30, b: 40 } },
  { id: "violet", rgb: { r: 140, g: 60, b: 230 } },
  { id: "black", rgb: { r: 20, g: 20, b: 20 } },
];

/** What the button shows without a current colour to take its own colour from. */
const NO_COLOR: Rgb = { r: 190, g: 190, b: 190 };

const css = ({ r, g, b }: Rgb): string => `rgb(${r} ${g} ${b})`;

interface PopoverProps {
  readonly chosen: Rgb | null;
  readonly own: Rgb;
  readonly onChoose: (rgb: Rgb | null) => void;
  readonly onClose: () => void;
}

/** "Highlight in": the colour's own, the presets, or a colour of one's own under "Custom…". */
function HighlightPopover({ chosen, own, onChoose, onClose }: PopoverProps) {
  const t = useEditor().core.t;
  const [custom, setCustom] = useState(chosen !== null && !SPOTLIGHT_PRESETS.some((p) => sameRgb(p.rgb, chosen)));
  const [rgb, setRgb] = useState<Rgb>(chosen ?? own);
  return (
    <Popover title={t("palette.spotlight.title")} onClose={onClose}>
      <div className="vqe-starters">
        <button
          type="button"
          aria-label={t("palette.spotlight.own")}
          title={t("palette.spotlight.own")}
          aria-pressed={chosen === null}
          style={{ background: css(own) }}
          onClick={() => onChoose(null)}
        />
        {SPOTLIGHT_PRESETS.map((p) => (
          <button
            key={p.id}
            type="button"
            aria-label={t(`palette.spotlight.${p.id}`)}
            title={t(`palette.spotlight.${p.id}`)}
            aria-pressed={chosen !== null && sameRgb(p.rgb, chosen)}
            style={{ background: css(p.rgb) }}
            onClick={() => onChoose(p.rgb)}
          />
        ))}
      </div>
      <button type="button" aria-expanded={custom} onClick={() => setCustom(!custom)}>
        {t("palette.spotlight.custom")}
      </button>
      {custom ? (
        <>
          <ColorPicker value={rgb} t={t} onChange={setRgb} />
          <footer>
            <button type="button" className="vqe-primary" onClick={() => onChoose(rgb)}>
              {t("addColor.add")}
            </button>
          </footer>
        </>
      ) : null}
    </Popover>
  );
}

/**
 * The highlight-colour button the strip shows while the highlight view is
 * on: a chip of the colour the highlighted colour is drawn in, opening the
 * popover that chooses it.
 */
export function HighlightColor() {
  const { core } = useEditor();
  const ui = useUiState(core);
  const t = core.t;
  const chosen = core.spotlightColor;
  const own = core.entry(ui.currentKey)?.rgb ?? NO_COLOR;
  const close = () => core.store.set({ spotlightPickerOpen: false });
  const choose = (rgb: Rgb | null) => {
    setSpotlightColor(core, rgb);
    close();
  };
  return (
    <>
      <button
        type="button"
        className="vqe-highlight-color"
        aria-expanded={ui.spotlightPickerOpen}
        aria-label={t("palette.spotlight.button", { choice: chosen ? hexOf(chosen) : t("palette.spotlight.own") })}
        onClick={() => core.store.set({ spotlightPickerOpen: !ui.spotlightPickerOpen })}
      >
        <span className="vqe-highlight-chip" aria-hidden="true" style={{ background: css(chosen ?? own) }} />
        {t("palette.spotlight.color")}
      </button>
      {ui.spotlightPickerOpen ? <HighlightPopover chosen={chosen} own={own} onChoose={choose} onClose={close} /> : null}
    </>
  );
}
