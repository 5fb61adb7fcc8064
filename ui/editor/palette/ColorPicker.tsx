import type { Rgb } from "../../base/vocabulary";
import { useEffect, useState } from "react";
import { hsvToRgb, rgbToHsv, type Hsv } from "../../document";
import { hexOf, readHex } from "./picker-math";

export interface ColorPickerProps {
  readonly value: Rgb;
  readonly t: (key: string, vars?: Readonly<Record<string, string | number>>) => string;
  readonly onChange: (rgb: Rgb) => void;
  /** A slider drag begins and ends (one undo step for the colour panel). */
  readonly onDragStart?: () => void;
  readonly onDragEnd?: () => void;
}

/** "Shade", "Hue" and "Hex": the shade and hue sliders keep the colour's saturation; the hex field takes 3 or 6 digits. */
export function ColorPicker({ value, t, onChange, onDragStart, onDragEnd }: ColorPickerProps) {
  const [hsv, setHsv] = useState<Hsv>(() => rgbToHsv(value));
  const [hex, setHex] = useState(hexOf(value));
  const [bad, setBad] = useState(false);
  useEffect(() => {
    setHex(hexOf(value));
    setHsv((now) => (hexOf(hsvToRgb(now)) === hexOf(value) ? now : rgbToHsv(value)));
  }, [value]);
  const move = (next: Hsv) => {
    setHsv(next);
    onChange(hsvToRgb(next));
  };
  const drag = { onPointerDown: onDragStart, onPointerUp: onDragEnd, onPointerCancel: onDragEnd };
  return (
    <div className="vqe-color-picker">
      <label>
        {t("addColor.shade")}
        <input
          type="range"
          min={0}
          max={100}
          value={Math.round(hsv.v * 100)}
          onChange={(e) => move({ ...hsv, v: Number(e.target.value) / 100 })}
          {...drag}
        />
      </label>
      <label>
        {t("addColor.hue")}
        <input
          type="range"
          min={0}
          max={359}
          value={hsv.h}
          onChange={(e) => move({ ...hsv, h: Number(e.target.value), s: hsv.s || 0.6 })}
          {...drag}
        />
      </label>
      <label>
        {t("addColor.hex")}
        <input
          type="text"
          className="vqe-mono"
          value={hex}
          aria-invalid={bad || undefined}
          onChange={(e) => {
            setHex(e.target.value);
            const rgb = readHex(e.target.value);
            setBad(rgb === null);
            if (rgb) {
              setHsv(rgbToHsv(rgb));
              onChange(rgb);
            }
          }}
        />
      </label>
      {bad ? <p className="vqe-field-error">{t("addColor.badHex")}</p> : null}
    </div>
  );
}
