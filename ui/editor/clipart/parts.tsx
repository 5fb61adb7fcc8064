import type { EditorCore } from "../core/core";

export function closeClipArt(core: EditorCore): void {
  core.store.set({ clipArt: null });
}

/** A row of buttons of which one is chosen. */
export function Choice({
  label,
  value,
  options,
  onChange,
}: {
  readonly label: string;
  readonly value: string;
  readonly options: readonly (readonly [string, string])[];
  readonly onChange: (value: string) => void;
}) {
  return (
    <div role="radiogroup" aria-label={label} className="vqe-clipart-choice">
      {options.map(([id, text]) => (
        <button key={id} type="button" role="radio" aria-checked={value === id} onClick={() => onChange(id)}>
          {text}
        </button>
      ))}
    </div>
  );
}
