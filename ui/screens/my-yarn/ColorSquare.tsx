import { useEffect, useId, useState, type KeyboardEvent, type PointerEvent } from "react";
import type { Rgb } from "../../base/vocabulary";
import { hsvToRgb, rgbToHex, rgbToHsv } from "../../document";
import { hueKey, readChannel, squareKey, type SvHue, type Translate } from "./model";

/** The square's side and the hue strip's width, in pixels. */
export const SQUARE_PX = 96;
export const HUE_PX = 180;

const readHexText = (text: string): Rgb | null => {
  const digits = text.trim().replace(/^#/, "");
  if (!/^[0-9a-f]{6}$/i.test(digits)) return null;
  const n = Number.parseInt(digits, 16);
  return { r: n >> 16, g: (n >> 8) & 255, b: n & 255 };
};

const fraction = (at: number, size: number) => Math.min(1, Math.max(0, at / size));

/**
 * The own-item form's colour: a saturation-and-value square and a hue strip,
 * each moved by the pointer or the keys, and the hex and RGB entry below.
 */
export function ColorSquare({
  value,
  onChange,
  t,
}: {
  readonly value: Rgb;
  readonly onChange: (rgb: Rgb) => void;
  readonly t: Translate;
}) {
  const [hsv, setHsv] = useState<SvHue>(() => rgbToHsv(value));
  const [hex, setHex] = useState(() => rgbToHex(value).toUpperCase());
  const [badHex, setBadHex] = useState(false);
  const ids = useId();
  useEffect(() => {
    setHex(rgbToHex(value).toUpperCase());
    setHsv((now) => (rgbToHex(hsvToRgb(now)) === rgbToHex(value) ? now : rgbToHsv(value)));
  }, [value]);

  const move = (next: SvHue) => {
    setHsv(next);
    setBadHex(false);
    onChange(hsvToRgb(next));
  };
  const keyed = (step: (hsv: SvHue, key: string, shift: boolean) => SvHue | null) => (event: KeyboardEvent) => {
    const next = step(hsv, event.key, event.shiftKey);
    if (next === null) return;
    event.preventDefault();
    move(next);
  };
  const dragged =
    (at: (event: PointerEvent<HTMLDivElement>, box: DOMRect) => SvHue) => (event: PointerEvent<HTMLDivElement>) => {
      if (event.type === "pointermove" && event.buttons === 0) return;
      if (event.type === "pointerdown") event.currentTarget.setPointerCapture?.(event.pointerId);
      move(at(event, event.currentTarget.getBoundingClientRect()));
    };
  const onSquare = dragged((event, box) => ({
    h: hsv.h,
    s: fraction(event.clientX - box.left, box.width || SQUARE_PX),
    v: 1 - fraction(event.clientY - box.top, box.height || SQUARE_PX),
  }));
  const onHue = dragged((event, box) => ({
    ...hsv,
    h: Math.round(fraction(event.clientX - box.left, box.width || HUE_PX) * 359),
  }));
  const pure = hsvToRgb({ h: hsv.h, s: 1, v: 1 });
  const channel = (name: "r" | "g" | "b", labelKey: string) => (
    <div className="vq-my-yarn__channel">
      <label htmlFor={`${ids}-${name}`}>{t(labelKey)}</label>
      <input
        id={`${ids}-${name}`}
        type="text"
        inputMode="numeric"
        maxLength={3}
        value={String(value[name])}
        onChange={(event) => {
          const n = readChannel(event.target.value);
          if (n !== null) onChange({ ...value, [name]: n });
        }}
      />
    </div>
  );
  return (
    <div className="vq-my-yarn__picker">
      <div
        role="slider"
        tabIndex={0}
        aria-label={t("myYarn.form.saturation")}
        aria-valuemin={0}
        aria-valuemax={100}
        aria-valuenow={Math.round(hsv.v * 100)}
        aria-valuetext={`${Math.round(hsv.s * 100)} %, ${Math.round(hsv.v * 100)} %`}
        className="vq-my-yarn__square"
        style={{
          inlineSize: SQUARE_PX,
          blockSize: SQUARE_PX,
          background: `linear-gradient(to top, #000, transparent), linear-gradient(to right, #fff, rgb(${pure.r} ${pure.g} ${pure.b}))`,
        }}
        onKeyDown={keyed(squareKey)}
        onPointerDown={onSquare}
        onPointerMove={onSquare}
      >
        <span
          className="vq-my-yarn__thumb"
          style={{ left: `${hsv.s * 100}%`, top: `${(1 - hsv.v) * 100}%` }}
          aria-hidden="true"
        />
      </div>
      <div
        role="slider"
        tabIndex={0}
        aria-label={t("myYarn.form.hue")}
        aria-valuemin={0}
        aria-valuemax={359}
        aria-valuenow={hsv.h}
        className="vq-my-yarn__hue"
        style={{ inlineSize: HUE_PX }}
        onKeyDown={keyed(hueKey)}
        onPointerDown={onHue}
        onPointerMove={onHue}
      >
        <span
          className="vq-my-yarn__thumb"
          style={{ left: `${(hsv.h / 359) * 100}%`, top: "50%" }}
          aria-hidden="true"
        />
      </div>
      <div className="vq-my-yarn__entry">
        <div className="vq-my-yarn__channel">
          <label htmlFor={`${ids}-hex`}>{t("myYarn.form.hex")}</label>
          <input
            id={`${ids}-hex`}
            type="text"
            className="vq-my-yarn__hex"
            maxLength={7}
            value={hex}
            aria-invalid={badHex || undefined}
            onChange={(event) => {
              setHex(event.target.value);
              const rgb = readHexText(event.target.value);
              setBadHex(rgb === null);
              if (rgb) onChange(rgb);
            }}
          />
        </div>
        {channel("r", "myYarn.form.red")}
        {channel("g", "myYarn.form.green")}
        {channel("b", "myYarn.form.blue")}
      </div>
      {badHex ? <p className="vq-field__error">{t("myYarn.form.error.hex")}</p> : null}
    </div>
  );
}
