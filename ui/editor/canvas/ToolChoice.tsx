import type { ReactNode } from "react";

export interface ChoiceItem<T> {
  readonly value: T;
  readonly text: string;
  readonly disabled?: boolean;
  /** Says why a choice is disabled. */
  readonly hint?: string;
}

/** One of a few values as a row of radio buttons, as the chart tools' panels show their choices. */
export function Choice<T extends string | number>({
  label,
  value,
  choices,
  onChange,
}: {
  label: string;
  value: T;
  choices: readonly ChoiceItem<T>[];
  onChange: (value: T) => void;
}): ReactNode {
  return (
    <div role="radiogroup" aria-label={label} className="vqe-en-strength">
      <span>{label}</span>
      {choices.map((c) => (
        <button
          key={c.value}
          type="button"
          role="radio"
          aria-checked={value === c.value}
          disabled={c.disabled}
          title={c.hint}
          onClick={() => onChange(c.value)}
        >
          {c.text}
        </button>
      ))}
    </div>
  );
}
