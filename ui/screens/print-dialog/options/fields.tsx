import { SegmentedControl, type SegmentedOption } from "../../../shell/components";
import { useId } from "react";

/** A labelled dropdown of fixed values, each with its shown text. */
export function SelectRow<V extends string>({
  label,
  value,
  options,
  onChange,
}: {
  readonly label: string;
  readonly value: V;
  readonly options: readonly (readonly [V, string])[];
  readonly onChange: (value: V) => void;
}) {
  const id = useId();
  return (
    <div className="vq-print-controls__row">
      <label htmlFor={id}>{label}</label>
      <select id={id} value={value} onChange={(e) => onChange(e.target.value as V)}>
        {options.map(([option, text]) => (
          <option key={option} value={option}>
            {text}
          </option>
        ))}
      </select>
    </div>
  );
}

/** A segmented choice under its label. */
export function SegmentedRow<V extends string>({
  label,
  shortLabel = label,
  value,
  options,
  onChange,
}: {
  readonly label: string;
  /** The label shown, when shorter than the one announced. */
  readonly shortLabel?: string;
  readonly value: V;
  readonly options: readonly SegmentedOption<V>[];
  readonly onChange: (value: V) => void;
}) {
  return (
    <div className="vq-print-controls__stack">
      <span aria-hidden="true">{shortLabel}</span>
      <SegmentedControl<V> label={label} value={value} options={options} onChange={onChange} />
    </div>
  );
}
