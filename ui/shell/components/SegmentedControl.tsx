import { useRef, type KeyboardEvent } from "react";
import "./controls.css";

export interface SegmentedOption<V extends string> {
  readonly value: V;
  readonly label: string;
  /** Shown but not chosen by click or arrows; the group's description says why. */
  readonly disabled?: boolean;
}

export interface SegmentedControlProps<V extends string> {
  readonly label: string;
  readonly options: readonly SegmentedOption<V>[];
  readonly value: V;
  readonly onChange: (value: V) => void;
  readonly describedBy?: string;
  /** Choosing the selected option calls `onChange` again (for choices that also record that the user chose). */
  readonly reselect?: boolean;
}

const STEP: Readonly<Record<string, 1 | -1>> = { ArrowRight: 1, ArrowDown: 1, ArrowLeft: -1, ArrowUp: -1 };

/** A radio group: the selected option holds the one tab stop; arrows select and wrap, passing over disabled options. */
export function SegmentedControl<V extends string>({
  label,
  options,
  value,
  onChange,
  describedBy,
  reselect = false,
}: SegmentedControlProps<V>) {
  const buttons = useRef<(HTMLButtonElement | null)[]>([]);
  const selected = Math.max(
    0,
    options.findIndex((o) => o.value === value),
  );
  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    const step = STEP[event.key];
    if (!step || options.length === 0) return;
    event.preventDefault();
    let next = selected;
    do next = (next + step + options.length) % options.length;
    while (options[next].disabled && next !== selected);
    if (next === selected) return;
    buttons.current[next]?.focus();
    onChange(options[next].value);
  };
  return (
    <div
      role="radiogroup"
      aria-label={label}
      aria-describedby={describedBy}
      className="vq-segmented"
      onKeyDown={onKeyDown}
    >
      {options.map((option, i) => (
        <button
          key={option.value}
          ref={(el) => void (buttons.current[i] = el)}
          type="button"
          role="radio"
          aria-checked={i === selected && option.value === value}
          aria-disabled={option.disabled || undefined}
          tabIndex={i === selected ? 0 : -1}
          className="vq-segmented__option"
          onClick={() => !option.disabled && (reselect || option.value !== value) && onChange(option.value)}
        >
          {option.label}
        </button>
      ))}
    </div>
  );
}
