// The rows the option panels are made of: a labelled switch and a row of
// mutually exclusive buttons.

export function Switch({
  label,
  on,
  onChange,
}: {
  readonly label: string;
  readonly on: boolean;
  readonly onChange: () => void;
}) {
  return (
    <label className="vqe-opt-row vqe-switch">
      <span>{label}</span>
      <input type="checkbox" role="switch" checked={on} onChange={onChange} />
    </label>
  );
}

interface ChoiceProps<T extends string | number> {
  readonly label: string;
  readonly value: T;
  readonly options: readonly (readonly [T, string])[];
  readonly onChange: (value: T) => void;
  readonly disabled?: boolean;
}

/** A row of mutually exclusive buttons. */
export function Choice<T extends string | number>({
  label,
  value,
  options,
  onChange,
  disabled = false,
}: ChoiceProps<T>) {
  return (
    <div className="vqe-opt-row" role="radiogroup" aria-label={label}>
      <span className="vqe-opt-label">{label}</span>
      <div className="vqe-choice">
        {options.map(([v, text]) => (
          <button
            key={String(v)}
            type="button"
            role="radio"
            aria-checked={v === value}
            disabled={disabled}
            onClick={() => v !== value && onChange(v)}
          >
            {text}
          </button>
        ))}
      </div>
    </div>
  );
}
