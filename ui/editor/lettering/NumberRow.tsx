import { useEffect, useState, type ReactNode } from "react";

/**
 * A number field kept within its range. A number in range takes effect as
 * it is typed; one outside it (a first digit on the way to a larger number)
 * waits, and is brought into range only on Enter or when the field is left.
 */
export function NumberInput(props: {
  readonly label: string;
  readonly value: number;
  readonly min: number;
  readonly max: number;
  readonly onChange: (value: number) => void;
}) {
  const { min, max, value, onChange } = props;
  const [text, setText] = useState(String(value));
  useEffect(() => setText(String(value)), [value]);
  const numberIn = (typed: string): number | null => {
    const v = Number(typed);
    return typed.trim() !== "" && Number.isFinite(v) ? v : null;
  };
  const commit = () => {
    const v = numberIn(text);
    const kept = v === null ? value : Math.max(min, Math.min(max, v));
    setText(String(kept));
    if (kept !== value) onChange(kept);
  };
  return (
    <input
      type="number"
      aria-label={props.label}
      value={text}
      min={min}
      max={max}
      onChange={(e) => {
        setText(e.target.value);
        const v = numberIn(e.target.value);
        if (v !== null && v >= min && v <= max && v !== value) onChange(v);
      }}
      onBlur={commit}
      onKeyDown={(e) => {
        if (e.key === "Enter") commit();
      }}
    />
  );
}

/** A labelled number field of the Text panel. */
export function NumberRow(props: {
  readonly label: string;
  readonly value: number;
  readonly min: number;
  readonly max: number;
  readonly unit?: string;
  readonly onChange: (value: number) => void;
  readonly children?: ReactNode;
}) {
  return (
    <div className="vqe-opt-row vqe-text-number">
      <span className="vqe-opt-label">{props.label}</span>
      <NumberInput label={props.label} value={props.value} min={props.min} max={props.max} onChange={props.onChange} />
      {props.unit ? <span className="vqe-opt-hint">{props.unit}</span> : null}
      {props.children}
    </div>
  );
}
