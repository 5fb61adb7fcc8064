import { useEffect, useId, useState, type KeyboardEvent } from "react";
import type { Rgb } from "../../base/vocabulary";
import { cx } from "../../shell/components";
import { ColorFormatToggle, useColorFormat } from "./ColorFormatToggle";
import { clampChannel, hexOf, parseChannel, parseHexColor, parseRgbChannels } from "./color-value";
import { useText } from "./use-text";
import "./color-value.css";

export interface ColorValueFieldProps {
  readonly value: Rgb;
  readonly onCommit: (color: Rgb) => void;
  readonly label?: string;
  readonly disabled?: boolean;
}

type Channels = [string, string, string];
const CHANNELS = ["r", "g", "b"] as const;
const channelsOf = ({ r, g, b }: Rgb): Channels => [String(r), String(g), String(b)];
const same = (a: Rgb, b: Rgb) => a.r === b.r && a.g === b.g && a.b === b.b;

/**
 * Edits one colour as hex or as three channels. Typing commits nothing;
 * leaving an input or Enter checks the text and commits a valid colour.
 */
export function ColorValueField({ value, onCommit, label, disabled = false }: ColorValueFieldProps) {
  const t = useText();
  const [format, setFormat] = useColorFormat();
  const [hex, setHex] = useState(hexOf(value));
  const [channels, setChannels] = useState<Channels>(channelsOf(value));
  const [edited, setEdited] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const errorId = useId();

  // A new colour or format resets the inputs.
  useEffect(() => {
    setHex(hexOf(value));
    setChannels(channelsOf(value));
    setEdited(false);
    setError(null);
  }, [value.r, value.g, value.b, format]); // eslint-disable-line react-hooks/exhaustive-deps

  const commit = (color: Rgb, wasEdited: boolean) => {
    setError(null);
    setEdited(false);
    setHex(hexOf(color));
    setChannels(channelsOf(color));
    if (!same(color, value) || wasEdited) onCommit(color);
  };
  const check = () => {
    if (disabled || !edited) return;
    const color = format === "hex" ? parseHexColor(hex) : parseRgbChannels(channels);
    if (color) commit(color, true);
    else setError(t(format === "hex" ? "color.hex.invalid" : "color.rgb.invalid"));
  };
  const onEnter = (event: KeyboardEvent) => {
    if (event.key === "Enter") check();
  };
  const step = (index: number, delta: number) => {
    if (disabled) return;
    const current = parseChannel(channels[index]);
    const others = parseRgbChannels(channels);
    if (current === null || others === null) {
      setError(t("color.rgb.invalid"));
      return;
    }
    const next = [...channels] as Channels;
    next[index] = String(clampChannel(current + delta));
    commit(parseRgbChannels(next)!, edited);
  };
  const invalid = error !== null;
  const inputProps = {
    "aria-invalid": invalid || undefined,
    "aria-describedby": invalid ? errorId : undefined,
    disabled,
    onBlur: check,
    onKeyDown: onEnter,
  };

  return (
    <div
      role="group"
      aria-label={label ?? t("color.value")}
      className={cx("vq-color-value", disabled && "vq-color-value--disabled")}
    >
      {label && <span className="vq-color-value__label">{label}</span>}
      <div className="vq-color-value__row">
        <ColorFormatToggle value={format} onChange={setFormat} />
        {format === "hex" ? (
          <input
            className="vq-color-value__input vq-color-value__input--hex"
            aria-label={t("color.hex")}
            value={hex}
            spellCheck={false}
            onChange={(event) => !disabled && (setHex(event.target.value), setEdited(true))}
            {...inputProps}
          />
        ) : (
          CHANNELS.map((channel, i) => {
            const name = t(`color.rgb.${channel}`);
            return (
              <span key={channel} className="vq-color-value__channel">
                <input
                  className="vq-color-value__input"
                  aria-label={name}
                  role="spinbutton"
                  inputMode="numeric"
                  aria-valuemin={0}
                  aria-valuemax={255}
                  aria-valuenow={parseChannel(channels[i]) ?? undefined}
                  value={channels[i]}
                  onChange={(event) => {
                    if (disabled) return;
                    const next = [...channels] as Channels;
                    next[i] = event.target.value;
                    setChannels(next);
                    setEdited(true);
                  }}
                  {...inputProps}
                  onKeyDown={(event) => {
                    if (event.key === "ArrowUp" || event.key === "ArrowDown") {
                      event.preventDefault();
                      step(i, event.key === "ArrowUp" ? 1 : -1);
                    } else onEnter(event);
                  }}
                />
                {([-1, 1] as const).map((delta) => (
                  <button
                    key={delta}
                    type="button"
                    className="vq-color-value__step"
                    tabIndex={-1}
                    disabled={disabled}
                    aria-label={t(delta < 0 ? "color.rgb.decrease" : "color.rgb.increase", { channel: name })}
                    onPointerDown={(event) => event.preventDefault()}
                    onClick={() => step(i, delta)}
                  >
                    {delta < 0 ? "−" : "+"}
                  </button>
                ))}
              </span>
            );
          })
        )}
      </div>
      {invalid && (
        <p id={errorId} role="alert" className="vq-color-value__error">
          {error}
        </p>
      )}
    </div>
  );
}
