import { useRef, type KeyboardEvent } from "react";
import type { CompleteTheme } from "../../shell/theme";
import { useText } from "./use-text";

export interface ThemeCardGridProps {
  readonly label: string;
  readonly themes: readonly CompleteTheme[];
  readonly value: string;
  readonly onPick: (id: string) => void;
}

const STEP: Readonly<Record<string, 1 | -1>> = { ArrowRight: 1, ArrowDown: 1, ArrowLeft: -1, ArrowUp: -1 };

/** The theme choice: one radio card per theme with a preview of its panel, chart backdrop and accent. */
export function ThemeCardGrid({ label, themes, value, onPick }: ThemeCardGridProps) {
  const t = useText();
  const cards = useRef<(HTMLButtonElement | null)[]>([]);
  const checked = Math.max(
    0,
    themes.findIndex((theme) => theme.id === value),
  );
  const move = (index: number) => {
    cards.current[index]?.focus();
    onPick(themes[index].id);
  };
  const onKeyDown = (event: KeyboardEvent) => {
    if (event.altKey || event.ctrlKey || event.metaKey || themes.length === 0) return;
    const step = STEP[event.key];
    if (step) move((checked + step + themes.length) % themes.length);
    else if (event.key === "Home") move(0);
    else if (event.key === "End") move(themes.length - 1);
    else return;
    event.preventDefault();
  };
  return (
    <div role="radiogroup" aria-label={label} className="vq-theme-cards" onKeyDown={onKeyDown}>
      {themes.map((theme, i) => {
        const name = t(`theme.${theme.id}`);
        return (
          <button
            key={theme.id}
            ref={(el) => void (cards.current[i] = el)}
            type="button"
            role="radio"
            aria-checked={theme.id === value}
            tabIndex={i === checked ? 0 : -1}
            title={name}
            className="vq-theme-card"
            onClick={() => onPick(theme.id)}
          >
            <span className="vq-theme-card__preview" aria-hidden="true">
              <span className="vq-theme-card__swatch" style={{ background: theme.tokens.panel }} />
              <span
                className="vq-theme-card__swatch"
                style={{ background: theme.tokens.chartBackdrop, boxShadow: `inset 0 -6px 0 ${theme.tokens.accent}` }}
              />
            </span>
            <span className="vq-theme-card__name">{name}</span>
          </button>
        );
      })}
    </div>
  );
}
