import { useEffect, useState } from "react";

/** A text field that commits when it loses focus or Enter is pressed. */
export function CommitField({
  label,
  value,
  disabled,
  onCommit,
  help,
  maxLength,
  autoFocus,
}: {
  readonly label: string;
  readonly value: string;
  readonly disabled: boolean;
  readonly onCommit: (text: string) => void;
  readonly help?: string;
  readonly maxLength?: number;
  /** Takes the focus when it appears. */
  readonly autoFocus?: boolean;
}) {
  const [text, setText] = useState(value);
  useEffect(() => setText(value), [value]);
  return (
    <label className="vqe-field">
      <span className="vqe-opt-label">{label}</span>
      <input
        type="text"
        value={text}
        disabled={disabled}
        maxLength={maxLength}
        autoFocus={autoFocus}
        onChange={(e) => setText(e.target.value)}
        onBlur={() => text !== value && onCommit(text)}
        onKeyDown={(e) => {
          if (e.key === "Enter") onCommit(text);
        }}
      />
      {help ? <span className="vqe-opt-hint">{help}</span> : null}
    </label>
  );
}
