import { useId, type KeyboardEvent } from "react";
import { Button } from "../../../shell/components";
import type { Translate } from "../../../shell/text";

export interface StepperProps {
  readonly label: string;
  readonly value: number;
  readonly min: number;
  readonly max: number;
  readonly step: number;
  /** The value as the stepper shows and announces it. */
  readonly text: string;
  readonly onChange: (value: number) => void;
  readonly t: Translate;
}

/** The value moved by steps and kept on them, between the ends. */
export const stepValue = (value: number, steps: number, { min, max, step }: Limits): number =>
  Math.min(max, Math.max(min, Math.round((value + steps * step - min) / step) * step + min));

interface Limits {
  readonly min: number;
  readonly max: number;
  readonly step: number;
}

const KEY_STEPS: Readonly<Record<string, number>> = { ArrowUp: 1, ArrowRight: 1, ArrowDown: -1, ArrowLeft: -1 };

/**
 * A number moved one step at a time by its two buttons or, with the focus
 * on the value, by the arrow keys (Home and End go to the ends). The value
 * is a spin button that announces its own words ("None", "2 rows and
 * columns").
 */
export function Stepper({ label, value, min, max, step, text, onChange, t }: StepperProps) {
  const id = useId();
  const limits = { min, max, step };
  const move = (steps: number) => {
    const next = stepValue(value, steps, limits);
    if (next !== value) onChange(next);
  };
  const onKeyDown = (event: KeyboardEvent<HTMLSpanElement>) => {
    const steps = KEY_STEPS[event.key];
    const to = event.key === "Home" ? min : event.key === "End" ? max : null;
    if (steps === undefined && to === null) return;
    event.preventDefault();
    if (to !== null && to !== value) onChange(to);
    else if (steps !== undefined) move(steps);
  };
  return (
    <div className="vq-print-controls__row">
      <span id={`${id}-label`}>{label}</span>
      <div className="vq-print-stepper">
        <Button
          size="sm"
          icon="minus"
          aria-label={t("print.stepper.less", { label })}
          disabled={value <= min}
          onClick={() => move(-1)}
        />
        <span
          role="spinbutton"
          tabIndex={0}
          className="vq-print-stepper__value"
          aria-labelledby={`${id}-label`}
          aria-valuenow={value}
          aria-valuemin={min}
          aria-valuemax={max}
          aria-valuetext={text}
          onKeyDown={onKeyDown}
        >
          {text}
        </span>
        <Button
          size="sm"
          icon="plus"
          aria-label={t("print.stepper.more", { label })}
          disabled={value >= max}
          onClick={() => move(1)}
        />
      </div>
    </div>
  );
}
