import { useEffect, useRef, useState, type KeyboardEvent, type PointerEvent } from "react";
import { cx } from "./classes";
import "./slider.css";

export interface SliderMarker {
  readonly value: number;
  readonly label: string;
}

export interface SliderProps {
  readonly label: string;
  readonly min: number;
  readonly max: number;
  readonly value: number;
  readonly onChange: (value: number) => void;
  readonly marker?: SliderMarker;
  /** Shows a number field beside the track. */
  readonly field?: boolean;
  readonly unit?: string;
  readonly valueText?: string;
  readonly disabled?: boolean;
}

const clamp = (value: number, min: number, max: number) => Math.min(max, Math.max(min, value));

/** Where a value stands on the track, 0..1 from the start edge; a range of 0 never divides by zero. */
export const sliderFraction = (value: number, min: number, max: number): number =>
  (clamp(value, min, max) - min) / Math.max(1, max - min);

const KEY_STEPS: Readonly<Record<string, (v: number, shift: boolean, min: number, max: number) => number>> = {
  ArrowRight: (v, shift) => v + (shift ? 10 : 1),
  ArrowUp: (v, shift) => v + (shift ? 10 : 1),
  ArrowLeft: (v, shift) => v - (shift ? 10 : 1),
  ArrowDown: (v, shift) => v - (shift ? 10 : 1),
  PageUp: (v) => v + 10,
  PageDown: (v) => v - 10,
  Home: (_v, _s, min) => min,
  End: (_v, _s, _min, max) => max,
};

/** The whole number a field's text stands for, when it is one within min..max. */
export function parseSliderText(text: string, min: number, max: number): number | null {
  const trimmed = text.trim();
  if (!/^-?\d+$/.test(trimmed)) return null;
  const n = Number(trimmed);
  return n >= min && n <= max ? n : null;
}

/** An integer slider with an optional number field and marker. */
export function Slider({
  label,
  min,
  max,
  value,
  onChange,
  marker,
  field,
  unit,
  valueText,
  disabled = false,
}: SliderProps) {
  const track = useRef<HTMLDivElement>(null);
  const handle = useRef<HTMLDivElement>(null);
  const [text, setText] = useState(String(value));
  useEffect(() => setText(String(value)), [value]);

  const change = (next: number) => {
    const clamped = clamp(Math.round(next), min, max);
    if (clamped !== value) onChange(clamped);
  };

  const valueAt = (clientX: number): number => {
    const box = track.current!.getBoundingClientRect();
    const rtl = getComputedStyle(track.current!).direction === "rtl";
    const offset = rtl ? box.right - clientX : clientX - box.left;
    const fraction = box.width > 0 ? clamp(offset / box.width, 0, 1) : 0;
    return Math.round(min + fraction * (max - min));
  };

  const onPointerDown = (event: PointerEvent<HTMLDivElement>) => {
    if (disabled || (event.pointerType === "mouse" && event.button !== 0)) return;
    event.currentTarget.setPointerCapture?.(event.pointerId);
    change(valueAt(event.clientX));
    handle.current?.focus();
  };
  const onPointerMove = (event: PointerEvent<HTMLDivElement>) => {
    if (!disabled && event.currentTarget.hasPointerCapture?.(event.pointerId)) change(valueAt(event.clientX));
  };

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    const step = KEY_STEPS[event.key];
    if (!step || disabled) return;
    event.preventDefault();
    change(step(value, event.shiftKey, min, max));
  };

  const commit = () => {
    const parsed = parseSliderText(text, min, max);
    if (parsed !== null && parsed !== value) onChange(parsed);
    else setText(String(value));
  };

  const position = `${sliderFraction(value, min, max) * 100}%`;
  return (
    <div className={cx("vq-slider", disabled && "vq-slider--disabled")}>
      <div className="vq-slider__row">
        <div ref={track} className="vq-slider__track" onPointerDown={onPointerDown} onPointerMove={onPointerMove}>
          <div className="vq-slider__fill" style={{ inlineSize: position }} />
          {marker && (
            <div
              className="vq-slider__mark"
              style={{ insetInlineStart: `${sliderFraction(marker.value, min, max) * 100}%` }}
            />
          )}
          <div
            ref={handle}
            role="slider"
            aria-label={label}
            aria-valuemin={min}
            aria-valuemax={max}
            aria-valuenow={value}
            aria-valuetext={valueText}
            aria-disabled={disabled || undefined}
            tabIndex={disabled ? -1 : 0}
            className="vq-slider__handle"
            style={{ insetInlineStart: position }}
            onKeyDown={onKeyDown}
          />
        </div>
        {field && (
          <span className="vq-slider__field">
            <input
              type="text"
              inputMode="numeric"
              aria-label={label}
              value={text}
              disabled={disabled}
              onChange={(e) => setText(e.target.value)}
              onBlur={commit}
              onKeyDown={(e) => e.key === "Enter" && commit()}
            />
            {unit && <span className="vq-slider__unit">{unit}</span>}
          </span>
        )}
      </div>
      {marker && <div className="vq-slider__caption">{marker.label}</div>}
    </div>
  );
}
