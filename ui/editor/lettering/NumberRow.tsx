import type { ReactNode } from "react";

/** A labelled number field of the Text panel, kept within its range. */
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
      <input
        type="number"
        aria-label={props.label}
        value={props.value}
        min={props.min}
        max={props.max}
        onChange={(e) => {
          const v = Number(e.target.value);
          if (e.target.value !== "" && Number.isFinite(v)) props.onChange(Math.max(props.min, Math.min(props.max, v)));
        }}
      />
      {props.unit ? <span className="vqe-opt-hint">{props.unit}</span> : null}
      {props.children}
    </div>
  );
}
