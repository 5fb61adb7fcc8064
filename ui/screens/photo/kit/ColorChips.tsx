// The colour chips of the photo screen's colour choices: named swatches, the
// custom colour in use, and "Use Hex or RGB…".
import { useState } from "react";
import type { Rgb } from "../../../base/vocabulary";
import { Disclosure, Button } from "../../../shell/components";
import { useCore } from "../../../shell/core";
import { customColor, isCustomColor } from "../settings/lines";

const css = ({ r, g, b }: Rgb) => `rgb(${r} ${g} ${b})`;

/** One colour chip among the line or background swatches. */
export function Swatch({
  rgb,
  name,
  pressed,
  onPress,
}: {
  rgb: Rgb;
  name: string;
  pressed: boolean;
  onPress: () => void;
}) {
  return (
    <button
      type="button"
      className="vq-lineswatch"
      aria-pressed={pressed}
      title={name}
      aria-label={name}
      onClick={onPress}
    >
      <span className="vq-photo__chip" style={{ background: css(rgb) }} aria-hidden="true" />
    </button>
  );
}

/** The custom colour in use, marked as chosen beside the swatches. */
export function CustomChip({ rgb, name }: { rgb: Rgb; name: string }) {
  return (
    <span className="vq-lineswatch" data-custom="" title={name} role="img" aria-label={name}>
      <span className="vq-photo__chip" style={{ background: css(rgb) }} />
    </span>
  );
}

/** "Use Hex or RGB…": a typed colour becomes "#RRGGBB"; text that is no colour keeps the one before. */
export function CustomColor({ value, onValue }: { value: string; onValue: (value: string) => void }) {
  const { t } = useCore();
  const [text, setText] = useState("");
  return (
    <Disclosure title={t("color.customValues")}>
      <form
        className="vq-photo__row"
        onSubmit={(event) => {
          event.preventDefault();
          onValue(customColor(text, value));
        }}
      >
        <input
          className="vq-input"
          aria-label={t("lines.hex")}
          placeholder={isCustomColor(value) ? value : "#1A2B3C"}
          value={text}
          onChange={(event) => setText(event.target.value)}
          onBlur={() => text !== "" && onValue(customColor(text, value))}
        />
        <Button type="submit">{t("lines.hex.use")}</Button>
      </form>
    </Disclosure>
  );
}
