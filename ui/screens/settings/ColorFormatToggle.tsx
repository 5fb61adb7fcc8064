import { useRef, useState, useSyncExternalStore, type KeyboardEvent } from "react";
import { useOptionalCore } from "../../shell/core";
import { useText } from "./use-text";

type Format = "hex" | "rgb";
const FORMATS: readonly Format[] = ["hex", "rgb"];
const noStore = () => () => undefined;

/**
 * The colour format, from the settings when the application runs (so every
 * field switches together), else from the toggle's own state.
 */
export function useColorFormat(initial: Format = "hex"): [Format, (format: Format) => void] {
  const core = useOptionalCore();
  const stored = useSyncExternalStore(
    core?.settings.subscribe ?? noStore,
    () => core?.settings.get().colorValueFormat ?? null,
  );
  const [own, setOwn] = useState<Format>(initial);
  if (!core || stored === null) return [own, setOwn];
  return [
    stored,
    (format) =>
      core.settings.update((record) =>
        record.colorValueFormat === format ? record : { ...record, colorValueFormat: format },
      ),
  ];
}

export interface ColorFormatToggleProps {
  readonly value?: Format;
  readonly onChange?: (format: Format) => void;
}

/** The Hex / RGB switch: arrows move to the other option, Home to Hex, End to RGB. */
export function ColorFormatToggle({ value, onChange }: ColorFormatToggleProps) {
  const t = useText();
  const [shared, setShared] = useColorFormat();
  const format = value ?? shared;
  const choose = onChange ?? setShared;
  const buttons = useRef<(HTMLButtonElement | null)[]>([]);
  const onKeyDown = (event: KeyboardEvent) => {
    let next: Format | null = null;
    if (["ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown"].includes(event.key))
      next = format === "hex" ? "rgb" : "hex";
    else if (event.key === "Home") next = "hex";
    else if (event.key === "End") next = "rgb";
    if (next === null) return;
    event.preventDefault();
    choose(next);
    buttons.current[FORMATS.indexOf(next)]?.focus();
  };
  return (
    <div
      role="radiogroup"
      aria-label={t("settings.colorValues")}
      className="vq-segmented vq-color-format"
      onKeyDown={onKeyDown}
    >
      {FORMATS.map((option, i) => (
        <button
          key={option}
          ref={(el) => void (buttons.current[i] = el)}
          type="button"
          role="radio"
          aria-checked={option === format}
          tabIndex={option === format ? 0 : -1}
          className="vq-segmented__option"
          onClick={() => choose(option)}
        >
          {t(option === "hex" ? "color.hex" : "color.rgb")}
        </button>
      ))}
    </div>
  );
}
